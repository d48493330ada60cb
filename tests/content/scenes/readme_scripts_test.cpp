// Every input script the README shows (its ```script blocks) runs as written on the real
// game, headless, from the scene it first waits for: every line carried out, exit status 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/scenes.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/input/input_script.h"
#include "support/temp_dir.h"

namespace kb::test {
namespace {

struct Block {
  int line = 0;  // of the opening fence in README.md
  std::string text;
};

std::vector<Block> ScriptBlocks(const std::string& readme) {
  std::vector<Block> blocks;
  std::istringstream in(readme);
  std::string line;
  int number = 0;
  Block* open = nullptr;
  while (std::getline(in, line)) {
    ++number;
    if (open) {
      if (line.rfind("```", 0) == 0)
        open = nullptr;
      else
        open->text += line + "\n";
    } else if (line == "```script") {
      blocks.push_back({number, ""});
      open = &blocks.back();
    }
  }
  return blocks;
}

TEST(ReadmeScripts, EveryScriptRunsToTheEndWithStatus0) {
  std::ifstream in(std::string(KB_TEST_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::stringstream readme;
  readme << in.rdbuf();
  const std::vector<Block> blocks = ScriptBlocks(readme.str());
  ASSERT_FALSE(blocks.empty()) << "the README shows no ```script block";

  content::Assets assets;
  kb::test::TempDir dir;
  for (const Block& block : blocks) {
    SCOPED_TRACE("README.md:" + std::to_string(block.line));
    std::string error;
    auto script = InputScript::Parse(block.text, "README.md", error);
    ASSERT_TRUE(script) << error;
    AppOptions o;
    o.backend = "headless";
    o.memoryPrefs = true;
    o.settingsPath = dir.file("settings.json");  // none: the built-in settings
    o.quiet = true;
    o.seed = 3;
    o.seconds = 300;  // a bound only: every script quits or ends long before
    o.inputText = block.text;
    o.scene = "Splash";
    for (const auto& l : script->lines())
      if (l.command == InputScript::Command::WaitScene) {
        o.scene = l.arg;
        break;
      }
    Application app(o);
    ASSERT_TRUE(app.Start([&](Engine& e) { content::RegisterScenes(e, assets); }));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.summary().errors, 0);
  }
}

}  // namespace
}  // namespace kb::test
