#pragma once
// What every fuzz target shares: its one entry point, and a folder of its own for the files
// it must write (made once per process, emptied after each input).

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kb::fuzz {

/// This process's own scratch folder under the system's temp folder.
const std::string& ScratchDir();
/// Removes everything in the scratch folder.
void ClearScratch();
/// Writes `size` bytes to `path`; false when it cannot.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);
/// Sends the log nowhere: a fuzz run logs an error for nearly every input.
void SilenceLog();

}  // namespace kb::fuzz
