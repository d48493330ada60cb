/*
 * Keeps the settings in a map in memory and mirrors changes to a database file when one could be
 * opened. Reads look only at the map. A set updates it and marks the key dirty, and Flush writes
 * the dirty keys together. Opening decides the mode once: db_ is set only on success, and while it
 * is null nothing is marked dirty or written.
 */
#include "platform/prefs/prefs.h"

#include <bit>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/prefs/sqlite_store_impl.h"
#include "platform/runtime/log.h"

namespace kb {
namespace fs = std::filesystem;

namespace {

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Looks at the link itself, so a dangling symlink counts as present; a path whose status cannot be
// read counts as absent.
bool exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Moves the bad file out of the way, to "<name>.corrupt-<stamp>", with the journal kept at
// `keptWal` as "<name>.corrupt-<stamp>-wal" so the copy still opens with it. Returns the new
// name, or empty when the move failed (then nothing may touch the file).
std::string moveAside(const std::string& path, const std::string& keptWal) {
  std::string base = path + ".corrupt-" + utcStamp();
  std::string aside = base;
  // Two moves within the same second share a stamp, so the second gets "-2", then "-3". The
  // journal name must be free too, since a rename would replace it.
  for (int n = 2; exists(aside) || exists(aside + "-wal"); ++n)
    aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return {};
  if (!keptWal.empty()) fs::rename(keptWal, aside + "-wal", ec);
  // A journal left here would sit beside the fresh file opened next under the same name, and
  // SQLite could take it for that file's own.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
  }
  return aside;
}

}  // namespace

Prefs::Prefs() = default;
// The database is still open here, because members are destroyed after this body; changes set
// since the last Flush get a final try.
Prefs::~Prefs() {
  Flush();
}

std::unique_ptr<Prefs> Prefs::InMemory() {
  return std::unique_ptr<Prefs>(new Prefs());
}

std::unique_ptr<Prefs> Prefs::Open(const std::string& path) {
  std::unique_ptr<Prefs> p(new Prefs());
  p->openFile(path);
  return p;
}

std::string Prefs::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative folder.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kerbside/prefs.sqlite3";
  // With HOME unset or empty the path becomes relative to the working directory.
  const char* home = std::getenv("HOME");
  std::string h = home && home[0] ? home : ".";
  return h + "/.local/share/kerbside/prefs.sqlite3";
}

void Prefs::openFile(const std::string& path) {
  const std::string inMemory =
      "; progress will not be saved in this run (the game keeps its settings in memory)";
  if (path.empty()) {
    log::Error("prefs: no settings file named" + inMemory);
    return;
  }
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    log::Error("prefs: cannot create the folder of " + path + " (" + ec.message() + ")" + inMemory);
    return;
  }

  // SQLite drops a journal it cannot use when it closes a bad file; keep a copy of one left
  // by a crash, so that it can move aside with the file it belongs to.
  std::string keptWal;
  if (exists(path + "-wal")) {
    keptWal = path + "-wal.kept";
    fs::copy_file(path + "-wal", keptWal, fs::copy_options::overwrite_existing, ec);
    if (ec) keptWal.clear();
  }
  SqliteStore::OpenResult r = SqliteStore::Open(path);
  // The copy serves only the move aside, so it goes as soon as the file proves not to be damaged.
  if (r.status != SqliteStore::Status::NotAStore && !keptWal.empty()) fs::remove(keptWal, ec);
  if (r.status == SqliteStore::Status::NotAStore) {
    std::string aside = moveAside(path, keptWal);
    if (aside.empty()) {
      log::Error("prefs: " + path + " is not a valid settings file (" + r.why +
                 ") and could not be moved aside; it is left untouched" + inMemory);
      return;
    }
    SqliteStore::OpenResult again = SqliteStore::Open(path);
    if (again.status != SqliteStore::Status::Ok) {
      log::Error("prefs: " + path + " is not a valid settings file (" + r.why + "); moved it to " +
                 aside + ", but a fresh file cannot be made (" + again.why + ")" + inMemory);
      return;
    }
    log::Error("prefs: " + path + " is not a valid settings file (" + r.why + "); moved it to " +
               aside + " and starting with default settings");
    // r.values is left out on purpose: it may hold rows read before a malformed one was found.
    // values_ stays empty, so getters return their defaults.
    db_ = std::move(again.store);
    path_ = path;
    return;
  }
  if (r.status == SqliteStore::Status::Unavailable) {
    // The rows that could be read still serve this run, but db_ stays null, so later changes live
    // in memory only.
    values_ = std::move(r.values);
    log::Error("prefs: cannot open " + path + " for writing (" + r.why + ")" + inMemory);
    return;
  }
  values_ = std::move(r.values);
  db_ = std::move(r.store);
  path_ = path;
}

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // get_if gives null when the key holds the other type, so a float is never converted to an int.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

void Prefs::SetInt(const std::string& key, int value) {
  set(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
  set(key, value);
}

void Prefs::set(const std::string& key, Value v) {
  auto [it, inserted] = values_.try_emplace(key, v);
  // Types are compared first, so std::get cannot throw. Comparing floats by bits stores -0.0 over
  // 0.0, which == would call equal, and skips rewriting an identical NaN.
  if (!inserted) {
    // Same type and the same bits: nothing changes on disk either.
    bool same =
        it->second.index() == v.index() &&
        (std::holds_alternative<int>(v) ? std::get<int>(it->second) == std::get<int>(v)
                                        : std::bit_cast<uint32_t>(std::get<float>(it->second)) ==
                                              std::bit_cast<uint32_t>(std::get<float>(v)));
    if (same) return;
    it->second = v;
  }
  if (db_) dirty_.insert(key);
}

void Prefs::Flush() {
  if (!db_ || dirty_.empty()) return;
  std::vector<std::pair<std::string, Value>> rows;
  rows.reserve(dirty_.size());
  // A key set three times since the last Flush gives one row with its latest value. at() finds
  // each key because set() stores the value before marking it, and nothing erases entries.
  for (const std::string& k : dirty_) rows.emplace_back(k, values_.at(k));
  std::string why;
  // On failure dirty_ keeps its keys, so the next Flush tries them again along with newer changes.
  if (!db_->Write(rows, why)) {
    if (!writeErrorLogged_)
      log::Error("prefs: cannot write " + path_ + " (" + why + "); will retry");
    writeErrorLogged_ = true;
    return;
  }
  dirty_.clear();
  ++commits_;
}

}  // namespace kb
