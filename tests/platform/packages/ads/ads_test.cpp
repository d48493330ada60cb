// The banner/interstitial and video stand-ins: loads answered by fill rate after the
// latency, events on the main thread, adverts on screen, self-closing without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads_fixture.h"
#include "support/recorder.h"

namespace kb::test {
namespace {

// What an advert's events told, and on which thread.
struct Heard {
  // Kept in order of arrival, so a test can compare the whole sequence and notice a missing, extra
  // or early event.
  std::vector<std::string> events;
  std::vector<std::string> failures;
  bool allOnMainThread = true;
  // The handlers keep a pointer to this object, so it must stay in place for as long as the advert
  // can raise events. Each handler holds its own copy of note.
  void Listen(AdUnit& ad, std::thread::id main) {
    auto note = [this, main](const char* what) {
      events.push_back(what);
      if (std::this_thread::get_id() != main) allOnMainThread = false;
    };
    ad.OnAdLoaded.Subscribe([note](AdUnit&, const AdEventArgs&) { note("loaded"); });
    // A failure is noted like the other events, and its message is kept separately so that a test
    // can check the reason.
    ad.OnAdFailedToLoad.Subscribe([this, note](AdUnit&, const AdFailedToLoadEventArgs& a) {
      note("failed");
      failures.push_back(a.Message);
    });
    ad.OnAdOpening.Subscribe([note](AdUnit&, const AdEventArgs&) { note("opening"); });
    ad.OnAdClosed.Subscribe([note](AdUnit&, const AdEventArgs&) { note("closed"); });
  }
};

using Events = std::vector<std::string>;

// Follows one load from request to answer for both advert kinds. A fill rate of 1 always fills and
// 0 never does, so the outcome does not hang on chance.
TEST(AdLoads, FillRateDecidesAndEveryEventArrivesOnTheMainThread) {
  struct Case {
    AdKind kind;
    float fillRate;
    bool loaded;
  } cases[] = {{AdKind::Banner, 1, true},
               {AdKind::Banner, 0, false},
               {AdKind::Interstitial, 1, true},
               {AdKind::Interstitial, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdKindName(c.kind)) + " at fill rate " + std::to_string(c.fillRate));
    AdsScene s;
    // The engine's services hold a pointer to these settings, so a change made here reaches the
    // advert service.
    s.settings.adFillRate = c.fillRate;
    std::shared_ptr<AdUnit> ad;
    if (c.kind == AdKind::Banner)
      ad = BannerAd::Create(s.engine, "unit-b", AdSize::Banner(), AdPosition::Top);
    else
      ad = InterstitialAd::Create(s.engine, "unit-i");
    Heard heard;
    heard.Listen(*ad, s.mainThread);
    ad->LoadAd(AdRequest{}.AddTestDevice("0123456789ABCDEF0123456789ABCDEF"));
    // LoadAd marks the advert as loading at once, but the answer arrives in a later frame, so a
    // game may subscribe or change its state right after asking.
    EXPECT_TRUE(ad->IsLoading());
    EXPECT_TRUE(heard.events.empty()) << "nothing is raised from inside the request";
    s.Frames(2);
    EXPECT_EQ(ad->IsLoaded(), c.loaded);
    EXPECT_FALSE(ad->IsLoading());
    EXPECT_EQ(heard.events, Events{c.loaded ? "loaded" : "failed"});
    EXPECT_TRUE(heard.allOnMainThread);
    if (c.loaded) {
      ASSERT_NE(ad->creative(), nullptr);
      // The creative remembers the thread it was made on. Composing happens off the main thread,
      // while the events above still arrive on it.
      EXPECT_NE(ad->creative()->composedOn, s.mainThread) << "composed on the worker";
      EXPECT_FALSE(ad->creative()->headline.empty());
    } else {
      EXPECT_EQ(heard.failures, std::vector<std::string>{AdService::kNoFillMessage});
    }
    EXPECT_EQ(ad->lastRequest().testDevices.size(), 1u);
    EXPECT_EQ(s.service().stats().Requests(c.kind), 1);
    EXPECT_EQ(s.OnScreen("Adverts/Banner"), c.kind == AdKind::Banner && c.loaded)
        << "a loaded banner shows itself; an interstitial waits for Show";
  }
}

TEST(AdLoads, AnswerComesAfterTheLatencyInUnscaledTime) {
  AdsScene s;
  s.settings.adLatencySeconds = 0.5f;
  // After 0.55 s of real time only 0.11 s of scaled time has passed, so a latency counted in
  // scaled time would leave the advert loading at the last check.
  s.engine.time().setTimeScale(0.2f);  // slow motion does not slow the adverts
  auto ad = InterstitialAd::Create(s.engine, "unit-i");
  ad->LoadAd(AdRequest{});
  s.Seconds(0.45f);
  EXPECT_TRUE(ad->IsLoading());
  s.Seconds(0.1f);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(AdLoads, ANewLoadReplacesTheOneInFlightAndALetGoAdvertIsNeverAnswered) {
  AdsScene s;
  s.settings.adLatencySeconds = 0.2f;
  auto kept = InterstitialAd::Create(s.engine, "unit-i");
  Heard heard;
  heard.Listen(*kept, s.mainThread);
  kept->LoadAd(AdRequest{});
  s.Frames(3);
  // Three frames are 0.05 s, well inside the latency of 0.2 s, so the first load is still open
  // when this one replaces it.
  kept->LoadAd(AdRequest{}.TagForChildDirectedTreatment(true));
  auto dropped = InterstitialAd::Create(s.engine, "unit-i");
  dropped->LoadAd(AdRequest{});
  // Letting go of the last handle cancels the load, so no answer is left pending for an advert
  // that is gone.
  dropped.reset();
  s.Seconds(1);
  // Two loads give one answer, and the request kept is the second one, with its tag.
  EXPECT_EQ(heard.events, Events{"loaded"});
  EXPECT_TRUE(kept->lastRequest().tagForChildDirectedTreatment);
  EXPECT_EQ(kept->loadCount(), 2);
  EXPECT_EQ(s.service().pendingLoads(), 0u);
}

TEST(AdLoads, TheSameSeedFillsTheSameLoads) {
  // Each run builds its own engine and service, so the seed is the one thing that differs between
  // runs.
  auto run = [](uint64_t seed) {
    AdsScene s;
    s.settings.adFillRate = 0.5f;
    s.service().SetSeed(seed);
    std::vector<bool> fills;
    auto ad = InterstitialAd::Create(s.engine, "unit-i");
    for (int i = 0; i < 40; ++i) {
      // Each load draws its own fill, and loading again replaces an advert that was loaded but not
      // shown.
      ad->LoadAd(AdRequest{});
      s.Frames(1);
      fills.push_back(ad->IsLoaded());
    }
    return fills;
  };
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  int filled = static_cast<int>(std::count(a.begin(), a.end(), true));
  // Half of 40 loads is 20. The bounds are wide because they are there to catch a source that
  // almost always or almost never fills; with a fixed seed the count is the same on every run.
  EXPECT_GT(filled, 8);
  EXPECT_LT(filled, 32);
}

TEST(AdLoads, AnEmptyUnitIdFailsWithOneErrorLine) {
  AdsScene s;
  LogCapture log;
  auto ad = BannerAd::Create(s.engine, "", AdSize::Banner(), AdPosition::Top);
  Heard heard;
  heard.Listen(*ad, s.mainThread);
  ad->LoadAd(AdRequest{});
  // The fill rate is 1 here, so the failure comes from the empty id and not from chance. Asking
  // twice must not log the error twice.
  ad->LoadAd(AdRequest{});
  s.Frames(2);
  EXPECT_EQ(heard.events, Events{"failed"}) << "the second load replaced the first";
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_FALSE(s.OnScreen("Adverts/Banner"));
}

TEST(Banner, SitsAtItsPlaceAboveEverySceneUntilHiddenDestroyedOrLetGo) {
  AdsScene s;
  // The other scene brings a canvas with a high sorting order, so staying on top is put to the
  // test and is not just a matter of having no rival.
  s.engine.RegisterScene("Other", 1, [](SceneBuilder& b) {
    b.Step("menu", [&e = b.engine()] {
      auto& c = e.CreateObject("Canvas");
      c.AddComponent<Canvas>().sortingOrder = 100;  // a loading screen
    });
  });
  auto banner = BannerAd::Create(s.engine, "unit-b", AdSize::Banner(), AdPosition::TopRight);
  banner->LoadAd(AdRequest{});
  s.Frames(2);
  ASSERT_TRUE(banner->IsShowing());
  GameObject* strip = s.engine.Find("Adverts/Banner");
  ASSERT_NE(strip, nullptr);
  // Brings the rectangles up to date before they are read.
  s.ui.RefreshLayout();
  UiRect r = strip->GetComponent<RectTransform>()->screenRect();
  // Screen coordinates start at the bottom left, so a strip in the top right corner has its far
  // edges at 1920 and 1080, the size set by the fixture.
  EXPECT_NEAR(r.x + r.width, 1920, 0.5f);
  EXPECT_NEAR(r.y + r.height, 1080, 0.5f);
  EXPECT_NEAR(r.width, AdSize::Banner().width, 0.5f);

  s.engine.LoadScene("Other");
  s.Frames(1);
  EXPECT_TRUE(s.OnScreen("Adverts/Banner")) << "kept across a scene load";
  // Panels are listed in drawing order, so the last one is on top.
  auto panels = s.ui.ActivePanels();
  EXPECT_EQ(panels.back(), "Adverts/Banner") << "drawn over the other canvases";

  // Hiding and showing work at once, with no frame in between.
  banner->Hide();
  EXPECT_FALSE(s.OnScreen("Adverts/Banner"));
  banner->Show();
  EXPECT_TRUE(s.OnScreen("Adverts/Banner"));
  // Destroy is final: the Show and the LoadAd after it have no effect.
  banner->Destroy();
  banner->Show();
  banner->LoadAd(AdRequest{});
  s.Frames(2);
  EXPECT_FALSE(s.OnScreen("Adverts/Banner"));
  EXPECT_FALSE(banner->IsShowing());

  // A banner the game replaces with a new one leaves the screen: one strip at a time.
  auto first = BannerAd::Create(s.engine, "unit-b", AdSize::Banner(), AdPosition::Top);
  first->LoadAd(AdRequest{});
  s.Frames(2);
  // The new banner is created before the assignment lets go of the old one, so for a moment both
  // exist. The old strip has to go with its handle.
  first = BannerAd::Create(s.engine, "unit-b", AdSize::Banner(), AdPosition::Top);
  first->LoadAd(AdRequest{});
  s.Frames(3);
  int strips = 0;
  // Find returns a single object and could not reveal a second strip, so the objects are counted
  // by name.
  for (GameObject* o : s.engine.AllObjects()) strips += o->name() == "Banner";
  EXPECT_EQ(strips, 1);
}

TEST(Banner, ABannerThatComesInDuringAVideoStaysUnderIt) {
  AdsScene s;
  // Long enough that the video does not close itself while the banner loads.
  s.settings.headlessAdCloseSeconds = 1000;
  VideoAdService::Initialize(s.engine, "1000001");
  s.Frames(1);
  ASSERT_TRUE(VideoAdService::Show(s.engine));
  s.Frames(1);
  // Asked for after the video has started, so creation order alone would put the banner on top.
  auto banner = BannerAd::Create(s.engine, "unit-b", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd(AdRequest{});
  s.Frames(2);
  ASSERT_TRUE(banner->IsShowing());
  const auto panels = s.ui.ActivePanels();
  ASSERT_FALSE(panels.empty());
  EXPECT_EQ(panels.back(), "Adverts/Video") << "the video on top";
  EXPECT_NE(std::find(panels.begin(), panels.end(), "Adverts/Banner"), panels.end());
}

TEST(Banner, AHiddenBannerLoadsHiddenAndATapRaisesOpeningAndClosed) {
  AdsScene s;
  auto banner = BannerAd::Create(s.engine, "unit-b", AdSize::Banner(), AdPosition::BottomRight);
  Heard heard;
  heard.Listen(*banner, s.mainThread);
  // Hiding before the first load is remembered: the banner loads, but nothing appears until Show.
  banner->Hide();
  banner->LoadAd(AdRequest{});
  s.Frames(2);
  EXPECT_TRUE(banner->IsLoaded());
  EXPECT_FALSE(s.OnScreen("Adverts/Banner"));
  banner->Show();
  ASSERT_TRUE(s.ui.ClickPath("Adverts/Banner"));
  // Both events of the tap have been raised once this frame has run.
  s.Frames(1);
  EXPECT_EQ(heard.events, (Events{"loaded", "opening", "closed"}));
  EXPECT_TRUE(banner->IsShowing()) << "a tap opens nothing and leaves the banner in place";
}

TEST(Interstitial, CoversTheScreenUntilItsCloseButtonAndShowsOnce) {
  AdsScene s;
  // Rules out closing by itself, so the close button is what ends the advert below.
  s.settings.headlessAdCloseSeconds = 1000;
  auto& canvas = s.engine.CreateObject("Menu");
  canvas.AddComponent<Canvas>().sortingOrder = 100;
  auto& play = s.engine.CreateObject("Play", &canvas.transform());
  // A button in the middle of the screen, under the advert, shows whether presses get through to
  // the game.
  play.AddComponent<RectTransform>().SetAnchored({0.5f, 0.5f}, {0, 0}, {300, 100});
  play.AddComponent<Image>();
  play.AddComponent<Button>();

  auto ad = InterstitialAd::Create(s.engine, "unit-i");
  Heard heard;
  heard.Listen(*ad, s.mainThread);
  EXPECT_FALSE(ad->Show()) << "nothing loaded yet";
  ad->LoadAd(AdRequest{});
  s.Frames(1);
  // Showing uses up the loaded advert: IsLoaded turns false at once and a second Show is refused
  // until another load.
  ASSERT_TRUE(ad->Show());
  EXPECT_FALSE(ad->IsLoaded()) << "a loaded advert shows once";
  EXPECT_FALSE(ad->Show());
  s.Frames(1);
  EXPECT_TRUE(ad->IsShowing());
  {
    LogCapture log;
    EXPECT_FALSE(s.ui.ClickPath("Menu/Play")) << "the advert takes every press";
  }
  s.Seconds(5);
  EXPECT_TRUE(s.OnScreen("Adverts/Interstitial"));
  ASSERT_TRUE(s.ui.ClickPath("Adverts/Interstitial/Close"));
  s.Frames(1);
  EXPECT_FALSE(s.OnScreen("Adverts/Interstitial"));
  EXPECT_FALSE(ad->IsShowing());
  EXPECT_EQ(heard.events, (Events{"loaded", "opening", "closed"}));
  // The same button that was blocked before works again, so the advert leaves nothing behind that
  // takes presses.
  EXPECT_TRUE(s.ui.ClickPath("Menu/Play"));
}

TEST(Interstitial, ClosesItselfWithoutAWindowAndStillTellsALetGoOwner) {
  AdsScene s;  // no renderer: a run without a window
  auto ad = InterstitialAd::Create(s.engine, "unit-i");
  int closed = 0;
  ad->OnAdClosed.Subscribe([&](AdUnit&, const AdEventArgs&) { ++closed; });
  ad->LoadAd(AdRequest{});
  s.Frames(1);
  ASSERT_TRUE(ad->Show());
  // Dropping the handle cancels a load but not an advert on the screen: the service sees it
  // through to its close and the subscribed handler still runs.
  ad.reset();  // the game already asked for the next one
  // The fixture closes adverts after 2 s without a window, so the checks sit on either side, at
  // 1.9 and 2.1 s.
  s.Seconds(1.9f);
  EXPECT_TRUE(s.OnScreen("Adverts/Interstitial"));
  EXPECT_EQ(closed, 0);
  s.Seconds(0.2f);
  EXPECT_FALSE(s.OnScreen("Adverts/Interstitial"));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(s.service().stats().Closed(AdKind::Interstitial), 1);
}

TEST(Video, StartsOnceShowsACountdownAndLoadsTheNextWhenClosed) {
  AdsScene s;
  s.settings.headlessAdCloseSeconds = 1000;
  EXPECT_FALSE(VideoAdService::IsInitialized(s.engine));
  EXPECT_FALSE(VideoAdService::IsReady(s.engine));
  // Before Initialize every query answers false and Show does nothing, so a game may ask at any
  // time.
  EXPECT_FALSE(VideoAdService::Show(s.engine));
  VideoAdService::Initialize(s.engine, "1000001");
  // The first call wins: a second Initialize changes neither the game id nor the load already
  // under way.
  VideoAdService::Initialize(s.engine, "other");
  EXPECT_TRUE(VideoAdService::IsInitialized(s.engine));
  EXPECT_EQ(VideoAdService::GameId(s.engine), "1000001");
  s.Frames(1);
  ASSERT_TRUE(VideoAdService::IsReady(s.engine));
  ASSERT_TRUE(VideoAdService::Show(s.engine));
  EXPECT_FALSE(VideoAdService::IsReady(s.engine));
  EXPECT_FALSE(VideoAdService::Show(s.engine)) << "one video at a time";
  s.Seconds(3.5f);
  GameObject* countdown = s.engine.Find("Adverts/Video/Countdown");
  ASSERT_NE(countdown, nullptr);
  // The countdown rounds up: with 10 s to run, 6.5 s remain after 3.5 s, which reads as 7.
  EXPECT_EQ(countdown->GetComponent<Text>()->text, "Advert ends in 7");
  // Brings the video to 10.1 s, just past its end.
  s.Seconds(6.6f);
  EXPECT_FALSE(VideoAdService::IsShowing(s.engine)) << "a video closes when it has run";
  EXPECT_FALSE(s.OnScreen("Adverts/Video"));
  s.Frames(1);
  EXPECT_TRUE(VideoAdService::IsReady(s.engine)) << "the next one loaded after the close";
  // One request came from Initialize and one from the close; the game asked for neither itself.
  EXPECT_EQ(s.service().stats().Requests(AdKind::Video), 2);
}

TEST(Video, RunsForItsSetLengthAndOffersASkipButtonAfterItsSetDelay) {
  AdsScene s;
  s.settings.headlessAdCloseSeconds = 1000;
  // Set before Initialize, so the first video already has this length and skip delay.
  s.settings.videoAdSeconds = 8;
  s.settings.videoSkipSeconds = 3;
  VideoAdService::Initialize(s.engine, "1000001");
  s.Frames(1);
  ASSERT_TRUE(VideoAdService::Show(s.engine));
  s.Seconds(1.0f);
  auto text = [&](const char* path) { return s.engine.Find(path)->GetComponent<Text>()->text; };
  // After 1 s, 8 - 1 = 7 s of video and 3 - 1 = 2 s of skip delay remain.
  EXPECT_EQ(text("Adverts/Video/Countdown"), "Advert ends in 7");
  EXPECT_EQ(text("Adverts/Video/Skip/Label"), "Skip in 2");
  EXPECT_FALSE(s.ui.ClickPath("Adverts/Video/Skip")) << "not before its delay";
  // 3.1 s in all, just past the delay: the label loses its number and the button starts to work.
  s.Seconds(2.1f);
  EXPECT_EQ(text("Adverts/Video/Skip/Label"), "Skip");
  EXPECT_TRUE(VideoAdService::IsShowing(s.engine));
  ASSERT_TRUE(s.ui.ClickPath("Adverts/Video/Skip"));
  s.Frames(1);
  EXPECT_FALSE(VideoAdService::IsShowing(s.engine)) << "skipped";
  EXPECT_FALSE(s.OnScreen("Adverts/Video"));
  // A skipped video counts as closed, just like one that ran to its end.
  EXPECT_EQ(s.service().stats().Closed(AdKind::Video), 1);
}

TEST(FullScreenAdvert, TheBackKeyClosesAnInterstitialAndAVideoOnlyOnceItCanBeSkipped) {
  AdsScene s;
  s.settings.headlessAdCloseSeconds = 1000;
  s.settings.videoAdSeconds = 8;
  s.settings.videoSkipSeconds = 3;
  auto banner = BannerAd::Create(s.engine, "unit-b", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd(AdRequest{});
  s.Frames(2);
  ASSERT_TRUE(banner->IsShowing());
  // The return value tells whether the advert service used the key. When it is false, the game
  // handles the key itself.
  EXPECT_FALSE(s.service().TakeBackKey()) << "a banner leaves the back key to the game";
  EXPECT_TRUE(banner->IsShowing());
  auto ad = InterstitialAd::Create(s.engine, "unit-i");
  ad->LoadAd(AdRequest{});
  s.Frames(1);
  ASSERT_TRUE(ad->Show());
  s.Frames(1);
  // The same question asked through the engine, without holding the service. The advert leaves the
  // screen by the next frame.
  EXPECT_TRUE(AdService::BackKeyTaken(s.engine));
  s.Frames(1);
  EXPECT_FALSE(s.OnScreen("Adverts/Interstitial"));
  EXPECT_FALSE(ad->IsShowing());

  // Longer than the skip delay of 3 s, so a delay counted from the start of the engine would let
  // the back key close the video at once.
  s.Seconds(4.0f);  // the video's delay counts from its own start, not the game's
  VideoAdService::Initialize(s.engine, "1000001");
  s.Frames(1);
  ASSERT_TRUE(VideoAdService::Show(s.engine));
  s.Seconds(1.0f);
  EXPECT_TRUE(s.service().TakeBackKey()) << "the video has the screen";
  s.Frames(1);
  EXPECT_TRUE(VideoAdService::IsShowing(s.engine)) << "not closed before its skip delay";
  // 3.1 s into the video, so the same key press now closes it.
  s.Seconds(2.1f);
  EXPECT_TRUE(s.service().TakeBackKey());
  s.Frames(1);
  EXPECT_FALSE(VideoAdService::IsShowing(s.engine)) << "skipped by the back key";
  EXPECT_FALSE(s.service().TakeBackKey()) << "the screen is the game's again";
  EXPECT_EQ(s.service().stats().Closed(AdKind::Video), 1);
}

TEST(Video, AFailedFillIsAskedForAgainOnlyWhenTheGameAsks) {
  AdsScene s;
  s.settings.adFillRate = 0;
  VideoAdService::Initialize(s.engine, "1000001");
  // Two seconds leave ample time for a retry, yet the count stays at the one request made by
  // Initialize.
  s.Seconds(2);
  EXPECT_EQ(s.service().stats().Requests(AdKind::Video), 1) << "no retries of its own";
  s.settings.adFillRate = 1;
  // Asking is not free of effects: with no video loaded or loading, IsReady starts a load. It
  // still answers false, because that load finishes in a later frame.
  EXPECT_FALSE(VideoAdService::IsReady(s.engine));  // asks again
  EXPECT_FALSE(VideoAdService::IsReady(s.engine));  // already loading
  s.Frames(1);
  EXPECT_EQ(s.service().stats().Requests(AdKind::Video), 2);
  EXPECT_TRUE(VideoAdService::IsReady(s.engine));
}

TEST(Video, ClosesItselfAfterTheHeadlessTimeWhenThatIsShorter) {
  AdsScene s;
  VideoAdService::Initialize(s.engine, "1000001");
  s.Frames(1);
  // The fixture's 2 s without a window are shorter than the video, so the shorter limit ends it.
  ASSERT_TRUE(VideoAdService::Show(s.engine));
  s.Seconds(1.9f);
  EXPECT_TRUE(VideoAdService::IsShowing(s.engine));
  s.Seconds(0.2f);
  EXPECT_FALSE(VideoAdService::IsShowing(s.engine));
}

// A full-screen advert lies whole on the screen from 4:3 to 21:9: the video's headline,
// countdown and progress bar clear of its picture (the skip button sits over the picture's
// corner but clear of the headline), the interstitial's close button clear of its card.
TEST(FullScreenAdvert, EveryPartOnTheScreenAndApartAtEveryShape) {
  AdsScene s;
  // A fixed seed keeps the texts and the picture, and with them the layout, the same on every run.
  const AdCreative c = AdCreative::Compose(AdKind::Video, 3);
  Transform& canvas = s.service().transform();
  // A missing part is reported here and yields an empty rectangle, so the remaining parts are
  // still checked.
  auto rect = [&](const std::string& path) {
    GameObject* go = s.engine.Find(path);
    EXPECT_TRUE(go) << path;
    return go ? go->GetComponent<RectTransform>()->screenRect() : UiRect{};
  };
  // The comparisons are strict, so parts that merely share an edge do not count as overlapping.
  auto overlap = [](const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  struct Kind {
    AdKind kind;
    const char* root;
    std::vector<const char*> parts;
    // Pairs that must keep apart.
    std::vector<std::pair<const char*, const char*>> apart;
  } kinds[] = {
      {AdKind::Video,
       "Adverts/Video",
       {"Picture", "Headline", "Countdown", "ProgressTrack", "Skip"},
       {{"Headline", "Picture"},
        {"Countdown", "Picture"},
        {"ProgressTrack", "Picture"},
        {"Skip", "Headline"},
        {"Skip", "ProgressTrack"}}},
      {AdKind::Interstitial, "Adverts/Interstitial", {"Card", "Close"}, {{"Close", "Card"}}}};
  for (const Kind& k : kinds) {
    // Built directly under the service's canvas, with no advert unit, load or fill involved, since
    // layout is all that is tested.
    AdOverlay o = AdOverlay::FullScreen(
        s.engine, canvas, k.kind, c, [] {}, 5);
    // At a height of 1080 these widths are 16:9, 4:3 and 21:9.
    for (int width : {1920, 1440, 2520}) {
      s.ui.SetScreenSize(width, 1080);
      // Lets the layout follow the new screen size before the rectangles are read.
      s.Frames(1);
      for (const char* part : k.parts) {
        const UiRect r = rect(std::string(k.root) + "/" + part);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= 1080)
            << width << "x1080: " << k.root << "/" << part << " runs off the screen";
      }
      for (const auto& [a, b] : k.apart)
        EXPECT_FALSE(
            overlap(rect(std::string(k.root) + "/" + a), rect(std::string(k.root) + "/" + b)))
            << width << "x1080: " << k.root << ": " << a << " over " << b;
    }
    o.Remove();
    // Gives the removal a frame to finish before the next kind is built on the same canvas.
    s.Frames(1);
  }
}

TEST(AdCreative, TheSameSeedComposesTheSameAdvert) {
  AdCreative a = AdCreative::Compose(AdKind::Interstitial, 42);
  AdCreative b = AdCreative::Compose(AdKind::Interstitial, 42);
  EXPECT_EQ(a.headline, b.headline);
  EXPECT_EQ(a.picture, b.picture);
  // Four bytes per pixel. The cast makes the whole product a size_t, so it is not computed as an
  // int first.
  EXPECT_EQ(a.picture.size(), size_t(a.pictureWidth) * a.pictureHeight * 4);
  AdCreative banner = AdCreative::Compose(AdKind::Banner, 42);
  EXPECT_EQ(banner.pictureWidth, banner.pictureHeight) << "a square thumbnail";
  // Only videos have a running time; a banner stays until it is hidden, destroyed or let go.
  EXPECT_EQ(banner.videoSeconds, 0);
  EXPECT_EQ(AdCreative::Compose(AdKind::Video, 1).videoSeconds, AdCreative::kVideoSeconds);
}

}  // namespace
}  // namespace kb::test
