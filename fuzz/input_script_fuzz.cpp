// Input scripts: any text is read as a script or refused with one message naming its line,
// and a script read holds only lines in time order (a wait-scene may carry any time).
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"
#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::fuzz::SilenceLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<kb::InputScript> script = kb::InputScript::Parse(text, "fuzz.txt", error);
  if (!script) {
    if (error.rfind("fuzz.txt:", 0) != 0) {
      std::fprintf(stderr, "a refused script's message does not name its file: %s\n",
                   error.c_str());
      std::abort();
    }
    return 0;
  }
  double last = 0;
  for (const kb::InputScript::Line& line : script->lines()) {
    if (line.command == kb::InputScript::Command::WaitScene) {
      last = 0;
      continue;
    }
    if (!(line.time >= last)) {
      std::fprintf(stderr, "line %d goes back in time\n", line.lineNumber);
      std::abort();
    }
    last = line.time;
  }
  return 0;
}
