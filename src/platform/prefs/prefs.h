#pragma once
// The stored settings: a persistent map from a case-sensitive string key to a 32-bit int or
// a 32-bit float. Everything that outlives a scene or a run lives here (coins, unlocked
// levels, purchases, paint colour, switches).
//
// Writes go to memory at once; Flush() writes every change since the last Flush to the file
// in one transaction. The app calls Flush at the end of each frame that changed something
// and on quit. The file is an SQLite database in WAL mode with one table:
//   prefs(key TEXT PRIMARY KEY, type TEXT 'int' | 'float', value INTEGER)
// where a float's value is its 32-bit pattern, so every float comes back bit for bit.
//
// A file that is not a valid store is moved aside to "<name>.corrupt-<UTC time>" and the game
// starts with defaults in a fresh file; a store that cannot be opened or written keeps
// running in memory. Each case logs one error line. Nothing here throws.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace kb {

class SqliteStore;

class Prefs {
 public:
  /// One stored value; the alternative held is the key's type.
  using Value = std::variant<int, float>;

  /// Opens (or creates, with its folders) the store at `path`. Never null, never throws.
  static std::unique_ptr<Prefs> Open(const std::string& path);
  /// A store that lives only in memory (tests, runs that must not touch the disk).
  static std::unique_ptr<Prefs> InMemory();
  /// $XDG_DATA_HOME/kerbside/prefs.sqlite3, else ~/.local/share/kerbside/prefs.sqlite3.
  static std::string DefaultPath();

  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// The stored int, or `def` when the key is missing or holds a float.
  int GetInt(const std::string& key, int def = 0) const;
  /// The stored float, or `def` when the key is missing or holds an int.
  float GetFloat(const std::string& key, float def = 0.0f) const;
  /// Stores an int; the key becomes an int key whatever it held before.
  void SetInt(const std::string& key, int value);
  /// Stores a float; the key becomes a float key whatever it held before.
  void SetFloat(const std::string& key, float value);

  /// Changes are waiting to be written out.
  bool Dirty() const { return !dirty_.empty(); }
  /// Writes all waiting changes in one transaction. Nothing happens when none are waiting or
  /// the store runs in memory. A failed write is logged once and retried at the next Flush.
  void Flush();

  /// Every stored key with its value (for the run report).
  std::map<std::string, Value> All() const { return values_; }

  /// The file behind the store; empty when it runs in memory.
  const std::string& path() const { return path_; }
  /// True when changes reach a file.
  bool persistent() const { return db_ != nullptr; }
  /// Transactions written to the file so far.
  uint64_t commits() const { return commits_; }

 private:
  Prefs();
  void set(const std::string& key, Value v);
  void openFile(const std::string& path);

  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;  // keys changed since the last Flush
  std::string path_;
  std::unique_ptr<SqliteStore> db_;
  uint64_t commits_ = 0;
  bool writeErrorLogged_ = false;
};

}  // namespace kb
