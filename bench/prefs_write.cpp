// One preferences write against the bare SQLite statement it stands on, with the same durability.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/io/log.h"
#include "platform/io/prefs.h"

namespace {

std::string MakeFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/lumoria-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void PrefsSetInt(benchmark::State& state) {
  std::string folder = MakeFolder();
  platform::Prefs::Open(folder + "/prefs.sqlite");
  int n = 0;
  for (auto _ : state) platform::Prefs::SetInt("Coin", ++n);
  platform::Prefs::Close();
  std::filesystem::remove_all(folder);
}

void RawUpsert(benchmark::State& state) {
  std::string folder = MakeFolder();
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder + "/raw.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, &upsert, nullptr);
  const std::string key = "Coin";
  int n = 0;
  for (auto _ : state) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 1);
    sqlite3_bind_int(upsert, 3, ++n);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  std::filesystem::remove_all(folder);
}

// Each write waits for the disk, so single runs are noisy: the ratio compares medians of repetitions.
BENCHMARK(PrefsSetInt)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RawUpsert)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps each benchmark's median time per write so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") per_write[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> per_write;
};

}  // namespace

int main(int argc, char** argv) {
  platform::LogQuietStderr(true);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto prefs = reporter.per_write.find("PrefsSetInt");
  auto raw = reporter.per_write.find("RawUpsert");
  if (prefs != reporter.per_write.end() && raw != reporter.per_write.end() && raw->second > 0) {
    std::printf("Prefs::SetInt / raw upsert: %.2fx (target at most 1.2x)\n", prefs->second / raw->second);
  }
  return 0;
}
