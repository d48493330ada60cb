// The advert controllers: interstitial re-requests, banner requests and their bounded
// retry, the singletons across scene loads, and which events ask for a video.

#include "platform/packages/ads/ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/ads/ad_controllers.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/DisplayAds.h"
#include "game/ads/VideoAds.h"
#include "platform/config/game_settings.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "support/log_capture.h"

namespace kb::game {
namespace {

// An engine with a UI, in-memory stored settings and a settings file whose adverts answer
// at once and always fill unless a test says otherwise.
struct AdWorld {
  AdWorld() : ui(engine) {
    settings.adLatencySeconds = 0;
    settings.adFillRate = 1;
    settings.headlessAdCloseSeconds = 2;
    settings.bannerRetryLimit = 3;
    settings.bannerRetryBaseSeconds = 1;
    engine.services().settings = &settings;
    engine.services().prefs = prefs.get();
    engine.services().ui = &ui;
    engine.AddModule(&ui);
    engine.RegisterScene("Next", 1, [](SceneBuilder& b) {
      b.Step("nothing", [&e = b.engine()] { e.CreateObject("Ground"); });
    });
  }
  ~AdWorld() {
    engine.Shutdown();
    engine.RemoveModule(&ui);
  }
  DisplayAds& MakeDisplayAds(const std::string& name = "DisplayAds") {
    auto& d = engine.CreateObject(name).AddComponent<DisplayAds>();
    d.bannerAndroidID = "banner-unit";
    d.interstitialAndroidID = "interstitial-unit";
    return d;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  const AdStats& stats() { return AdService::For(engine).stats(); }
  int Strips() {
    int n = 0;
    for (GameObject* o : engine.AllObjects()) n += o->name() == "Banner" && o->activeInHierarchy();
    return n;
  }

  GameSettings settings;
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  Engine engine;
  UiSystem ui;
};

struct AdScene : ::testing::Test, AdWorld {};

// Six events in a row that each may re-request: five do, the sixth only logs.
TEST_F(AdScene, InterstitialHandlersReRequestFiveTimesThenOnlyLog) {
  struct Case {
    const char* name;
    float fillRate;
    const char* line;
  } cases[] = {{"load failures", 0, "Interstitial Failed to load: "},
               {"closes", 1, "Interstitial Closed event received."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld s;
    s.settings.adFillRate = c.fillRate;
    test::LogCapture log;
    DisplayAds& ads = s.MakeDisplayAds();
    s.Frames(1);  // Start: the first request
    for (int shown = 0; shown < 6 && c.fillRate > 0; ++shown) {
      s.Frames(1);
      ASSERT_TRUE(ads.IsInterstitialLoaded()) << shown;
      ads.interstitial->Show();
      s.Seconds(2.1f);                          // no window: it closes itself
      ads.CancelInvoke("PreloadInterstitial");  // leave only the handlers' re-requests
    }
    s.Seconds(3);
    EXPECT_EQ(log.CountStartingWith(c.line), 6);
    EXPECT_EQ(ads.x, 5);
    EXPECT_EQ(s.stats().Requests(AdKind::Interstitial), 6) << "the first and five re-requests";
  }
}

TEST_F(AdScene, AnInterstitialNotLoadedYetIsNotShownButRequestedAgain) {
  settings.adLatencySeconds = 0.5f;
  DisplayAds& ads = MakeDisplayAds();
  Frames(2);
  ads.ShowInterstitial();  // Garage pressed at once
  Frames(1);
  EXPECT_FALSE(engine.Find("Adverts/Interstitial"));
  EXPECT_EQ(stats().Requests(AdKind::Interstitial), 2);
  Seconds(0.6f);
  ASSERT_TRUE(ads.IsInterstitialLoaded());

  // Shown, then a second later the next one is preloaded; its close keeps that one.
  ads.ShowInterstitial();
  Frames(1);
  EXPECT_TRUE(engine.Find("Adverts/Interstitial"));
  Seconds(1.0f);
  EXPECT_EQ(stats().Requests(AdKind::Interstitial), 3);
  Seconds(1.1f);
  EXPECT_FALSE(engine.Find("Adverts/Interstitial"));
  EXPECT_EQ(ads.x, 0);
  EXPECT_EQ(stats().Requests(AdKind::Interstitial), 3);
  EXPECT_TRUE(ads.IsInterstitialLoaded()) << "the preloaded one is kept for the next show";
}

// What the log says of a failed load: the next interstitial failing while one is on screen
// is told apart from that one, and a close asks again only when nothing is on its way.
TEST_F(AdScene, AFailedLoadBesideAShownInterstitialIsLoggedAsTheNextOne) {
  // The handlers' five re-requests, and the preload when it came first; each but the first
  // (shown) request fails.
  struct Case {
    const char* name;
    float closeAfter;  // seconds on screen before the close button
    int requests;
    bool noted;  // the failures came while it was on screen
  } cases[] = {{"closed before the preload", 0.5f, 1 + 5, false},
               {"closed after the preload and its retries", 3.0f, 1 + 1 + 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld s;
    s.settings.adLatencySeconds = 0.2f;
    s.settings.headlessAdCloseSeconds = 100;
    DisplayAds& ads = s.MakeDisplayAds();
    s.Seconds(0.5f);
    ASSERT_TRUE(ads.IsInterstitialLoaded());
    s.settings.adFillRate = 0;  // no advert left to fill the next one
    test::LogCapture log;
    ads.ShowInterstitial();
    s.Seconds(c.closeAfter);
    AdService::For(s.engine).CloseFullScreen();
    s.Seconds(3);
    EXPECT_FALSE(s.engine.Find("Adverts/Interstitial"));
    EXPECT_EQ(s.stats().Requests(AdKind::Interstitial), c.requests);
    EXPECT_EQ(ads.x, 5);
    EXPECT_EQ(log.CountStartingWith("Interstitial Failed to load: "), c.requests - 1);
    EXPECT_EQ(log.Contains("(the next one; the interstitial on screen had loaded)"), c.noted);
  }
}

TEST_F(AdScene, RequestsCarryTheTestDeviceOnBannersOnlyAndNeverTheChildFlag) {
  DisplayAds& ads = MakeDisplayAds();
  Frames(1);
  ads.ShowBanner();
  ASSERT_TRUE(ads.bannerView && ads.interstitial);
  EXPECT_EQ(ads.bannerView->lastRequest().testDevices,
            std::vector<std::string>{settings.testDeviceId});
  EXPECT_TRUE(ads.interstitial->lastRequest().testDevices.empty());
  EXPECT_FALSE(ads.bannerView->lastRequest().tagForChildDirectedTreatment);
  EXPECT_FALSE(ads.interstitial->lastRequest().tagForChildDirectedTreatment);
  EXPECT_EQ(ads.bannerView->adUnitId(), "banner-unit");
  EXPECT_EQ(ads.interstitial->adUnitId(), "interstitial-unit");
}

TEST_F(AdScene, EachBannerRequestMakesANewBannerAndTheLastOneShows) {
  DisplayAds& ads = MakeDisplayAds();
  Frames(1);
  ads.RemoveBanner();      // none yet: nothing happens
  ads.ShowHiddenBanner();  // none yet: one at the top
  ASSERT_TRUE(ads.bannerView);
  EXPECT_EQ(ads.bannerView->position(), AdPosition::Top);
  std::weak_ptr<BannerAd> first = ads.bannerView;
  ads.ShowBanner();
  ads.ShowBanneronTopRight();
  Frames(2);
  EXPECT_EQ(stats().Requests(AdKind::Banner), 3);
  EXPECT_TRUE(first.expired()) << "replaced, not kept";
  EXPECT_EQ(ads.bannerView->position(), AdPosition::TopRight);
  EXPECT_EQ(Strips(), 1);

  ads.RemoveBanner();
  Frames(1);
  EXPECT_EQ(Strips(), 0);
  ASSERT_TRUE(ads.bannerView) << "the reference stays";
  ads.ShowHiddenBanner();  // a destroyed banner does not come back
  Frames(1);
  EXPECT_EQ(Strips(), 0);
  EXPECT_EQ(stats().Requests(AdKind::Banner), 3);
  ads.ShowBanneronBottomRight();
  Frames(1);
  EXPECT_EQ(Strips(), 1);
}

TEST_F(AdScene, AFailedBannerIsRetriedAtTheTopWithADoublingWaitAndABound) {
  settings.adFillRate = 0;
  test::LogCapture log;
  DisplayAds& ads = MakeDisplayAds();
  Frames(1);
  ads.ShowBanneronBottomRight();
  // Requests at 0 s, then retries 1 s, 2 s and 4 s after each failure: 0, 1, 3, 7.
  // Counted half a second after each whole second.
  std::vector<int> requestsAt;
  Seconds(0.5f);
  for (int second = 0; second <= 20; ++second) {
    requestsAt.push_back(stats().Requests(AdKind::Banner));
    Seconds(1);
  }
  EXPECT_EQ(requestsAt[0], 1);
  EXPECT_EQ(requestsAt[1], 2);
  EXPECT_EQ(requestsAt[2], 2);
  EXPECT_EQ(requestsAt[3], 3);
  EXPECT_EQ(requestsAt[6], 3);
  EXPECT_EQ(requestsAt[7], 4);
  EXPECT_EQ(requestsAt[20], 4) << "three retries and no more";
  EXPECT_EQ(ads.bannerView->position(), AdPosition::Top);
  EXPECT_EQ(
      log.CountStartingWith("Banner Failed to load: " + std::string(AdService::kNoFillMessage)), 4);

  // The next banner request from the game starts a fresh round.
  ads.ShowBanner();
  Seconds(1.1f);
  EXPECT_EQ(stats().Requests(AdKind::Banner), 6);
  // One that loads is on screen, and a tap on it is only logged.
  settings.adFillRate = 1;
  ads.ShowBanner();
  Frames(1);
  EXPECT_EQ(Strips(), 1);
  engine.CreateObject("EventSystem").AddComponent<EventSystem>();
  ASSERT_TRUE(ui.ClickPath("Adverts/Banner"));
  Frames(1);
  EXPECT_EQ(log.CountStartingWith("Banner Closed event received."), 1);
}

TEST_F(AdScene, SecondCopiesLeaveInstanceAloneAndOnlyDisplayAdsSurvives) {
  DisplayAds& first = MakeDisplayAds();
  AdsHandler& handler = engine.CreateObject("AdsHandler").AddComponent<AdsHandler>();
  Frames(1);
  ASSERT_EQ(DisplayAds::Instance.get(), &first);
  ASSERT_EQ(AdsHandler::Instance.get(), &handler);

  // The scene is loaded again: its copies come in.
  DisplayAds& second = MakeDisplayAds("DisplayAds (again)");
  AdsHandler& other = engine.CreateObject("AdsHandler (again)").AddComponent<AdsHandler>();
  Frames(1);
  EXPECT_EQ(DisplayAds::Instance.get(), &first);
  EXPECT_EQ(AdsHandler::Instance.get(), &handler);
  EXPECT_TRUE(second.interstitial) << "it still keeps an interstitial of its own";
  EXPECT_NE(second.interstitial, first.interstitial);
  EXPECT_EQ(stats().Requests(AdKind::Interstitial), 2);

  engine.LoadScene("Next");
  Frames(1);
  EXPECT_TRUE(engine.Find("DisplayAds"));
  EXPECT_TRUE(engine.Find("DisplayAds (again)"));
  EXPECT_TRUE(engine.Find("AdsHandler"));
  EXPECT_FALSE(engine.Find("AdsHandler (again)")) << "an ordinary object of its scene";
  EXPECT_EQ(AdsHandler::Instance.get(), &handler);
  (void)other;
}

TEST_F(AdScene, PauseAsksForAVideoOnlyInFreeDrive) {
  struct Case {
    int isFreeMode;  // -1: key missing
    bool video;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isFreeMode);
    AdWorld s;
    if (c.isFreeMode >= 0) s.prefs->SetInt("isFreeMode", c.isFreeMode);
    auto& go = s.engine.CreateObject("AdsHandler");
    AdsHandler& handler = go.AddComponent<AdsHandler>();
    go.AddComponent<VideoAds>().VideoAdId = "1000001";
    s.Frames(2);
    handler.ShowGamePauseAd();
    EXPECT_EQ(VideoAdService::IsShowing(s.engine), c.video);
  }
}

TEST_F(AdScene, EveryNamedEventShowsAReadyVideoAndSkipsWhenNoneIsReady) {
  auto& go = engine.CreateObject("AdsHandler");
  AdsHandler& handler = go.AddComponent<AdsHandler>();
  go.AddComponent<VideoAds>().VideoAdId = "1000001";
  handler.ShowStartButtonAd();  // before the service has started: nothing
  Frames(2);
  EXPECT_EQ(VideoAdService::GameId(engine), "1000001");
  void (AdsHandler::*asks[])() = {&AdsHandler::ShowStartButtonAd,  &AdsHandler::ShowGameCompleteAd,
                                  &AdsHandler::ShowGameFailAd,     &AdsHandler::ShowBackToHomeAd,
                                  &AdsHandler::ShowExitMainMenuAd, &AdsHandler::ShowExitGameplayAd};
  for (auto ask : asks) {
    ASSERT_TRUE(VideoAdService::IsReady(engine));
    (handler.*ask)();
    EXPECT_TRUE(VideoAdService::IsShowing(engine));
    (handler.*ask)();  // the one on screen is not ready again
    Seconds(2.1f);
    EXPECT_FALSE(VideoAdService::IsShowing(engine));
    Frames(1);
  }
  EXPECT_EQ(stats().Shown(AdKind::Video), 6);

  // A later VideoAds finds the service started and leaves it as it is.
  engine.CreateObject("VideoAds (again)").AddComponent<VideoAds>().VideoAdId = "other";
  Frames(2);
  EXPECT_EQ(VideoAdService::GameId(engine), "1000001");
  settings.adFillRate = 0;
  VideoAds::ShowVideoAd(engine);  // the one loaded after the last close
  EXPECT_TRUE(VideoAdService::IsShowing(engine));
  Seconds(2.1f);  // closed; the next load finds no fill
  Frames(1);
  VideoAds::ShowVideoAd(engine);
  EXPECT_FALSE(VideoAdService::IsShowing(engine));
}

TEST_F(AdScene, TheSplashBuildsControllersThatOutliveItWithTheSettingsIds) {
  settings.bannerUnitId = "b-from-settings";
  settings.interstitialUnitId = "i-from-settings";
  settings.videoGameId = "v-from-settings";
  engine.RegisterScene("Splash", 0, [](SceneBuilder& b) {
    b.Step("adverts", [&e = b.engine()] { content::BuildAdControllers(e); });
  });
  engine.LoadScene("Splash");
  Frames(1);
  ASSERT_TRUE(DisplayAds::Instance);
  ASSERT_TRUE(AdsHandler::Instance);
  EXPECT_EQ(DisplayAds::Instance->bannerAndroidID, "b-from-settings");
  EXPECT_EQ(DisplayAds::Instance->interstitial->adUnitId(), "i-from-settings");
  EXPECT_EQ(VideoAdService::GameId(engine), "v-from-settings");
  engine.LoadScene("Next");
  Frames(1);
  EXPECT_TRUE(DisplayAds::Instance);
  EXPECT_TRUE(AdsHandler::Instance);
  EXPECT_TRUE(DisplayAds::Instance->IsInterstitialLoaded());
}

}  // namespace
}  // namespace kb::game
