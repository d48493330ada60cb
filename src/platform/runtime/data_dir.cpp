/*
 * Finds the read-only data folder on each call, from the environment or from the location of the
 * running executable.
 */
#include "platform/runtime/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kb {

namespace fs = std::filesystem;

std::string ProgramDir() {
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing, and the caller then
  // gets an empty string.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return exe.parent_path().string();
}

std::string DataDir() {
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("KERBSIDE_DATA_DIR"); env && *env) return env;
  const fs::path bin = ProgramDir();
  if (bin.empty()) return "share/kerbside";
  // Installed (prefix/bin) and the tests (build/tests), then the game in the build tree.
  const fs::path candidates[] = {bin.parent_path() / "share" / "kerbside",
                                 bin / "share" / "kerbside"};
  std::error_code ec;
  for (const fs::path& c : candidates)
    if (fs::is_directory(c, ec)) return c.lexically_normal().string();
  return candidates[0].lexically_normal().string();
}

std::string DataFile(const std::string& relative) {
  // An absolute argument replaces the data folder, as the path operator / defines.
  return (fs::path(DataDir()) / relative).string();
}

}  // namespace kb
