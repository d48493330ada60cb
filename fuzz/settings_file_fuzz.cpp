// The settings file: any bytes give the built-in defaults or values inside each field's
// range, and never a crash.
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"
#include "platform/config/game_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::fuzz::SilenceLog();
  const std::string path = kb::fuzz::ScratchDir() + "/settings.json";
  if (!kb::fuzz::WriteFile(path, data, size)) return 0;
  kb::GameSettings s = kb::LoadSettings(path);
  // Whatever the file says, a field the game uses stays inside the range the loader promises.
  if (!(s.adFillRate >= 0 && s.adFillRate <= 1) || !(s.adLatencySeconds >= 0) ||
      !(s.headlessAdCloseSeconds >= 0) || s.bannerRetryLimit < 0 ||
      !(s.bannerRetryBaseSeconds >= 0)) {
    std::fprintf(stderr, "settings outside their ranges were accepted\n");
    std::abort();
  }
  kb::fuzz::ClearScratch();
  return 0;
}
