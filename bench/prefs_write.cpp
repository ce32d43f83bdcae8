// One preferences write against the bare SQLite statement it stands on, with the same durability
// (WAL, synchronous FULL). Target: at most 1.2 times the bare upsert. The two sides take turns in
// batches, so the disk's moods fall on both.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/bench_verdict.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"

namespace {

constexpr int kBatch = 40;    // writes per turn
constexpr int kRounds = 24;   // turns per side

// One connection and one prepared upsert, reused by every Set, so opening the file and parsing the
// SQL stay outside a write.
struct RawStore {
  explicit RawStore(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    // The first Set of a key inserts its row; later ones hit the primary key and update that row,
    // so the table does not grow with the writes.
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  ~RawStore() {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  bool Set(const std::string& key, int value) {
    // SQLITE_STATIC makes no copy of the key, so its bytes must stay put until the step below is
    // done.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 1);
    sqlite3_bind_int(upsert, 3, value);
    // With no transaction open, each step commits on its own.
    bool ok = sqlite3_step(upsert) == SQLITE_DONE;
    // Without the reset, the next call's binds would fail with SQLITE_MISUSE.
    sqlite3_reset(upsert);
    return ok;
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
};

}  // namespace

int main() {
  bench::ProgramName() = "prefs_write";
  platform::LogQuietStderr(true);
  const std::string folder = bench::ScratchFolder("lumoria-bench-prefs");
  platform::Prefs::Open(folder + "/prefs.sqlite");
  int status = 0;
  {
    RawStore raw(folder + "/raw.sqlite");
    int n = 0, m = 0;
    bool rawOk = true;
    // Set stands left of && so that it still runs after an earlier failure, while rawOk stays
    // false.
    auto [ours, bare] = bench::Alternate(
        kRounds, [&] { for (int i = 0; i < kBatch; ++i) platform::Prefs::SetInt("Coin", ++n); },
        [&] { for (int i = 0; i < kBatch; ++i) rawOk = raw.Set("Coin", ++m) && rawOk; });
    // The counter n starts at 0 and only grows, so the default -1 cannot pass for a stored value.
    if (!rawOk || platform::Prefs::GetInt("Coin", -1) != n) {
      bench::Failed("prefs write vs raw upsert", "a side did not store its value");
    } else {
      // Seconds per batch to milliseconds per write: 0.02 s / 40 * 1e3 is 0.5 ms.
      bench::Report("one Prefs::SetInt", ours / kBatch * 1e3, "ms");
      bench::Report("one raw upsert", bare / kBatch * 1e3, "ms");
      bench::Record("prefs write / raw upsert", ours / bare, "x", 1.2);
    }
    status = bench::Verdict();
  }
  platform::Prefs::Close();
  bench::RemoveFolder(folder);
  return status;
}
