// Stored settings: the cost of a frame that changed a few keys (the app flushes at the end
// of such frames), of reads, and of opening a store at start-up with its integrity check.

#include "platform/prefs/prefs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// A store of `n` keys, as the game writes it.
std::string storeOf(const char* name, int n) {
  std::string path = tempStore(name);
  auto prefs = kb::Prefs::Open(path);
  for (int i = 0; i < n; ++i) prefs->SetInt("Item" + std::to_string(i) + "WithALongerName", i);
  return path;
}

// Opening a store of n keys, as at start-up (the full integrity check included). A player's
// store holds a few dozen keys; 2000 and 20000 show how the cost grows.
void BM_Open(benchmark::State& state) {
  std::string path = storeOf("open", static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kb::Prefs::Open(path));
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_Open)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The check alone, on an open connection: the full integrity_check the store runs at open
// (second argument 1) against the quicker quick_check (0).
void BM_OpenCheck(benchmark::State& state) {
  std::string path = storeOf("check", static_cast<int>(state.range(0)));
  const char* sql = state.range(1) ? "PRAGMA integrity_check" : "PRAGMA quick_check";
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_OpenCheck)
    ->ArgsProduct({{200, 2000, 20000}, {0, 1}})
    ->ArgNames({"keys", "full"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
