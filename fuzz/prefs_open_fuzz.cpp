// Opening the stored settings: any file where the store should be opens as a store (or is
// moved aside and replaced by a fresh one), or runs in memory, and never crashes. A store
// that opens for writing keeps what is written to it.
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"
#include "platform/prefs/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::fuzz::SilenceLog();
  const std::string path = kb::fuzz::ScratchDir() + "/prefs.sqlite3";
  if (!kb::fuzz::WriteFile(path, data, size)) return 0;
  {
    std::unique_ptr<kb::Prefs> prefs = kb::Prefs::Open(path);
    for (const auto& [key, value] : prefs->All()) (void)prefs->GetInt(key, 0);
    if (prefs->persistent()) {
      prefs->SetInt("FuzzCheck", 12345);
      prefs->Flush();
      prefs.reset();
      std::unique_ptr<kb::Prefs> again = kb::Prefs::Open(path);
      if (again->GetInt("FuzzCheck", 0) != 12345) {
        std::fprintf(stderr, "a value written to the store was lost on reopening it\n");
        std::abort();
      }
    }
  }
  kb::fuzz::ClearScratch();
  return 0;
}
