// The level table: any text is read as a table or refused with one error line, and a table
// read keeps its own promises (each level's total is its chain's length).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/world/level_table.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::fuzz::SilenceLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<kb::content::LevelTable> table = kb::content::ParseLevelTable(text, "fuzz.json");
  if (!table) return 0;
  for (const kb::content::CareerLevel& level : table->career) {
    if (level.checkpointTotal != static_cast<int>(level.checkpoints.size()) ||
        !std::isfinite(level.start.position.x) || !std::isfinite(level.start.position.z)) {
      std::fprintf(stderr, "level %s was read with a broken chain or start\n", level.name.c_str());
      std::abort();
    }
  }
  return 0;
}
