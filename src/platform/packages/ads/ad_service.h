#pragma once
// The advert services of one engine: the banner/interstitial service and the video service
// share it. It lives on the "Adverts" canvas (drawn above every scene's UI and the loading
// screen, kept across scene loads), made the first time an advert is created.
//
// A load is answered after adLatencySeconds of unscaled time; whether it is filled is drawn
// from the service's own generator at the moment of the request (adFillRate), so a run with
// the same seed fills the same loads. The advert itself is composed on a worker thread; the
// answer and every other event is delivered from this behaviour's Update on the main thread.
// In runs without a window (no renderer, or a headless one) a full-screen advert closes
// itself after headlessAdCloseSeconds, so scripted runs go on. Nothing leaves the machine.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/packages/ads/ad_overlay.h"
#include "platform/packages/ads/ad_unit.h"
#include "platform/packages/ads/ad_worker.h"
#include "platform/runtime/random.h"
#include "platform/scene/behaviour.h"

namespace kb {

struct GameSettings;
class VideoAd;
class BannerAd;

/// Counts of what the services were asked and did since they started.
struct AdStats {
  int requests[3] = {0, 0, 0};  ///< loads asked for, by AdKind
  int filled[3] = {0, 0, 0};    ///< loads answered with an advert
  int failed[3] = {0, 0, 0};    ///< loads answered with a failure
  int shown[3] = {0, 0, 0};     ///< adverts that came on screen
  int closed[3] = {0, 0, 0};    ///< full-screen adverts closed (and banner taps)
  int Requests(AdKind k) const { return requests[static_cast<int>(k)]; }
  int Filled(AdKind k) const { return filled[static_cast<int>(k)]; }
  int Failed(AdKind k) const { return failed[static_cast<int>(k)]; }
  int Shown(AdKind k) const { return shown[static_cast<int>(k)]; }
  int Closed(AdKind k) const { return closed[static_cast<int>(k)]; }
};

class AdService : public Behaviour {
  KB_BEHAVIOUR(AdService)

 public:
  /// The advert canvas draws above everything else.
  static constexpr int kSortingOrder = 1000;
  /// The failure message of a load that found no advert to show.
  static constexpr const char* kNoFillMessage = "No fill: no advert was available";

  /// The services of `engine`, made (with their canvas) on first use.
  static AdService& For(Engine& engine);
  /// The services of `engine` if they exist already.
  static AdService* Find(Engine& engine);

  /// The settings file's advert tuning (built-in defaults when the run has none).
  const GameSettings& settings() const;
  /// True when no window shows the adverts (no renderer, or the headless one).
  bool headless() const;
  /// Reseeds the fill decisions.
  void SetSeed(uint64_t seed) { random_.InitState(seed); }
  const AdStats& stats() const { return stats_; }
  /// Loads asked for and not answered yet.
  size_t pendingLoads() const { return pending_.size(); }
  /// Adverts on screen now (banners and full-screen ones).
  size_t shownCount() const;
  /// Closes every full-screen advert on screen as its close button would.
  void CloseFullScreen();
  /// The back key, pressed while a full-screen advert has the screen, belongs to the advert
  /// (as on a phone, where the advert is a screen of its own): an interstitial closes, a
  /// video once its skip button works. Returns whether one had the screen; the game then
  /// leaves the key alone, so nothing opens or leaves underneath the advert.
  bool TakeBackKey();
  /// `TakeBackKey` of `engine`'s services; false when it has none.
  static bool BackKeyTaken(Engine& engine);
  /// The worker that composes adverts.
  const AdWorker& worker() const { return worker_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class AdUnit;
  friend class BannerAd;
  friend class VideoAdService;

  enum class Ev { Opening, Closed };
  struct PendingLoad {
    uint64_t seq;
    double due;
    std::weak_ptr<AdUnit> unit;
    uint64_t generation;
    bool fill;
    uint64_t ticket;
    std::string failure;
  };
  struct Shown {
    uint64_t id;
    std::weak_ptr<AdUnit> unit;
    std::shared_ptr<AdUnit> keep;  // full-screen: held until closed
    AdOverlay overlay;
    double shownAt;
    double closesAt;  // < 0: only the close button closes it
    float length;     // video seconds
    bool closing = false;
  };
  struct Event {
    std::weak_ptr<AdUnit> unit;
    std::shared_ptr<AdUnit> keep;
    Ev type;
  };

  double now() const;
  void BeginLoad(AdUnit& unit);
  void CancelLoad(AdUnit& unit);
  void ShowBanner(BannerAd& banner);
  void SetBannerVisible(const AdUnit& banner, bool visible);
  void RemoveShown(const AdUnit& unit);
  bool ShowFullScreen(AdUnit& unit);
  void Close(uint64_t shownId);
  void Queue(AdUnit& unit, Ev type, std::shared_ptr<AdUnit> keep = nullptr);
  void DeliverLoads();
  void DeliverEvents();
  void StartVideo(const std::string& gameId);
  void LoadVideoIfIdle();

  AdWorker worker_;
  Random random_;
  AdStats stats_;
  std::vector<PendingLoad> pending_;
  std::vector<Shown> shown_;
  std::vector<Event> events_;
  uint64_t seq_ = 0;

  // The video service.
  bool videoStarted_ = false;
  std::string videoGameId_;
  std::shared_ptr<VideoAd> video_;
};

}  // namespace kb
