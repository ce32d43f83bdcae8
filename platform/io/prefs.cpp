#include "platform/io/prefs.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <cstdio>
#include <mutex>
#include <optional>

#include "platform/io/files.h"
#include "platform/io/log.h"

namespace platform {
namespace {

// Stored in the type column; a read asks for one of these and gets the fallback for any other.
enum ValueType : int { kInt = 1, kFloat = 2, kText = 3 };

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::string path;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
  ~Store();
};

Store& S() {
  static Store store;
  return store;
}

void CloseLocked(Store& s) {
  for (sqlite3_stmt** stmt : {&s.get, &s.set, &s.has, &s.remove, &s.clear}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
}

Store::~Store() {
  CloseLocked(*this);
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
}

struct OpenResult {
  bool ok = true;
  bool damaged = false;  // the file is not a store or is torn, as opposed to locked or unreachable
  std::string reason;
};

OpenResult Failed(Store& s, std::string fallback_reason, bool damaged = false) {
  OpenResult result{false, damaged, fallback_reason};
  if (s.db) {
    int code = sqlite3_errcode(s.db) & 0xff;
    result.damaged = damaged || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    if (code != SQLITE_OK) result.reason = sqlite3_errmsg(s.db);
  }
  CloseLocked(s);
  return result;
}

// Opens and checks the file; on failure leaves nothing open.
OpenResult TryOpen(Store& s, const std::string& path) {
  // A FIFO or a device where the store should be can never hold it: without this it would be "cannot
  // open" on every start, and no coin the player earns would ever be kept.
  if (path != ":memory:" && Files::Exists(path) && !Files::IsRegularFile(path))
    return {false, true, "not a regular file"};
  // The store's side files are the store's own: a FIFO, a link or a folder in their place would keep
  // every write out, on every start. Such a thing is moved aside like a damaged store.
  if (path != ":memory:") {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const std::string side = path + suffix;
      struct stat info {};
      if (::lstat(side.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
      LogError() << "the preferences side file " << side << " is not a regular file";
      if (!Files::MoveAside(side, "not a regular file") && !Files::Delete(side))
        return {false, false, side + " is not a regular file and cannot be moved"};
    }
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &s.db, flags, nullptr) != SQLITE_OK) return Failed(s, "cannot open");
  sqlite3_busy_timeout(s.db, 2000);
  if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=FULL") ||
      !Exec(
          s.db,
          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")) {
    return Failed(s, "cannot set up");
  }
  // A torn or foreign file is caught here rather than at some later read.
  sqlite3_stmt* check = nullptr;
  bool sound = Prepare(s.db, "PRAGMA quick_check", &check) && sqlite3_step(check) == SQLITE_ROW &&
               sqlite3_column_text(check, 0) &&
               std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!sound) return Failed(s, "failed the integrity check", true);
  bool ok = Prepare(s.db, "SELECT type, value FROM prefs WHERE key = ?1", &s.get) &&
            Prepare(s.db,
                    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                    &s.set) &&
            Prepare(s.db, "SELECT 1 FROM prefs WHERE key = ?1", &s.has) &&
            Prepare(s.db, "DELETE FROM prefs WHERE key = ?1", &s.remove) &&
            Prepare(s.db, "DELETE FROM prefs", &s.clear);
  if (!ok) return Failed(s, "cannot prepare");
  return {};
}

// Moves the damaged file and its journal files aside together, so a stale journal never meets a new store.
void MoveDamagedAside(const std::string& path, const std::string& reason) {
  if (!Files::Exists(path)) return;
  std::optional<std::string> aside = Files::MoveAside(path, "preferences store: " + reason);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::string side = path + suffix;
    if (!Files::Exists(side)) continue;
    if (!aside || std::rename(side.c_str(), (*aside + suffix).c_str()) != 0) Files::Delete(side);
  }
  if (!aside) Files::Delete(path);
}

void OpenLocked(Store& s, const std::string& path) {
  CloseLocked(s);
  s.path = path;
  if (std::size_t slash = path.find_last_of('/'); slash != std::string::npos && slash > 0) {
    Files::CreateDirectory(path.substr(0, slash));
  }
  OpenResult result = TryOpen(s, path);
  if (result.ok) return;
  if (result.damaged) {
    LogError() << "the preferences store " << path << " is damaged (" << result.reason
               << "); starting a fresh one";
    MoveDamagedAside(path, result.reason);
    result = TryOpen(s, path);
    if (result.ok) return;
  }
  // Play goes on without persistence rather than not at all; a locked or unreachable file is left as it is.
  LogError() << "the preferences store " << path << " cannot be opened (" << result.reason
             << "); preferences will not be kept this run";
  result = TryOpen(s, ":memory:");
  if (!result.ok) LogError() << "no preferences store at all: " << result.reason;
}

void EnsureOpen(Store& s) {
  if (!s.db) OpenLocked(s, Prefs::DefaultPath());
}

void Bind(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

void Done(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

// Runs one write statement; it commits on its own (autocommit), durable with synchronous=FULL.
void RunWrite(Store& s, sqlite3_stmt* stmt, const std::string& key) {
  if (!stmt) return;
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    LogError() << "preferences write of \"" << key << "\" failed: " << sqlite3_errmsg(s.db);
  }
  Done(stmt);
}

// Steps the cached read; calls use(stmt) when the key holds a value of the wanted type.
template <class Use>
void Read(const std::string& key, ValueType type, Use use) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  EnsureOpen(s);
  if (!s.get) return;
  Bind(s.get, key);
  if (sqlite3_step(s.get) == SQLITE_ROW && sqlite3_column_int(s.get, 0) == type) use(s.get);
  Done(s.get);
}

template <class BindValue>
void Write(const std::string& key, ValueType type, BindValue bind_value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  EnsureOpen(s);
  if (!s.set) return;
  Bind(s.set, key);
  sqlite3_bind_int(s.set, 2, type);
  bind_value(s.set);
  RunWrite(s, s.set, key);
}

}  // namespace

std::string Prefs::DefaultPath() {
  return Files::DataPath() + "/prefs.sqlite";
}

void Prefs::Open(const std::string& path) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  OpenLocked(s, path);
}

void Prefs::Close() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

bool Prefs::IsOpen() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr;
}

int Prefs::GetInt(const std::string& key, int fallback) {
  int result = fallback;
  Read(key, kInt, [&](sqlite3_stmt* stmt) { result = sqlite3_column_int(stmt, 1); });
  return result;
}

void Prefs::SetInt(const std::string& key, int value) {
  Write(key, kInt, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

float Prefs::GetFloat(const std::string& key, float fallback) {
  float result = fallback;
  Read(key, kFloat, [&](sqlite3_stmt* stmt) { result = static_cast<float>(sqlite3_column_double(stmt, 1)); });
  return result;
}

void Prefs::SetFloat(const std::string& key, float value) {
  Write(key, kFloat, [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, value); });
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  std::string result = fallback;
  Read(key, kText, [&](sqlite3_stmt* stmt) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    result =
        text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))) : std::string();
  });
  return result;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Write(key, kText, [&](sqlite3_stmt* stmt) {
    sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool Prefs::HasKey(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  EnsureOpen(s);
  if (!s.has) return false;
  Bind(s.has, key);
  bool found = sqlite3_step(s.has) == SQLITE_ROW;
  Done(s.has);
  return found;
}

void Prefs::DeleteKey(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  EnsureOpen(s);
  if (!s.remove) return;
  Bind(s.remove, key);
  RunWrite(s, s.remove, key);
}

void Prefs::DeleteAll() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  EnsureOpen(s);
  RunWrite(s, s.clear, "*");
}

void PrefsBatch::SetInt(const std::string& key, int value) {
  ops_.push_back({Op::Kind::Int, key, {}, value});
}

void PrefsBatch::SetString(const std::string& key, const std::string& value) {
  ops_.push_back({Op::Kind::Text, key, value, 0});
}

void PrefsBatch::DeleteKey(const std::string& key) {
  ops_.push_back({Op::Kind::Delete, key, {}, 0});
}

bool Prefs::Commit(const PrefsBatch& batch) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  EnsureOpen(s);
  if (!s.set || !s.remove) return false;
  if (!Exec(s.db, "BEGIN IMMEDIATE")) {
    LogError() << "preferences transaction cannot start: " << sqlite3_errmsg(s.db);
    return false;
  }
  bool ok = true;
  for (const PrefsBatch::Op& op : batch.ops()) {
    sqlite3_stmt* stmt = op.kind == PrefsBatch::Op::Kind::Delete ? s.remove : s.set;
    Bind(stmt, op.key);
    if (op.kind == PrefsBatch::Op::Kind::Int) {
      sqlite3_bind_int(stmt, 2, kInt);
      sqlite3_bind_int(stmt, 3, op.number);
    } else if (op.kind == PrefsBatch::Op::Kind::Text) {
      sqlite3_bind_int(stmt, 2, kText);
      sqlite3_bind_text(stmt, 3, op.text.data(), static_cast<int>(op.text.size()), SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) LogError() << "preferences write of \"" << op.key << "\" failed: " << sqlite3_errmsg(s.db);
    Done(stmt);
    if (!ok) break;
  }
  if (ok && !Exec(s.db, "COMMIT")) {
    LogError() << "preferences transaction cannot commit: " << sqlite3_errmsg(s.db);
    ok = false;
  }
  if (!ok) Exec(s.db, "ROLLBACK");
  return ok;
}

}  // namespace platform
