#pragma once
// The SQLite file behind Prefs. Only prefs.cpp uses it.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/prefs.h"

struct sqlite3;

namespace kb {

class SqliteStore {
 public:
  enum class Status {
    Ok,           ///< opened; `values` holds what the file stored
    NotAStore,    ///< the file exists but is not a valid store (garbage, damaged, foreign)
    Unavailable,  ///< the file cannot be opened or written (permissions, disk, lock)
  };
  struct OpenResult {
    Status status = Status::Unavailable;
    std::unique_ptr<SqliteStore> store;          ///< set when status is Ok
    std::map<std::string, Prefs::Value> values;  ///< what could be read (also when Unavailable)
    std::string why;                             ///< what went wrong, for the log line
  };

  /// Opens or creates the file and checks that it is a store of ours.
  static OpenResult Open(const std::string& path);

  ~SqliteStore();
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// Writes the rows in one transaction. On failure returns false with `why` set; the file
  /// keeps what it held before.
  bool Write(const std::vector<std::pair<std::string, Prefs::Value>>& rows, std::string& why);

 private:
  explicit SqliteStore(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace kb
