/*
 * Checks that InputScript::Parse() turns a text of timed commands into a list of lines, or refuses
 * it with one message naming the file and line. The first test reads a whole script and looks at
 * command, argument, numbers, time and line number. The second runs through faulty scripts, then
 * through the one case where time may go back.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <string>

namespace kb {
namespace {

using C = InputScript::Command;

TEST(InputScriptTest, ReadsEveryCommand) {
  // The second wait-scene has time 0 after a click at 0.5 and is still accepted.
  const std::string text =
      "# start in the menu\n"
      "\n"
      "0 wait-scene MainMenu\n"
      "0.5 click Canvas/MainMenu/Play Button   # a name with a space\n"
      "0 wait-scene Gameplay\n"
      "1 key-down W\n"
      "1 axis Mouse X -0.25\n"
      "2.5 key-tap Space\n"
      "3 click-at 640 360\n"
      "3 key-up W\n"
      "4 screenshot shots/drive#1.png\n"
      "5 quit\n";
  std::string error;
  auto s = InputScript::Parse(text, "run.txt", error);
  ASSERT_TRUE(s) << error;
  const auto& l = s->lines();
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0].command, C::WaitScene);
  EXPECT_EQ(l[0].arg, "MainMenu");
  EXPECT_EQ(l[0].lineNumber, 3);
  EXPECT_EQ(l[1].command, C::Click);
  EXPECT_EQ(l[1].arg, "Canvas/MainMenu/Play Button");
  EXPECT_EQ(l[1].time, 0.5);
  EXPECT_EQ(l[4].command, C::Axis);
  // An axis name may contain a space, so the last word is the value and everything before it the
  // name.
  EXPECT_EQ(l[4].arg, "Mouse X");
  EXPECT_EQ(l[4].x, -0.25f);
  EXPECT_EQ(l[5].command, C::KeyTap);
  EXPECT_EQ(l[6].command, C::ClickAt);
  EXPECT_EQ(l[6].x, 640.0f);
  EXPECT_EQ(l[6].y, 360.0f);
  EXPECT_EQ(l[8].arg, "shots/drive#1.png");  // '#' inside a word is no comment
  EXPECT_EQ(l[9].command, C::Quit);
  EXPECT_EQ(l[9].lineNumber, 12);
}

TEST(InputScriptTest, BadLinesNameTheirFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Most number parsers accept "nan", so it has a row of its own.
  const Case cases[] = {
      {"0 key-down W\nsoon key-up W\n", "s.txt:2: \"soon\" is not a time"},
      {"-1 quit\n", "s.txt:1: \"-1\" is not a time"},
      {"1\n", "s.txt:1: a command must follow the time"},
      {"# fine\n1 jump\n", "s.txt:2: unknown command \"jump\""},
      {"1 key-down Escape\n2 key-down Esc\n", "s.txt:2: unknown key \"Esc\""},
      {"1 key-down\n", "s.txt:1: key-down needs a key name"},
      {"1 key-up W S\n", "s.txt:1: key-up takes one key name"},
      {"1 axis Horizontal\n", "s.txt:1: axis needs a name and a value"},
      {"1 axis Sideways 1\n", "s.txt:1: unknown axis \"Sideways\""},
      {"1 axis Vertical full\n", "s.txt:1: axis value \"full\" is not a number"},
      {"1 axis Vertical nan\n", "s.txt:1: axis value \"nan\" is not a number"},
      {"1 click\n", "s.txt:1: click needs a UI object path"},
      {"1 click-at 10\n", "s.txt:1: click-at takes two numbers"},
      {"1 click-at 10 x\n", "s.txt:1: click-at position \"10 x\" is not two numbers"},
      {"1 wait-scene\n", "s.txt:1: wait-scene needs a scene name"},
      {"1 screenshot   # no file\n", "s.txt:1: screenshot needs a file name"},
      {"1 quit now\n", "s.txt:1: quit takes nothing after it"},
      {"2 key-down W\n1 key-up W\n", "s.txt:2: time 1 is earlier than the line before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error));
    // Only the beginning is compared, so a message may go on after the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // After a wait-scene the clock starts again, so smaller times are fine.
  std::string error;
  EXPECT_TRUE(InputScript::Parse("5 wait-scene Gameplay\n1 quit\n", "s.txt", error)) << error;
}

}  // namespace
}  // namespace kb
