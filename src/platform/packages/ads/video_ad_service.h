#pragma once
// The video advert service: started once per run with the game's identifier, it keeps a
// video of its default placement loaded and shows it over the whole screen on request.
//
//   if (!kb::VideoAdService::IsInitialized(engine)) kb::VideoAdService::Initialize(engine, id);
//   if (kb::VideoAdService::IsReady(engine)) kb::VideoAdService::Show(engine);

#include <string>

namespace kb {

class Engine;

class VideoAdService {
 public:
  /// Starts the service and the first load. A second call does nothing.
  static void Initialize(Engine& engine, const std::string& gameId);
  static bool IsInitialized(Engine& engine);
  /// The game identifier the service was started with ("" before).
  static std::string GameId(Engine& engine);
  /// A video of the default placement is loaded. Asking while none is loaded, loading or
  /// on screen starts a new load (the answer comes after the latency).
  static bool IsReady(Engine& engine);
  /// Shows the loaded video; false (nothing shown) when none is ready. When it closes the
  /// next one starts loading.
  static bool Show(Engine& engine);
  /// A video is on screen now.
  static bool IsShowing(Engine& engine);
};

}  // namespace kb
