/*
 * Checks that DataDocument turns JSON text into typed values, that a path leads to a line and
 * column in that text, and that bad text gives one short message with its place. The first two
 * tests share kText: one walks the values from root(), the other hands paths to Position(). The
 * last test passes each bad text to Parse() and examines the message left in the error string.
 */
#include "platform/config/data_document.h"

#include <gtest/gtest.h>

#include <string>

namespace kb::config {
namespace {

const char* kText = R"({
  "name": "One",
  "timed": true,
  "limit": 3600,
  "chain": [
    {"at": [0, -150]},
    {"at": [0, -50]}
  ],
  "none": null
})";

TEST(DataDocument, ValuesReadAsTheirKindAndAsNothingElse) {
  std::string error;
  auto doc = DataDocument::Parse(kText, &error);
  ASSERT_TRUE(doc.has_value()) << error;
  DataValue root = doc->root();
  ASSERT_TRUE(root.IsObject());
  EXPECT_EQ(root.size(), 5u);
  EXPECT_EQ(root.Find("name")->Text(), "One");
  EXPECT_TRUE(root.Find("timed")->Flag());
  EXPECT_EQ(root.Find("limit")->Number(), 3600);
  EXPECT_TRUE(root.Find("none")->IsNull());
  EXPECT_FALSE(root.Find("missing").has_value());
  DataValue chain = *root.Find("chain");
  ASSERT_TRUE(chain.IsList());
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].Find("at")->operator[](1).Number(), -50);
  // A value asked for as another kind gives that kind's empty value.
  DataValue name = *root.Find("name");
  EXPECT_EQ(name.Number(), 0);
  EXPECT_FALSE(name.Flag());
  EXPECT_EQ(name.size(), 0u);
  EXPECT_FALSE(name.Find("x").has_value());
  EXPECT_EQ(root.Find("limit")->Text(), "");
}

TEST(DataDocument, PositionsNameWhereAValueStartsOrHowFarThePathLeads) {
  auto doc = DataDocument::Parse(kText, nullptr);
  ASSERT_TRUE(doc.has_value());
  struct Case {
    DataPath path;
    size_t line, column;
    const char* text;
  } cases[] = {
      {{}, 1, 1, ""},
      {{std::string("limit")}, 4, 12, "limit"},
      {{std::string("chain"), size_t{1}, std::string("at")}, 7, 12, "chain[1].at"},
      // Past the end of the list and to a key that is not there: the last value reached.
      {{std::string("chain"), size_t{5}}, 5, 12, "chain[5]"},
      {{std::string("nope"), std::string("deeper")}, 1, 1, "nope.deeper"},
  };
  for (const Case& c : cases) {
    TextPosition at = doc->Position(c.path);
    EXPECT_EQ(at.line, c.line) << c.text;
    EXPECT_EQ(at.column, c.column) << c.text;
    // PathText() spells the path as it was asked for, even where it leads nowhere: chain[5],
    // though the list has two items.
    EXPECT_EQ(DataDocument::PathText(c.path), c.text);
  }
}

TEST(DataDocument, TextThatIsNoDocumentIsOneMessageWithItsPlace) {
  // An object around kMaxDepth arrays makes 65 levels, one too many. The run of 100000 brackets is
  // refused at the 65th, hence column 65.
  struct Case {
    std::string text;
    const char* starts;
    const char* says;
  } cases[] = {
      {"{\"a\": 1,\n \"b\": }", "2:7: ", "unexpected '}'"},
      {"", "1:1: ", "unexpected end of input"},
      {"{\"a\": [1, 2e400]}", "1:11: ", "number overflow"},
      {"{\"a\": " + std::string(DataDocument::kMaxDepth, '[') +
           std::string(DataDocument::kMaxDepth, ']') + "}",
       "1:", "deeper than 64"},
      {std::string(100000, '['), "1:65: ", "deeper than 64"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DataDocument::Parse(c.text, &error).has_value()) << c.says;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_LE(error.size(), 140u) << error;
  }
  // Exactly the deepest nesting allowed still parses.
  std::string deepest =
      std::string(DataDocument::kMaxDepth, '[') + std::string(DataDocument::kMaxDepth, ']');
  EXPECT_TRUE(DataDocument::Parse(deepest, nullptr).has_value());
  // Brackets inside texts are no nesting, escaped quotes included.
  EXPECT_TRUE(DataDocument::Parse("[\"\\\"" + std::string(100, '[') + "\"]", nullptr).has_value());
}

}  // namespace
}  // namespace kb::config
