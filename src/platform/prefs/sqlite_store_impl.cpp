#include "platform/prefs/sqlite_store_impl.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace kb {
namespace {

// "KBSP" in the file header marks a Kerbside settings store.
constexpr int kApplicationId = 0x4B425350;
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
    " value INTEGER NOT NULL"
    ") WITHOUT ROWID";

// Error codes that come from the disk, the folder, a lock or the machine rather than from
// what the file holds. Any other failure on a file that opened (a header SQLite does not
// support, a schema that does not compile, a corrupt page) is damage to the file itself.
bool isEnvironment(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

struct Failure {
  SqliteStore::Status status;
  std::string why;
};

Failure failure(sqlite3* db, int rc) {
  return {isEnvironment(rc) ? SqliteStore::Status::Unavailable : SqliteStore::Status::NotAStore,
          db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Runs one statement that returns rows; `row` sees each. Returns SQLITE_OK or the error.
template <class F>
int query(sqlite3* db, const char* sql, F&& row) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string text(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// Checks that the open file is a store of ours and reads its rows. `fresh` is set when the
// file holds nothing at all yet (new, or an empty database) and needs the schema.
bool inspect(sqlite3* db, bool& fresh, std::map<std::string, Prefs::Value>& values, Failure& fail) {
  int appId = 0, tables = 0;
  int rc = query(db, "PRAGMA application_id",
                 [&](sqlite3_stmt* st) { appId = sqlite3_column_int(st, 0); });
  if (rc == SQLITE_OK)
    rc = query(db, "SELECT count(*) FROM sqlite_master",
               [&](sqlite3_stmt* st) { tables = sqlite3_column_int(st, 0); });
  if (rc != SQLITE_OK) {
    fail = failure(db, rc);
    return false;
  }
  if (tables == 0 && appId == 0) {
    fresh = true;
    return true;
  }
  if (appId != kApplicationId) {
    fail = {SqliteStore::Status::NotAStore, "an SQLite database of some other program"};
    return false;
  }
  std::vector<std::string> columns;
  rc = query(db, "PRAGMA table_info(prefs)",
             [&](sqlite3_stmt* st) { columns.push_back(text(st, 1)); });
  if (rc == SQLITE_OK && columns != std::vector<std::string>{"key", "type", "value"}) {
    fail = {SqliteStore::Status::NotAStore, "the prefs table is missing or has other columns"};
    return false;
  }
  std::string schema;
  if (rc == SQLITE_OK)
    rc = query(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
               [&](sqlite3_stmt* st) { schema = text(st, 0); });
  if (rc == SQLITE_OK && schema != kCreateSchema) {
    fail = {SqliteStore::Status::NotAStore, "the prefs table's definition was changed"};
    return false;
  }
  // The full check (every page, every row against the table's rules): stores are small, so
  // it costs a few milliseconds at start.
  std::string check;
  if (rc == SQLITE_OK)
    rc = query(db, "PRAGMA integrity_check", [&](sqlite3_stmt* st) {
      if (check.empty()) check = text(st, 0);
    });
  if (rc != SQLITE_OK) {
    fail = failure(db, rc);
    return false;
  }
  if (check != "ok") {
    fail = {SqliteStore::Status::NotAStore, "damaged (" + check + ")"};
    return false;
  }
  std::string bad;
  rc = query(db, "SELECT key, type, value, typeof(value) FROM prefs", [&](sqlite3_stmt* st) {
    std::string key = text(st, 0), type = text(st, 1);
    sqlite3_int64 v = sqlite3_column_int64(st, 2);
    bool isInt = text(st, 3) == "integer";
    if (type == "int" && isInt && v >= std::numeric_limits<int32_t>::min() &&
        v <= std::numeric_limits<int32_t>::max()) {
      values[key] = static_cast<int>(v);
    } else if (type == "float" && isInt && v >= 0 && v <= 0xffffffffLL) {
      values[key] = std::bit_cast<float>(static_cast<uint32_t>(v));
    } else if (bad.empty()) {
      bad = key;
    }
  });
  if (rc != SQLITE_OK) {
    fail = failure(db, rc);
    return false;
  }
  if (!bad.empty()) {
    fail = {SqliteStore::Status::NotAStore, "the value of key \"" + bad + "\" is malformed"};
    return false;
  }
  return true;
}

int exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::string& path) {
  OpenResult out;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    out.status = Status::Unavailable;
    out.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return out;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_extended_result_codes(db, 1);

  bool fresh = false;
  Failure fail{Status::Unavailable, ""};
  const bool inspected = inspect(db, fresh, out.values, fail);
  // SQLite quietly falls back to reading a file it may not write (it knows once it has read
  // it); every save would fail.
  const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
  if (!inspected || readOnly) {
    // A read-only file that inspected well, or failed for want of writing, is read-only;
    // damage stays damage.
    out.status = fail.status;
    out.why = readOnly && fail.status == Status::Unavailable ? "the file is read-only" : fail.why;
    sqlite3_close(db);
    return out;
  }

  // WAL keeps a crash from damaging the file; NORMAL sync is durable enough for settings.
  rc = exec(db, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) rc = exec(db, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK && fresh) {
    std::string sql = std::string("BEGIN; ") + kCreateSchema +
                      "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                      "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT";
    rc = exec(db, sql.c_str());
    if (rc != SQLITE_OK) exec(db, "ROLLBACK");
  }
  if (rc != SQLITE_OK) {
    Failure f = failure(db, rc);
    out.status = f.status;
    out.why = f.why;
    sqlite3_close(db);
    return out;
  }
  out.status = Status::Ok;
  out.store.reset(new SqliteStore(db));
  return out;
}

SqliteStore::~SqliteStore() {
  sqlite3_close(db_);
}

bool SqliteStore::Write(const std::vector<std::pair<std::string, Prefs::Value>>& rows,
                        std::string& why) {
  int rc = exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)",
                          -1, &st, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
    const auto& [key, value] = rows[i];
    bool isInt = std::holds_alternative<int>(value);
    sqlite3_int64 v =
        isInt ? std::get<int>(value)
              : static_cast<sqlite3_int64>(std::bit_cast<uint32_t>(std::get<float>(value)));
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, isInt ? "int" : "float", -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 3, v);
    rc = sqlite3_step(st);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    exec(db_, "ROLLBACK");
    return false;
  }
  return true;
}

}  // namespace kb
