/*
 * Carries each advert from load request to closing, with Update answering due loads, advancing
 * what is on screen and then raising queued events. A load waits in pending_ with its fill already
 * decided while the worker composes its creative; an advert on screen is an entry in shown_. Close
 * only marks an entry and queues its event, so the erasing and the handlers come later, in Update.
 * Numbers from seq_ serve both as load order and as ids of shown adverts.
 */
#include "platform/packages/ads/ad_service.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/config/game_settings.h"
#include "platform/packages/ads/banner_ad.h"
#include "platform/packages/ads/video_ad.h"
#include "platform/render/renderer.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"

namespace kb {
namespace {

constexpr int kUiLayer = 5;

// NaN and infinity also become 0, so a bad setting means no delay rather than a time that is never
// reached.
float NonNegative(float v) {
  return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// One slot for the whole process: with two engines it holds the one cached last, so Find compares
// the engine before using it.
Ref<AdService>& Cached() {
  static Ref<AdService> cached;
  return cached;
}

}  // namespace

AdService* AdService::Find(Engine& engine) {
  Ref<AdService>& cached = Cached();
  if (AdService* s = cached.get(); s && &s->engine() == &engine) return s;
  AdService* s = engine.FindObjectOfType<AdService>(true);
  if (s) cached = Ref<AdService>(s);
  return s;
}

AdService& AdService::For(Engine& engine) {
  if (AdService* s = Find(engine)) return *s;
  GameObject& go = engine.CreateObject("Adverts");
  go.setLayer(kUiLayer);
  go.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  engine.DontDestroyOnLoad(go);
  AdService& s = go.AddComponent<AdService>();
  Cached() = Ref<AdService>(s);
  return s;
}

// Takes one draw from the engine's generator; fills and creative seeds then come from random_, so
// later loads do not shift the engine's sequence.
void AdService::Awake() {
  random_.InitState(engine().random().NextU64());
}

void AdService::OnDestroy() {
  worker_.Stop();
  pending_.clear();
  shown_.clear();
  events_.clear();
  video_.reset();
}

const GameSettings& AdService::settings() const {
  static const GameSettings defaults;
  const GameSettings* s = engine().services().settings;
  return s ? *s : defaults;
}

bool AdService::headless() const {
  const Renderer* r = engine().services().renderer;
  return !r || std::string_view(r->backendName()) == "headless";
}

double AdService::now() const {
  return engine().time().unscaledTime();
}

// A closing entry stays in shown_ until Update erases it, so it is left out.
size_t AdService::shownCount() const {
  return std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.closing; });
}

// ------------------------------------------------------------------------------- loads

void AdService::BeginLoad(AdUnit& unit) {
  const GameSettings& cfg = settings();
  const int k = static_cast<int>(unit.kind());
  ++stats_.requests[k];
  PendingLoad load{++seq_,
                   now() + NonNegative(cfg.adLatencySeconds),
                   unit.weak_from_this(),
                   unit.generation_,
                   false,
                   0,
                   {}};
  // An empty id still goes through pending_, so its failure arrives after the usual latency and
  // not from inside LoadAd.
  if (unit.adUnitId().empty()) {
    log::ErrorOnce(std::string("ads.emptyUnit.") + AdKindName(unit.kind()),
                   std::string("Adverts: the ") + AdKindName(unit.kind()) +
                       " has no advert unit id; set it in the settings file");
    load.failure = "Invalid request: the advert unit id is empty";
  } else {
    // Drawn now, in request order, so the same seed fills the same loads.
    const float rate = std::isfinite(cfg.adFillRate) ? cfg.adFillRate : 0.0f;
    // Only rates between 0 and 1 use up a draw: at 0.25, a draw of 0.1 fills and one of 0.6 does
    // not.
    load.fill = rate >= 1.0f || (rate > 0.0f && random_.value() < rate);
    if (load.fill) {
      const uint64_t seed = random_.NextU64();
      const AdKind kind = unit.kind();
      // The job captures plain values only, so the worker thread touches neither the unit nor
      // random_.
      load.ticket = worker_.Submit([kind, seed] { return AdCreative::Compose(kind, seed); });
    } else {
      load.failure = kNoFillMessage;
    }
  }
  pending_.push_back(std::move(load));
}

// Finds only loads still in pending_; one that DeliverLoads has already moved out is stopped by
// the generation check there.
void AdService::CancelLoad(AdUnit& unit) {
  std::erase_if(pending_, [&](const PendingLoad& p) {
    auto u = p.unit.lock();
    if (u.get() != &unit) return false;
    if (p.ticket) worker_.Cancel(p.ticket);
    return true;
  });
}

void AdService::DeliverLoads() {
  // The slack answers a load in this frame when rounding leaves the clock just short of its due
  // time.
  const double t = now() + 1e-6;
  std::vector<PendingLoad> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= t) {
      // Due loads are moved out first because a handler may call LoadAd, which changes pending_.
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& p : due) {
    std::shared_ptr<AdUnit> unit = p.unit.lock();
    // A handler run earlier in this loop may have destroyed this unit or started a new load on it,
    // which makes this answer stale.
    if (!unit || unit->destroyed_ || unit->generation_ != p.generation) {
      if (p.ticket) worker_.Cancel(p.ticket);
      continue;
    }
    std::optional<AdCreative> creative;
    std::string failure = p.failure;
    if (p.fill) {
      // This blocks the main thread if the worker is still composing.
      creative = worker_.Take(p.ticket);
      if (!creative) failure = "Internal error: the advert could not be composed";
    }
    const int k = static_cast<int>(unit->kind());
    ++(creative ? stats_.filled : stats_.failed)[k];
    engine().Guard(this, "advert load", [&] { unit->LoadFinished(std::move(creative), failure); });
  }
}

// ------------------------------------------------------------------------------ screen

void AdService::ShowBanner(BannerAd& banner) {
  // Showing again replaces the old strip, so a banner has at most one entry.
  RemoveShown(banner);
  const AdCreative* c = banner.creative();
  if (!c) return;
  std::weak_ptr<AdUnit> weak = banner.weak_from_this();
  AdOverlay overlay =
      AdOverlay::Banner(engine(), transform(), *c, banner.position(), banner.size(), [this, weak] {
        if (auto u = weak.lock()) {
          ++stats_.closed[static_cast<int>(AdKind::Banner)];
          // A tap queues both events in a row while the strip stays up.
          Queue(*u, Ev::Opening);
          Queue(*u, Ev::Closed);
        }
      });
  overlay.SetVisible(!banner.IsHidden());
  // Under any full-screen advert already up: a banner that comes in while a video plays
  // stays beneath it rather than over its top.
  if (GameObject* root = overlay.root()) root->transform().SetSiblingIndex(0);
  shown_.push_back({++seq_, std::move(weak), nullptr, std::move(overlay), now(), -1, 0});
  ++stats_.shown[static_cast<int>(AdKind::Banner)];
}

void AdService::SetBannerVisible(const AdUnit& banner, bool visible) {
  for (auto& s : shown_)
    if (s.unit.lock().get() == &banner) s.overlay.SetVisible(visible);
}

// Erases at once, with no closed event or count, unlike Close.
void AdService::RemoveShown(const AdUnit& unit) {
  std::erase_if(shown_, [&](Shown& s) {
    if (s.unit.lock().get() != &unit) return false;
    s.overlay.Remove();
    return true;
  });
}

bool AdService::ShowFullScreen(AdUnit& unit) {
  const AdCreative* c = unit.creative();
  if (!c) return false;
  // Fixed before the overlay exists because its close callback captures it; an id also stays valid
  // when shown_ moves its entries.
  const uint64_t id = ++seq_;
  // A video runs for the length the settings give, and may be skipped after their delay.
  AdCreative shown = *c;
  if (unit.kind() == AdKind::Video) shown.videoSeconds = std::max(settings().videoAdSeconds, 0.0f);
  AdOverlay overlay = AdOverlay::FullScreen(
      engine(), transform(), unit.kind(), shown, [this, id] { Close(id); },
      NonNegative(settings().videoSkipSeconds));
  const double t = now();
  double closesAt = -1;
  const float length = unit.kind() == AdKind::Video ? shown.videoSeconds : 0.0f;
  if (unit.kind() == AdKind::Video) closesAt = t + length;
  if (headless()) {
    // The earlier time wins: a 30 second video with a 2 second delay closes at t + 2, while an
    // interstitial, still at -1, just takes the delay.
    const double after = t + NonNegative(settings().headlessAdCloseSeconds);
    closesAt = closesAt < 0 ? after : std::min(closesAt, after);
  }
  std::shared_ptr<AdUnit> keep = unit.shared_from_this();
  // The second pointer is the strong one: it keeps the advert alive until its entry goes and marks
  // the entry as full-screen.
  shown_.push_back({id, keep, keep, std::move(overlay), t, closesAt, length});
  ++stats_.shown[static_cast<int>(unit.kind())];
  Queue(unit, Ev::Opening);
  return true;
}

void AdService::Close(uint64_t shownId) {
  for (auto& s : shown_) {
    // Skipping closing entries gives one event and one count when a button press and the timer
    // meet in the same frame.
    if (s.id != shownId || s.closing) continue;
    s.closing = true;
    s.overlay.Remove();
    if (s.keep) {
      s.keep->showing_ = false;
      ++stats_.closed[static_cast<int>(s.keep->kind())];
      // The event holds the unit itself, since Update erases the entry before delivering events.
      Queue(*s.keep, Ev::Closed, s.keep);
    }
  }
}

void AdService::CloseFullScreen() {
  std::vector<uint64_t> ids;
  for (auto& s : shown_)
    if (s.keep && !s.closing) ids.push_back(s.id);
  for (uint64_t id : ids) Close(id);
}

bool AdService::TakeBackKey() {
  const double t = now();
  const double skipAfter = NonNegative(settings().videoSkipSeconds);
  bool taken = false;
  std::vector<uint64_t> ids;
  for (auto& s : shown_) {
    if (!s.keep || s.closing) continue;
    // Set even when nothing closes: with a 5 second skip delay, a press at 3 seconds is swallowed
    // and the video plays on.
    taken = true;
    if (s.length <= 0 || t - s.shownAt + 1e-6 >= skipAfter) ids.push_back(s.id);
  }
  for (uint64_t id : ids) Close(id);
  return taken;
}

bool AdService::BackKeyTaken(Engine& engine) {
  // Find, not For, so asking about the key never creates the services.
  AdService* service = Find(engine);
  return service && service->TakeBackKey();
}

// ------------------------------------------------------------------------------ events

void AdService::Queue(AdUnit& unit, Ev type, std::shared_ptr<AdUnit> keep) {
  events_.push_back({unit.weak_from_this(), std::move(keep), type});
}

void AdService::DeliverEvents() {
  std::vector<Event> now;
  // Handlers may queue more events; those land in the emptied events_ and wait for the next
  // delivery.
  now.swap(events_);
  for (auto& e : now) {
    std::shared_ptr<AdUnit> unit = e.keep ? e.keep : e.unit.lock();
    if (!unit || (unit->destroyed_ && !e.keep)) continue;
    engine().Guard(this, "advert event", [&] {
      if (e.type == Ev::Opening)
        unit->OnAdOpening.Raise(*unit, {});
      else
        unit->OnAdClosed.Raise(*unit, {});
    });
    // Runs after the handlers, so a load one of them started is seen and left alone.
    if (e.type == Ev::Closed && unit == video_) LoadVideoIfIdle();
  }
}

void AdService::Update() {
  // Loads come first, so an advert shown by a load handler gets its progress this frame.
  DeliverLoads();
  const double t = now();
  std::vector<uint64_t> due;
  for (auto& s : shown_) {
    if (s.closing) continue;
    std::shared_ptr<AdUnit> unit = s.unit.lock();
    if (!s.keep && (!unit || unit->destroyed_)) {
      // A banner the game let go of leaves the screen.
      s.overlay.Remove();
      s.closing = true;
      continue;
    }
    if (s.length > 0) s.overlay.ShowProgress(static_cast<float>(t - s.shownAt), s.length);
    if (s.closesAt >= 0 && t + 1e-6 >= s.closesAt) due.push_back(s.id);
  }
  // Ids are closed after the walk, then erased, then announced, so closings found here raise their
  // events in the same Update.
  for (uint64_t id : due) Close(id);
  std::erase_if(shown_, [](const Shown& s) { return s.closing; });
  DeliverEvents();
}

// ------------------------------------------------------------------------------- video

void AdService::StartVideo(const std::string& gameId) {
  // Later calls are ignored, even with a different id.
  if (videoStarted_) return;
  videoStarted_ = true;
  videoGameId_ = gameId;
  video_ = std::make_shared<VideoAd>(*this, gameId);
  video_->LoadAd(AdRequest{});
}

void AdService::LoadVideoIfIdle() {
  // Loading again while a request runs would drop it and restart its latency; after a failed load
  // none of these hold, so a new one starts.
  if (!video_ || video_->IsLoaded() || video_->IsLoading() || video_->IsShowing()) return;
  video_->LoadAd(AdRequest{});
}

}  // namespace kb
