#pragma once
// Where the game's read-only files (the level table, the fonts) are: share/kerbside beside
// the program's own bin folder, so <prefix>/bin/kerbside reads <prefix>/share/kerbside
// wherever the prefix was installed or moved to. The build tree is laid out the same way
// (build/default/share/kerbside, filled at build time), so the game, its tests and its
// benchmarks find the files without a path of the build machine in the program.
// KERBSIDE_DATA_DIR, when set, names the folder instead.

#include <string>

namespace kb {

/// The folder of the game's read-only files. When no candidate exists it still returns the
/// first one (prefix/share/kerbside), so that what fails to load names a sensible place.
std::string DataDir();
/// A file below DataDir(): DataFile("data/levels.json").
std::string DataFile(const std::string& relative);
/// The folder the running program lies in (empty when the system does not say).
std::string ProgramDir();

}  // namespace kb
