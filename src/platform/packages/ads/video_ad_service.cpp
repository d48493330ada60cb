/*
 * Forwards static calls to the engine's AdService, which holds the video state. Initialize goes
 * through For; the rest use Find and answer false or an empty string when it gives null.
 */
#include "platform/packages/ads/video_ad_service.h"

#include "platform/packages/ads/ad_service.h"
#include "platform/packages/ads/video_ad.h"

namespace kb {

void VideoAdService::Initialize(Engine& engine, const std::string& gameId) {
  AdService::For(engine).StartVideo(gameId);
}

bool VideoAdService::IsInitialized(Engine& engine) {
  AdService* s = AdService::Find(engine);
  return s && s->videoStarted_;
}

std::string VideoAdService::GameId(Engine& engine) {
  AdService* s = AdService::Find(engine);
  return s ? s->videoGameId_ : std::string();
}

bool VideoAdService::IsReady(Engine& engine) {
  AdService* s = AdService::Find(engine);
  if (!s || !s->video_) return false;
  if (s->video_->IsLoaded()) return true;
  // This call still answers false, so callers ask again until a later one finds the video loaded.
  s->LoadVideoIfIdle();
  return false;
}

bool VideoAdService::Show(Engine& engine) {
  AdService* s = AdService::Find(engine);
  return s && s->video_ && s->video_->Show();
}

bool VideoAdService::IsShowing(Engine& engine) {
  AdService* s = AdService::Find(engine);
  return s && s->video_ && s->video_->IsShowing();
}

}  // namespace kb
