/*
 * Checks how LoadSettings() treats good, faulty, oversized and missing settings files, and where
 * DefaultSettingsPath() looks for the file. Most tests go through load(), which writes a text to a
 * temporary file, reads it back as settings and collects the errors and warnings logged meanwhile.
 * Expected values are compared with a default-constructed GameSettings, so the tests hold when a
 * default changes. A fault in one value costs only that key, while text that cannot be parsed
 * leaves the defaults in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/config/config.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace kb {
namespace {

// Messages in the order they were logged. load() appends to these lists, so a second load needs a
// fresh Logged if its messages are to be counted alone.
struct Logged {
  std::vector<std::string> errors, warnings;
};

// Loads `content` as a settings file and returns what was read and logged.
GameSettings load(const std::string& content, Logged& logged, std::string& path) {
  test::TempDir dir;
  // The path goes back to the caller because error messages begin with it and the tests compare
  // that beginning.
  path = dir.file("settings.json");
  { std::ofstream(path, std::ios::trunc) << content; }
  // Capturing starts just before the call, so only messages logged from here on are collected.
  test::LogCapture capture;
  GameSettings s = LoadSettings(path);
  logged.errors.insert(logged.errors.end(), capture.errors.begin(), capture.errors.end());
  logged.warnings.insert(logged.warnings.end(), capture.warnings.begin(), capture.warnings.end());
  return s;
}

TEST(GameSettingsTest, FilesOverrideOrKeepTheDefaults) {
  const GameSettings d;
  struct Case {
    const char* name;
    const char* content;
    int errors, warnings;
    const char* errorStart;  // after "<path>", when an error is expected
    // A plain function pointer takes only lambdas without captures, which is why the defaults come
    // in as a parameter. Null means that only the messages are checked.
    void (*check)(const GameSettings& s, const GameSettings& d);
  };
  // Positions in the syntax error rows count from 1. In "broken JSON" column 19 is the last
  // character of the unexpected "y", which spans columns 17 to 19. In "cut short" the text has 14
  // characters, and column 15 is the place just after them.
  const Case cases[] = {
      {"one key overridden", R"({"storeHost": "https://play.example.org"})", 0, 0, nullptr,
       [](const GameSettings& s, const GameSettings& d) {
         EXPECT_EQ(s.storeHost, "https://play.example.org");
         EXPECT_EQ(s.appId, d.appId);
         EXPECT_EQ(s.adFillRate, d.adFillRate);
       }},
      {"all kinds of value",
       R"({"adFillRate": 0.25, "bannerRetryLimit": 2, "adLatencySeconds": 3,
           "testDeviceId": "ABCDEF0123456789abcdef0123456789", "videoAdSeconds": 30,
           "videoSkipSeconds": 0})",
       0, 0, nullptr,
       [](const GameSettings& s, const GameSettings&) {
         EXPECT_EQ(s.videoAdSeconds, 30.0f);
         EXPECT_EQ(s.videoSkipSeconds, 0.0f);
         EXPECT_EQ(s.adFillRate, 0.25f);
         EXPECT_EQ(s.bannerRetryLimit, 2);
         EXPECT_EQ(s.adLatencySeconds, 3.0f);
         EXPECT_EQ(s.testDeviceId, "ABCDEF0123456789abcdef0123456789");
       }},
      {"broken JSON", "{\n  \"appId\": \"x\",\n  \"developerId\" \"y\"\n}", 1, 0, ":3:19: ",
       [](const GameSettings& s, const GameSettings& d) { EXPECT_EQ(s.appId, d.appId); }},
      {"cut short", "{\"appId\": \"x\",", 1, 0, ":1:15: ",
       [](const GameSettings& s, const GameSettings& d) { EXPECT_EQ(s.appId, d.appId); }},
      {"not an object", "[1, 2]", 1, 0, ":1:1: ", nullptr},
      {"wrong type keeps that key's default, others apply",
       R"({"adFillRate": "high", "videoGameId": "42"})", 1, 0, ": \"adFillRate\" must be a number",
       [](const GameSettings& s, const GameSettings& d) {
         // The bad value falls back to its default while the valid key beside it is still taken. A
         // number too large for a double is treated differently: further down, a valid appId in
         // the same file is dropped as well.
         EXPECT_EQ(s.adFillRate, d.adFillRate);
         EXPECT_EQ(s.videoGameId, "42");
       }},
      {"fraction where a whole number belongs", R"({"bannerRetryLimit": 2.5})", 1, 0,
       ": \"bannerRetryLimit\" must be a whole number",
       [](const GameSettings& s, const GameSettings& d) {
         EXPECT_EQ(s.bannerRetryLimit, d.bannerRetryLimit);
       }},
      {"video of no length", R"({"videoAdSeconds": 0})", 1, 0,
       ": \"videoAdSeconds\" must be 1 to 600 seconds",
       [](const GameSettings& s, const GameSettings& d) {
         EXPECT_EQ(s.videoAdSeconds, d.videoAdSeconds);
       }},
      {"value out of range", R"({"adFillRate": 1.5, "bannerRetryLimit": 99999999999})", 2, 0,
       ": \"adFillRate\" must be between 0 and 1", nullptr},
      {"link that is not secure", R"({"privacyUrl": "http://kerbside.example/privacy"})", 1, 0,
       ": \"privacyUrl\" must be an https:// link",
       [](const GameSettings& s, const GameSettings& d) { EXPECT_EQ(s.privacyUrl, d.privacyUrl); }},
      {"test device id of the wrong shape", R"({"testDeviceId": "1234"})", 1, 0,
       ": \"testDeviceId\" must be 32 hexadecimal digits", nullptr},
      {"number beyond a double, in a known key", R"({"appId": "a.b", "adFillRate": 1e400})", 1, 0,
       ": a number is out of range (1e400)",
       [](const GameSettings& s, const GameSettings& d) { EXPECT_EQ(s.appId, d.appId); }},
      {"number beyond a double, in an unknown key", R"({"colour": -2e308})", 1, 0,
       ": a number is out of range", nullptr},
      {"number beyond a double, not in an object", "[1e309]", 1, 0, ": a number is out of range",
       nullptr},
      {"unknown keys: one warning", R"({"appId": "a.b", "colour": 1, "apId": "typo"})", 0, 1,
       nullptr, [](const GameSettings& s, const GameSettings&) { EXPECT_EQ(s.appId, "a.b"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Logged logged;
    std::string path;
    GameSettings s = load(c.content, logged, path);
    EXPECT_EQ(logged.errors.size(), static_cast<size_t>(c.errors));
    EXPECT_EQ(logged.warnings.size(), static_cast<size_t>(c.warnings));
    // The size checks above don't end the test when they fail, so the list may be empty here and
    // must not be indexed blindly. Only the first error is compared, even in the row that expects
    // two.
    if (c.errorStart && !logged.errors.empty()) {
      EXPECT_EQ(logged.errors[0].rfind(path + c.errorStart, 0), 0u) << logged.errors[0];
    }
    // Both names must stand in the one warning. They are fixed here, so a new row that expects
    // warnings has to use the same two unknown keys or this check needs changing.
    if (c.warnings && !logged.warnings.empty()) {
      EXPECT_NE(logged.warnings[0].find("\"colour\""), std::string::npos);
      EXPECT_NE(logged.warnings[0].find("\"apId\""), std::string::npos);
    }
    if (c.check) c.check(s, d);
  }
}

TEST(GameSettingsTest, HugeOrDeepValuesGiveShortLinesAndNoCrash) {
  // The nesting sits under a key the loader knows, and must end in one ordinary error rather than
  // exhaust the stack.
  const std::string deep =
      "{\"adFillRate\": " + std::string(70000, '[') + std::string(70000, ']') + "}";
  // Ten-megabyte texts on purpose.
  // NOLINTBEGIN(bugprone-string-constructor)
  const std::string bigKey = "{\"" + std::string(10'000'000, 'k') + "\": 1}";
  const std::string bigValue = "{\"adFillRate\": \"" + std::string(10'000'000, 'v') + "\"}";
  // NOLINTEND(bugprone-string-constructor)
  struct Case {
    const char* name;
    // A reference, so the ten-megabyte texts are not copied into the table. The strings above must
    // outlive it.
    const std::string& content;
    int errors, warnings;
  };
  const Case cases[] = {
      {"a known key nested 70000 arrays deep", deep, 1, 0},
      {"a 10 MB unknown key", bigKey, 0, 1},
      {"a 10 MB value of the wrong type", bigValue, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Logged logged;
    std::string path;
    GameSettings s = load(c.content, logged, path);
    EXPECT_EQ(logged.errors.size(), static_cast<size_t>(c.errors));
    EXPECT_EQ(logged.warnings.size(), static_cast<size_t>(c.warnings));
    // A message may quote the file's path in full but not the offending key or value, so the limit
    // is the path's length plus 200 characters.
    for (const auto* lines : {&logged.errors, &logged.warnings})
      for (const std::string& line : *lines) EXPECT_LT(line.size(), path.size() + 200) << line;
    EXPECT_EQ(s.adFillRate, GameSettings{}.adFillRate);
  }
}

TEST(GameSettingsTest, DeepButHarmlessNestingIsRefusedWithItsPlace) {
  Logged logged;
  std::string path;
  // An object's '{' must be followed by a member name, so this text is not valid JSON either. The
  // expected message shows that the depth is reported ahead of that syntax error. The braces are
  // on the second line, hence ":2:".
  load("{\n \"colour\": " + std::string(100, '{') + std::string(100, '}') + "}", logged, path);
  ASSERT_EQ(logged.errors.size(), 1u);
  EXPECT_EQ(logged.errors[0].rfind(path + ":2:", 0), 0u) << logged.errors[0];
  EXPECT_NE(logged.errors[0].find("deeper than"), std::string::npos) << logged.errors[0];
}

// One value lies below its minimum and the other above its maximum, and each gives its own
// warning. Clamping has a limit: the table above expects an error, not a warning, for a retry
// limit of 99999999999.
TEST(GameSettingsTest, BannerRetriesAreClampedWithAWarning) {
  Logged logged;
  std::string path;
  GameSettings s =
      load(R"({"bannerRetryBaseSeconds": 0, "bannerRetryLimit": 1000000})", logged, path);
  EXPECT_TRUE(logged.errors.empty());
  ASSERT_EQ(logged.warnings.size(), 2u);
  EXPECT_NE(logged.warnings[0].find("bannerRetry"), std::string::npos) << logged.warnings[0];
  EXPECT_EQ(s.bannerRetryBaseSeconds, GameSettings::kMinBannerRetryBaseSeconds);
  EXPECT_EQ(s.bannerRetryLimit, GameSettings::kMaxBannerRetryLimit);

  // Values at the bounds stay as they are, silently.
  Logged quiet;
  // Uses a new Logged because the first one already holds two warnings.
  s = load(R"({"bannerRetryBaseSeconds": 1, "bannerRetryLimit": 20})", quiet, path);
  EXPECT_TRUE(quiet.errors.empty() && quiet.warnings.empty());
  EXPECT_EQ(s.bannerRetryBaseSeconds, 1.0f);
  EXPECT_EQ(s.bannerRetryLimit, 20);
}

// load() always writes a regular file, so this test calls LoadSettings() itself with the
// directory's own path. The message has to name the real cause and not blame the syntax.
TEST(GameSettingsTest, AFolderWhereTheFileShouldBeIsNamedAsOne) {
  test::TempDir dir;
  test::LogCapture log;
  GameSettings s = LoadSettings(dir.path().string());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("is a folder"), std::string::npos) << log.errors[0];
  EXPECT_EQ(log.errors[0].find("syntax error"), std::string::npos) << log.errors[0];
  EXPECT_EQ(s.appId, GameSettings{}.appId);
}

TEST(GameSettingsTest, MissingFileGivesDefaultsQuietly) {
  test::LogCapture log;
  GameSettings s = LoadSettings("/nonexistent/kerbside/settings.json");
  EXPECT_EQ(log.Errors() + log.Warnings(), 0);
  EXPECT_EQ(s.storeHost, GameSettings{}.storeHost);
  // The default id has the same length that the loader demands of an id in the file.
  EXPECT_EQ(s.testDeviceId.size(), 32u);
}

// XDG_CONFIG_HOME comes first and is used as it is. Without it the path is built from HOME, with
// ".config" added in between.
TEST(GameSettingsTest, DefaultPathFollowsXdg) {
  test::ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg"), home("HOME");
  EXPECT_EQ(DefaultSettingsPath(), "/cfg/kerbside/settings.json");
  xdg.Clear();
  home.Set("/home/me");
  EXPECT_EQ(DefaultSettingsPath(), "/home/me/.config/kerbside/settings.json");
}

}  // namespace
}  // namespace kb
