#pragma once
// Both JSON readers (the settings file and the data files) refuse nesting past a limit before
// the parser sees the text, so a hostile file cannot overflow the stack.

#include <cstddef>
#include <string>

namespace kb::config {

/// Byte offset of the first bracket that opens a level deeper than `limit`, or npos.
/// Brackets inside strings do not count.
size_t JsonTooDeepAt(const std::string& text, int limit);

}  // namespace kb::config
