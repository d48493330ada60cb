/*
 * Runs the settings store against real SQLite files and checks what survives a reopen, what is
 * logged and what happens to a file it cannot use. The fixture gives each test a folder of its own
 * and collects logged errors, which the tests count to prove that a problem is reported once. A
 * typical test writes through one store, flushes or destroys it, then reads through a second
 * store, a child process or a plain SQLite connection. Damaged files come from small maker
 * functions, several of which build a real store first and then spoil it.
 */
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace kb {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<kb::test::TempDir>();
    dir_ = temp_->path();
  }
  void TearDown() override { temp_.reset(); }
  std::string file(const std::string& name = "prefs.sqlite3") const {
    return (dir_ / name).string();
  }

  // Files in the test folder whose name starts with `prefix`.
  std::vector<std::string> filesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // The order of a directory listing is unspecified, so a caller that expects several matches
    // must search them. Looking backwards from position 0 can match at the very start alone, which
    // makes rfind a prefix test.
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
  }

  std::unique_ptr<kb::test::TempDir> temp_;
  fs::path dir_;
  test::LogCapture log_;
};

// Reads in binary so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs `body` in a child process and returns its exit status.
template <class F>
int inChild(F body) {
  // The child works on a copy of this process's memory, so nothing it changes is seen here and a
  // failed EXPECT in it would go unnoticed; the body reports through its return value instead,
  // which must fit in 0..255. Leaving by _exit skips the destructors of the copied fixture, while
  // the body's own locals are already gone.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // 100 stands for a child that did not exit normally, such as one ended by a signal, so no body
  // should return it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Plain == would accept 0.0 for -0.0 and would never accept a NaN, so stored floats are compared
// by their bits.
bool sameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

TEST_F(PrefsTest, ValuesCrossToAnotherProcessExactly) {
  const std::string path = file("sub/folder/prefs.sqlite3");  // folders are created
  // A NaN with extra payload bits (0x1234): keeping just the fact that it is not a number would
  // fail the comparison.
  const float nan = std::bit_cast<float>(0x7fc01234u);
  int status = inChild([&] {
    auto p = Prefs::Open(path);
    p->SetInt("TotalCoins", 30500);
    p->SetInt("Min", std::numeric_limits<int>::min());
    p->SetInt("Max", std::numeric_limits<int>::max());
    p->SetFloat("RedColor", 0.1f);
    p->SetFloat("NegZero", -0.0f);
    p->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    p->SetFloat("Nan", nan);
    p->SetInt("Changed", 1);
    p->SetFloat("Changed", 2.5f);  // last write's type wins
    p->Flush();
    return p->persistent() ? 0 : 1;
  });
  ASSERT_EQ(status, 0);

  auto p = Prefs::Open(path);
  EXPECT_TRUE(p->persistent());
  EXPECT_EQ(p->GetInt("TotalCoins"), 30500);
  EXPECT_EQ(p->GetInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(p->GetInt("Max"), std::numeric_limits<int>::max());
  EXPECT_TRUE(sameBits(p->GetFloat("RedColor"), 0.1f));
  EXPECT_TRUE(sameBits(p->GetFloat("NegZero", 1), -0.0f));
  EXPECT_TRUE(sameBits(p->GetFloat("Tiny"), std::numeric_limits<float>::denorm_min()));
  EXPECT_TRUE(sameBits(p->GetFloat("Nan"), nan));
  EXPECT_EQ(p->GetFloat("Changed"), 2.5f);
  // The float write replaced the int stored under this key, so an int read falls back to its
  // default rather than returning the old 1.
  EXPECT_EQ(p->GetInt("Changed", -7), -7);

  // And back: this process writes, a new child reads.
  p->SetInt("UnlockedLevels", 3);
  p->Flush();
  status = inChild([&] {
    // The child opens the file anew instead of using p, because an SQLite connection must not be
    // carried across a fork.
    auto q = Prefs::Open(path);
    return q->GetInt("UnlockedLevels") == 3 && q->GetInt("TotalCoins") == 30500 ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(log_.errors.empty());
}

TEST_F(PrefsTest, ReadsFollowKeyTypeAndExactKey) {
  auto p = Prefs::InMemory();
  p->SetInt("Sound", 1);
  p->SetFloat("GreenColor", 0.5f);
  p->SetInt("Flip", 4);
  p->SetFloat("Flip", 4.0f);
  p->SetFloat("Flop", 9.0f);
  p->SetInt("Flop", 9);

  struct Case {
    const char* key;
    int intDef;
    float floatDef;
    int wantInt;
    float wantFloat;
  };
  const Case cases[] = {
      {"Sound", 5, -1.0f, 1, -1.0f},      // int key: float read gives its default
      {"GreenColor", 5, -1.0f, 5, 0.5f},  // float key: int read gives its default
      {"sound", 5, -1.0f, 5, -1.0f},      // keys are case-sensitive
      {"Sound ", 5, -1.0f, 5, -1.0f},     // and exact
      {"Missing", 0, 0.0f, 0, 0.0f},      // defaults of a read with none given are 0
      {"Flip", 5, -1.0f, 5, 4.0f},        // int then float: a float key
      {"Flop", 5, -1.0f, 9, -1.0f},       // float then int: an int key
  };
  // Each key is read as both types. The defaults 5 and -1 are never stored, so a result shows
  // whether it came from the store or from the default.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(p->GetInt(c.key, c.intDef), c.wantInt);
    EXPECT_EQ(p->GetFloat(c.key, c.floatDef), c.wantFloat);
  }
  EXPECT_EQ(p->GetInt("Missing"), 0);
  EXPECT_EQ(p->GetFloat("Missing"), 0.0f);

  auto all = p->All();
  // Six writes leave four keys: a write of the other type replaces the entry, and reading a
  // missing key does not create one.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(std::get<int>(all.at("Flop")), 9);
  EXPECT_EQ(std::get<float>(all.at("Flip")), 4.0f);
}

TEST_F(PrefsTest, WritesReachTheFileOnlyOnFlushInOneTransaction) {
  const std::string path = file();
  auto p = Prefs::Open(path);
  ASSERT_TRUE(p->persistent());
  EXPECT_FALSE(p->Dirty());

  // A second connection sees committed data alone, so it tells what is in the file from what the
  // store still holds in memory.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto rowsOnDisk = [&] {
    // Stays -1 if the query fails, so the later check for 0 rows also proves that Open has already
    // created the table.
    int n = -1;
    sqlite3_exec(
        reader, "SELECT count(*) FROM prefs",
        [](void* out, int, char** v, char**) {
          *static_cast<int*>(out) = std::atoi(v[0]);
          // Any other value would make sqlite3_exec stop and report an abort.
          return 0;
        },
        &n, nullptr);
    return n;
  };

  for (int i = 0; i < 40; ++i) p->SetInt("0P" + std::to_string(i), 1);
  p->SetFloat("BlueColor", 0.25f);
  EXPECT_TRUE(p->Dirty());
  EXPECT_EQ(p->GetInt("0P7"), 1);  // memory sees writes at once
  EXPECT_EQ(rowsOnDisk(), 0);      // the file does not

  p->Flush();
  EXPECT_FALSE(p->Dirty());
  // All 41 writes share one commit, and creating the table in Open is not counted.
  EXPECT_EQ(p->commits(), 1u);
  EXPECT_EQ(rowsOnDisk(), 41);

  p->Flush();           // nothing waiting: no transaction
  p->SetInt("0P3", 1);  // same value again: nothing changes
  EXPECT_FALSE(p->Dirty());
  p->SetInt("0P3", 2);
  p->Flush();
  // Three flushes but two commits: the second flush had nothing to write, and setting 0P3 to the 1
  // it already held did not mark the store dirty.
  EXPECT_EQ(p->commits(), 2u);
  sqlite3_close(reader);
  EXPECT_TRUE(log_.errors.empty());
}

// How each kind of bad file is made from the path it must take.
struct BadFile {
  const char* name;
  void (*make)(const std::string& path);
};

void makeGarbage(const std::string& path) {
  std::string bytes;
  // The bytes are the same in each run. The first one is 0, so the file does not begin with the
  // text that opens an SQLite database.
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
  writeAll(path, bytes);
}

// Writes enough rows to fill many database pages, so that cutting the file in half really loses
// data. The store is closed on return, before a caller reads or edits the bytes.
void makeRealStore(const std::string& path) {
  auto p = Prefs::Open(path);
  for (int i = 0; i < 2000; ++i) p->SetInt("Item" + std::to_string(i) + "WithALongerName", i);
  p->Flush();
}

void makeTruncated(const std::string& path) {
  makeRealStore(path);
  std::string bytes = readAll(path);
  // The header survives the cut, so the file still starts like a database and the loss lies
  // further in.
  writeAll(path, bytes.substr(0, bytes.size() / 2));
}

void makeTruncatedHeader(const std::string& path) {
  makeRealStore(path);
  // An SQLite header is 100 bytes long, so this cut falls inside it.
  writeAll(path, readAll(path).substr(0, 60));
}

// Goes to SQLite directly, past the store's own rules. Opening creates a missing file, which the
// makers that start from nothing rely on; results are ignored, so a statement that fails shows up
// later as a case without its error.
void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void makeForeignDatabase(const std::string& path) {
  runSql(path,
         "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
}

// The table has the expected name but lacks the type column that the real one has.
void makeWrongColumns(const std::string& path) {
  runSql(path,
         "CREATE TABLE prefs (key TEXT PRIMARY KEY, value REAL); PRAGMA application_id=1262637904");
}

void makeMalformedRow(const std::string& path) {
  makeRealStore(path);
  // The database stays sound and one row in 2000 is wrong, so the fault is in the value, not in
  // the file's structure. The whole store is still expected to be set aside.
  runSql(path, "UPDATE prefs SET value = 'lots' WHERE key = 'Item5WithALongerName'");
}

// One byte of the header changed: the schema format number is one no SQLite knows.
void makeDamagedHeader(const std::string& path) {
  makeRealStore(path);
  std::string bytes = readAll(path);
  // The format number is a big-endian 32-bit value at offset 44, so byte 47 is its lowest; SQLite
  // knows formats 1 to 4.
  bytes[47] = 9;  // schema format 9: "unsupported file format"
  writeAll(path, bytes);
}

// The table's definition edited behind SQLite's back: its check calls a function that
// does not exist.
void makeChangedCheck(const std::string& path) {
  makeRealStore(path);
  // The replacement has to match the text of the store's own CREATE TABLE exactly. If that wording
  // changes, nothing is replaced, the file stays good and this case fails for want of an error.
  // Doubled quotes stand for single ones inside the SQL string.
  runSql(path,
         "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = replace(sql, "
         "'type IN (''int'', ''float'')', 'nosuchcheck(type)') WHERE name = 'prefs'");
}

TEST_F(PrefsTest, BadFileIsMovedAsideAndDefaultsStart) {
  const BadFile cases[] = {
      {"garbage bytes", makeGarbage},
      {"truncated store", makeTruncated},
      {"truncated header", makeTruncatedHeader},
      {"another program's database", makeForeignDatabase},
      {"prefs table with other columns", makeWrongColumns},
      {"malformed value", makeMalformedRow},
      {"damaged header", makeDamagedHeader},
      {"changed table check", makeChangedCheck},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder means that the one set-aside file found below belongs to this
    // case.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string path = file();
    c.make(path);
    const std::string original = readAll(path);
    // The makers open stores too, so the log is emptied to count just what the next Open reports.
    log_.errors.clear();

    auto p = Prefs::Open(path);
    ASSERT_EQ(log_.errors.size(), 1u);
    EXPECT_NE(log_.errors[0].find(path), std::string::npos) << log_.errors[0];
    EXPECT_TRUE(p->persistent());
    EXPECT_TRUE(p->All().empty());
    EXPECT_EQ(p->GetInt("Item5WithALongerName", -1), -1);

    // The bad file is kept, byte for byte, under a name that says what happened.
    auto aside = filesStartingWith("prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The time in the name differs from run to run, so its length and closing Z are checked: 9
    // characters for the suffix and 16 for the stamp. The date here is just a sample of that
    // length.
    EXPECT_EQ(aside[0].size(), path.size() + std::string(".corrupt-20261222T201035Z").size());
    EXPECT_EQ(aside[0].back(), 'Z');
    EXPECT_EQ(readAll(aside[0]), original);

    // The fresh file works.
    p->SetInt("TotalCoins", 12);
    // There is no Flush here: destroying the store must save the waiting write by itself.
    p.reset();
    log_.errors.clear();
    EXPECT_EQ(Prefs::Open(path)->GetInt("TotalCoins"), 12);
    EXPECT_TRUE(log_.errors.empty());
  }
}

TEST_F(PrefsTest, JournalFilesMoveAsideWithTheBadFile) {
  const std::string path = file();
  makeGarbage(path);
  // SQLite looks for a database's write-ahead log under its name plus "-wal", so a stale one left
  // behind would sit beside the fresh file as if it belonged to it.
  writeAll(path + "-wal", "stale journal");
  auto p = Prefs::Open(path);
  EXPECT_EQ(log_.errors.size(), 1u);
  auto wal = filesStartingWith("prefs.sqlite3.corrupt-");
  ASSERT_GE(wal.size(), 2u);
  bool found = false;
  for (auto& f : wal)
    if (f.size() > 4 && f.substr(f.size() - 4) == "-wal") found = readAll(f) == "stale journal";
  EXPECT_TRUE(found);
  EXPECT_TRUE(filesStartingWith("prefs.sqlite3-wal.kept").empty());
}

TEST_F(PrefsTest, UnusableLocationKeepsRunningInMemory) {
  // A plain file where the folder should be blocks the path even for root, which file permissions
  // would not.
  writeAll(file("blocker"), "a file where a folder should be");
  auto p = Prefs::Open(file("blocker/prefs.sqlite3"));
  ASSERT_EQ(log_.errors.size(), 1u);
  EXPECT_NE(log_.errors[0].find("blocker/prefs.sqlite3"), std::string::npos);
  EXPECT_FALSE(p->persistent());
  p->SetInt("TotalCoins", 5);
  EXPECT_EQ(p->GetInt("TotalCoins"), 5);
  p->Flush();
  // The flush adds no second error: the loss was already reported at Open, and writes afterwards
  // just stay in memory.
  EXPECT_EQ(log_.errors.size(), 1u);
}

TEST_F(PrefsTest, ReadOnlyFileSaysAtOnceThatProgressIsNotSaved) {
  struct Case {
    const char* name;
    fs::perms folder;  // of the folder the store is in
    bool readable;     // what the file holds can still be read
  } cases[] = {
      {"in a folder open to all", fs::perms::all, true},
      // Nowhere to put the journal's index: SQLite cannot even read the file, which stays.
      {"in a read-only folder",
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / (c.readable ? "open" : "closed");
    fs::create_directories(folder);
    const std::string path = (folder / "prefs.sqlite3").string();
    {
      auto p = Prefs::Open(path);
      p->SetInt("TotalCoins", 40);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The child may run as another user, who must be able to pass through this folder to reach the
    // store.
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(folder, c.folder);
    // Root writes any file: the store is opened by a child that gives up root first.
    int status = inChild([&] {
      // The group goes first, since a process that has given up root may no longer change it. 90
      // and 91 mean that the setup is impossible here; 1 to 6 name the check that failed.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 90;
      if (::access(path.c_str(), W_OK) == 0) return 91;
      test::LogCapture log;
      const auto& errors = log.errors;
      auto p = Prefs::Open(path);
      if (errors.size() != 1) return 1;
      if (errors[0].find("the file is read-only") == std::string::npos) return 2;
      if (errors[0].find("will not be saved") == std::string::npos) return 3;
      if (p->persistent()) return 4;
      if (c.readable && p->GetInt("TotalCoins") != 40) return 5;  // what was saved still counts
      p->SetInt("TotalCoins", 41);
      p->Flush();
      // Destroying the store with an unsaved 41 must not log again, which the count below
      // confirms.
      p.reset();
      return errors.size() == 1 ? 0 : 6;
    });
    // Restored before any check or skip, so that the folder can be listed below and removed later.
    fs::permissions(folder, fs::perms::owner_all);
    if (status == 90 || status == 91) GTEST_SKIP() << "cannot make a file read-only here";
    EXPECT_EQ(status, 0);
    // A read-only file is not a bad one: it must stay under its own name, with no set-aside copy
    // next to it.
    EXPECT_TRUE(fs::exists(path));
    for (auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
  }
}

TEST_F(PrefsTest, DefaultPathFollowsXdg) {
  test::ScopedEnv xdg("XDG_DATA_HOME", "/data/me"), home("HOME");
  EXPECT_EQ(Prefs::DefaultPath(), "/data/me/kerbside/prefs.sqlite3");
  xdg.Set("relative");  // not absolute: ignored
  home.Set("/home/me");
  EXPECT_EQ(Prefs::DefaultPath(), "/home/me/.local/share/kerbside/prefs.sqlite3");
  // An unset variable and a relative one lead to the same fallback under HOME; an absolute
  // XDG_DATA_HOME alone takes its place.
  xdg.Clear();
  EXPECT_EQ(Prefs::DefaultPath(), "/home/me/.local/share/kerbside/prefs.sqlite3");
}

}  // namespace
}  // namespace kb
