// Kerbside: parses the command line, registers the game's scenes and runs the game.
#include "content/assets.h"
#include "content/scenes.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"

int main(int argc, char** argv) {
  kb::AppOptions options;
  kb::ParseOutcome parsed = kb::ParseOptions(argc, argv, options);
  if (!parsed.run) return parsed.exitCode;
  if (options.demo && !options.seconds && !options.frames) options.seconds = 8.0;
  kb::content::Assets assets;
  kb::Application app(options);
  if (!app.Start([&](kb::Engine& e) { kb::content::RegisterScenes(e, assets); })) return 2;
  return app.Run();
}
