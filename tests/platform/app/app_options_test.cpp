// The command line: good options are read, bad ones end the run with status 2.
#include "platform/app/app_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/app/run_report.h"
#include "support/log_capture.h"

namespace kb {
namespace {

// Feeds command lines to ParseOptions and run figures to the report writer, and checks what comes
// out. Parse puts the program name in front before it takes any pointers, because the insertion
// can move the strings; the pointers then stay valid for the call. ParseOptions fills the
// AppOptions and returns whether to run and, if not, the exit status. The report tests fill a
// RunReport, turn it into JSON text and parse that again, so they judge the written text and not
// the struct.
ParseOutcome Parse(std::vector<std::string> args, AppOptions& o) {
  args.insert(args.begin(), "kerbside");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(AppOptions, ReadsTheRunsSettings) {
  AppOptions o;
  auto r = Parse({"--backend", "headless", "--scene", "Gameplay", "--frames", "30", "--seed", "7",
                  "--prefs", "/tmp/p.sqlite3", "--report", "r.json", "--screenshot", "2.5:a.png",
                  "--screenshot", "4:b.png"},
                 o);
  ASSERT_TRUE(r.run);
  EXPECT_EQ(o.scene, "Gameplay");
  EXPECT_EQ(o.frames.value_or(0), 30);
  // An option that was not given stays empty, which keeps it apart from one given as zero.
  EXPECT_FALSE(o.seconds.has_value());
  EXPECT_EQ(o.seed.value_or(0), 7u);
  EXPECT_EQ(o.prefsPath, "/tmp/p.sqlite3");
  ASSERT_EQ(o.screenshots.size(), 2u);
  // The argument splits at the colon into a time and a file name, and repeated options add up in
  // the order given.
  EXPECT_DOUBLE_EQ(o.screenshots[0].time, 2.5);
  EXPECT_EQ(o.screenshots[1].file, "b.png");
}

TEST(AppOptions, BadOptionsExitWithStatusTwo) {
  // Each row is refused for its own reason. A time and a frame count are fine alone but cannot
  // both set the run's length; "soon.png" lacks its time; "=2" has no key; "0.5x" starts as a
  // number but has text left over.
  const std::vector<std::vector<std::string>> bad = {
      {"--backend", "vulkan"},
      {"--frames", "ten"},
      {"--seconds", "-1"},
      {"--seconds", "1", "--frames", "2"},
      {"--input", "/no/such/script.txt"},
      {"--screenshot", "soon.png"},
      {"--screenshot", "-1:x.png"},
      {"--frame-time", "0"},
      {"--pref", "QualityLevel"},
      {"--pref", "QualityLevel=high"},
      {"--pref", "=2"},
      {"--pref", "Volume=0.5x"},
      {"--stats-from", "-2"},
      {"--no-such-option"},
  };
  for (auto& args : bad) {
    AppOptions o;
    auto r = Parse(args, o);
    EXPECT_FALSE(r.run) << args[0];
    EXPECT_EQ(r.exitCode, 2) << args[0];
  }
}

// The usage line printed under a bad option's error names every option --help lists.
TEST(AppOptions, TheUsageLineNamesEveryOption) {
  AppOptions help;
  ::testing::internal::CaptureStdout();
  Parse({"--help"}, help);
  const std::string listed = ::testing::internal::GetCapturedStdout();
  AppOptions bad;
  ::testing::internal::CaptureStderr();
  Parse({"--no-such-option"}, bad);
  const std::string usage = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(usage.find("usage: kerbside"), std::string::npos) << usage;
  const auto nameChar = [](char c) {
    // The cast is needed because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  };
  // Whether `text` holds `option` as a whole word.
  const auto names = [&](const std::string& text, const std::string& option) {
    // Only the character after a match is checked. "--pref" found inside "--prefs" is followed by
    // a name character, so the search moves on to look for the option on its own.
    for (size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1))
      if (at + option.size() == text.size() || !nameChar(text[at + option.size()])) return true;
    return false;
  };
  size_t at = 0, options = 0;
  while ((at = listed.find("--", at)) != std::string::npos) {
    size_t end = at + 2;
    while (end < listed.size() && nameChar(listed[end])) ++end;
    const std::string option = listed.substr(at, end - at);
    // A bare "--" in the help text is not an option name.
    if (option.size() > 2) {
      ++options;
      EXPECT_TRUE(names(usage, option)) << option << " missing from " << usage;
    }
    // Continues behind the name just read. The end is at least two characters further on, so the
    // loop always advances.
    at = end;
  }
  // Guards against a scan that finds nothing and so passes without checking anything. It counts
  // mentions, so an option named twice in the help counts twice.
  EXPECT_GT(options, 20u) << listed;
}

TEST(AppOptions, StoredSettingsFromTheCommandLine) {
  AppOptions o;
  ASSERT_TRUE(Parse({"--pref", "QualityLevel=4", "--pref", "Volume=0.5", "--pref", "Coins=-3",
                     "--stats-from", "2.5"},
                    o)
                  .run);
  ASSERT_EQ(o.prefs.size(), 3u);
  EXPECT_EQ(o.prefs[0].key, "QualityLevel");
  // The form of the value decides its type: "4" and "-3" are stored as integers, "0.5" as a float.
  EXPECT_FALSE(o.prefs[0].isFloat);
  EXPECT_EQ(o.prefs[0].intValue, 4);
  EXPECT_TRUE(o.prefs[1].isFloat);
  EXPECT_FLOAT_EQ(o.prefs[1].floatValue, 0.5f);
  EXPECT_EQ(o.prefs[2].intValue, -3);
  EXPECT_DOUBLE_EQ(o.statsFrom, 2.5);
}

TEST(AppOptions, HelpAndVersionPrintAndExitWithZero) {
  for (const char* flag : {"--help", "--version"}) {
    AppOptions o;
    ::testing::internal::CaptureStdout();
    auto r = Parse({flag}, o);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(r.run) << flag;
    // Help also means no run, so the exit status is what tells it apart from a bad option.
    EXPECT_EQ(r.exitCode, 0) << flag;
    EXPECT_NE(out.find("kerbside"), std::string::npos) << flag;
  }
  AppOptions o;
  ::testing::internal::CaptureStdout();
  Parse({"--version"}, o);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            std::string("kerbside ") + KB_TEST_VERSION + "\n");
}

TEST(RunReport, HasEveryFieldWithShortestFloats) {
  RunReport r;
  r.scene = "MainMenu";
  r.frames = 240;
  // The closest float to this double is exactly 4, as floats just above 4 are about 4.8e-7 apart.
  // Written as a float it becomes "4.0"; written as a double it would keep all its digits.
  r.gameTime = 4.000000208616257;
  r.timeScale = 0.2f;
  r.prefs = {{"TotalCoins", 500}, {"RedColor", 0.1f}};
  r.panels = {"LoadingCanvas/LoadingScreen"};
  r.errors = 1;
  r.renderer = "gl";
  // Filled by position: frame count, then the frame time's median, p99 and max, then median and
  // max of draw calls and of triangles. Reordering the struct's fields would mix these up without
  // a compile error.
  r.frameFigures = {120, 9.125, 12.5, 20.25, 46, 50, 61000, 64000};
  auto j = nlohmann::json::parse(ReportJson(r));
  EXPECT_EQ(j["scene"], "MainMenu");
  EXPECT_EQ(j["frames"], 240);
  EXPECT_EQ(j["game_time"].dump(), "4.0");
  // 0.2f widened to double is 0.20000000298..., so comparing the dumped text catches a float
  // written with too many digits.
  EXPECT_EQ(j["time_scale"].dump(), "0.2");
  EXPECT_EQ(j["prefs"]["TotalCoins"], 500);
  EXPECT_EQ(j["prefs"]["RedColor"].dump(), "0.1");
  EXPECT_EQ(j["panels"][0], "LoadingCanvas/LoadingScreen");
  EXPECT_EQ(j["errors"], 1);
  EXPECT_TRUE(j["car"].is_null()) << "no car in the scene";

  r.car = CarReport{{12.5f, 0.13f, -40.2f}, 38.4f, {"engine", "rolling"}};
  j = nlohmann::json::parse(ReportJson(r));
  EXPECT_EQ(j["car"]["position"].dump(), "[12.5,0.13,-40.2]");
  EXPECT_EQ(j["car"]["speed_kmh"].dump(), "38.4");
  EXPECT_EQ(j["car"]["sounds"], nlohmann::json::array({"engine", "rolling"}));
  EXPECT_EQ(j["renderer"], "gl");
  EXPECT_EQ(j["frame_ms"]["frames"], 120);
  EXPECT_DOUBLE_EQ(j["frame_ms"]["median"].get<double>(), 9.125);
  EXPECT_DOUBLE_EQ(j["frame_ms"]["p99"].get<double>(), 12.5);
  EXPECT_DOUBLE_EQ(j["frame_ms"]["max"].get<double>(), 20.25);
  EXPECT_EQ(j["draw_calls"]["median"], 46);
  EXPECT_EQ(j["draw_calls"]["max"], 50);
  EXPECT_EQ(j["triangles"]["median"], 61000);
  EXPECT_EQ(j["triangles"]["max"], 64000);

  // The four counts are scene, shadow, sky and ui, in that order.
  r.frameFigures.busiestDraws = {38, 2, 1, 9};
  j = nlohmann::json::parse(ReportJson(r));
  EXPECT_EQ(j["draw_calls"]["busiest_frame"],
            nlohmann::json({{"scene", 38}, {"shadow", 2}, {"sky", 1}, {"ui", 9}}));
}

TEST(RunReport, AReportThatCannotBeWrittenWholeIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  RunReport r;
  r.scene = "Gameplay";
  test::LogCapture capture;
  // On Linux this device opens normally and fails writes with "no space left". A report this short
  // can sit in a buffer until it is flushed, so a check of the open alone would miss the failure.
  EXPECT_FALSE(WriteReportFile("/dev/full", r)) << "a full disk";
  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find("/dev/full"), std::string::npos);
}

}  // namespace
}  // namespace kb
