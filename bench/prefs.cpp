// Stored settings: the cost of a frame that changed a few keys (the app flushes at the end
// of such frames), of reads, and of opening a store at start-up.

#include "platform/prefs/prefs.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string tempStore(const char* name) {
  fs::path p = fs::temp_directory_path() / ("kb_bench_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(p);
  return (p / "prefs.sqlite3").string();
}

// A frame in which `n` keys changed, then the end-of-frame flush.
void BM_FlushChangedFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string path = tempStore("flush");
  auto prefs = kb::Prefs::Open(path);
  for (int i = 0; i < 200; ++i) prefs->SetInt("Item" + std::to_string(i), i);
  prefs->Flush();
  int v = 0;
  for (auto _ : state) {
    ++v;
    for (int i = 0; i < n; ++i) prefs->SetInt("TotalCoins" + std::to_string(i), v);
    prefs->Flush();
  }
  prefs.reset();
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_FlushChangedFrame)->Arg(1)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  auto prefs = kb::Prefs::InMemory();
  for (int i = 0; i < 200; ++i) prefs->SetInt("Item" + std::to_string(i), i);
  const std::string key = "Item117";
  for (auto _ : state) benchmark::DoNotOptimize(prefs->GetInt(key));
}
BENCHMARK(BM_GetInt);

// Opening a store of 200 keys, as at start-up.
void BM_Open(benchmark::State& state) {
  std::string path = tempStore("open");
  {
    auto prefs = kb::Prefs::Open(path);
    for (int i = 0; i < 200; ++i) prefs->SetInt("Item" + std::to_string(i), i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(kb::Prefs::Open(path));
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
