/*
 * Gives the fuzz targets one scratch folder per process, created by the first call that needs its
 * path, with helpers to fill and empty it and to mute the log.
 */
#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/runtime/log.h"

namespace kb::fuzz {

const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "kerbside-fuzz-XXXXXX").string();
    // Replaces the X's inside pattern itself, so from here on pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) {
      std::perror("kerbside fuzz: cannot make a scratch folder");
      std::abort();
    }
    // The folder goes when the process ends normally (a crash leaves it for a look).
    static struct Remover {
      // A copy of its own, because this object is built before dir is and so destroyed after it.
      std::string path;
      ~Remover() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    } remover{pattern};
    return pattern;
  }();
  return dir;
}

void ClearScratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A failed open also gives false, as writing to an unopened stream sets its error state.
  return static_cast<bool>(out);
}

void SilenceLog() {
  static const bool once = [] {
    log::SetSink([](log::Level, const std::string&) {});
    return true;
  }();
  (void)once;
}

}  // namespace kb::fuzz
