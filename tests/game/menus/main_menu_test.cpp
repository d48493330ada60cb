// The main menu's buttons, its start, the back key with the exit dialog, and the links.
#include <gtest/gtest.h>

#include <optional>

#include "game/menus/ExitButtonMainMenuHandler.h"
#include "game/menus/LoadingManager.h"
#include "game/menus/MainMenuBackHandler.h"
#include "game/menus/MainMenuButtonsHandler.h"
#include "menus_fixture.h"

namespace kb::game {
namespace {

using test::LogCapture;
using test::MenuWorld;

// What survives from the splash: loading manager, sound, adverts.
void MakeRunObjects(MenuWorld& w) {
  // The names get build indices 0 to 3 in this order. A scene that is not registered never becomes
  // active, so a new target of a menu button has to be added here.
  w.RegisterEmptyScenes({"MainMenu", "LevelSelection", "Gameplay", "VehicleSelection"});
  w.MakeLoading();
  w.MakeSound();
  w.MakeAds();
  w.Step(3);  // the controllers register; the video advert loads
}

// The constructor makes only what outlives the menu. Each test creates the handler itself, so it
// can change settings, flags or the loading screen before the handler starts.
struct MainMenu : ::testing::Test {
  MainMenu() { MakeRunObjects(world); }
  // Each call creates a new handler, which stands for one more entry to the menu. Its start runs
  // in a later frame, so callers step the world before they press anything.
  MainMenuButtonsHandler& MakeHandler() {
    auto& h = world.engine.CreateObject("MainMenuHandlers").AddComponent<MainMenuButtonsHandler>();
    // The lambda captures the fixture, so changing openerWorks later affects a handler that
    // already exists. The link is recorded before the result is returned, so failed attempts count
    // in opened too.
    h.openLink = [this](const std::string& url) {
      opened.push_back(url);
      return openerWorks;
    };
    return h;
  }
  Prefs& prefs() { return *world.prefs; }
  MenuWorld world;
  std::vector<std::string> opened;
  bool openerWorks = true;
};

TEST(MainMenuPlay, GoesToTheLevelsUnlessTheStoredChoiceIsExactlyFreeDrive) {
  struct Case {
    // An empty value means the key is never stored, which differs from a stored 0. The last check
    // reads the key with -7 as its default, so a Play that wrote any of the listed choices into an
    // empty key would be noticed.
    std::optional<int> isFreeMode;
    const char* scene;
  } cases[] = {{std::nullopt, "LevelSelection"},
               {0, "LevelSelection"},
               {1, "Gameplay"},
               {2, "LevelSelection"}};
  for (const Case& c : cases) {
    MenuWorld w;
    if (c.isFreeMode) w.prefs->SetInt("isFreeMode", *c.isFreeMode);
    MakeRunObjects(w);
    auto& menu = w.engine.CreateObject("Menu").AddComponent<MainMenuButtonsHandler>();
    w.Step();
    // The count is taken after the start has run, so only what the press adds is compared.
    const int videosBefore = w.adStats().Shown(AdKind::Video);

    menu.PlayButtonPressed();
    // Click and loading screen are checked before another frame runs: the press has to cause both
    // at once, and the click lasts only 0.05 s, or three frames.
    EXPECT_TRUE(w.ClickSounding());
    EXPECT_TRUE(LoadingManager::Instance->loadingScreen->activeSelf());
    EXPECT_TRUE(w.RunUntilScene(c.scene)) << "isFreeMode " << c.isFreeMode.value_or(-1);
    EXPECT_EQ(w.adStats().Shown(AdKind::Video), videosBefore + 1)
        << "the start-button video is asked for";
    // Play never writes the choice itself.
    EXPECT_EQ(w.prefs->GetInt("isFreeMode", -7), c.isFreeMode.value_or(-7));
  }
}

TEST_F(MainMenu, FreeDriveStoresTheChoiceLoadsTheDriveWithNoAdvertAndPlayFollowsIt) {
  auto& menu = MakeHandler();
  world.Step();
  const int videos = world.adStats().Shown(AdKind::Video);
  const int interstitials = world.adStats().Shown(AdKind::Interstitial);
  menu.FreeModeButtonPressed();
  EXPECT_EQ(prefs().GetInt("isFreeMode"), 1);
  ASSERT_TRUE(world.RunUntilScene("Gameplay"));
  EXPECT_EQ(world.adStats().Shown(AdKind::Video), videos);
  EXPECT_EQ(world.adStats().Shown(AdKind::Interstitial), interstitials);

  // Back in the menu, Play goes straight to the drive again.
  LoadingManager::Instance->LoadScene("MainMenu");
  ASSERT_TRUE(world.RunUntilScene("MainMenu"));
  // The new handler knows nothing of the earlier press; the stored 1 is what sends Play to the
  // drive.
  auto& again = MakeHandler();
  world.Step();
  again.PlayButtonPressed();
  EXPECT_TRUE(world.RunUntilScene("Gameplay"));
}

TEST_F(MainMenu, GarageLoadsTheGarageAndAsksForAnInterstitial) {
  auto& menu = MakeHandler();
  world.Step(3);
  // This has to be a copy. adStats returns a reference to the live counters, so a reference here
  // would change along with the one read after the press, and the difference would be lost.
  const AdStats before = world.adStats();
  menu.GarageButtonPressed();
  world.Step();
  const AdStats& after = world.adStats();
  // A loaded one shows; otherwise a new one is requested.
  EXPECT_EQ(after.Shown(AdKind::Interstitial) + after.Requests(AdKind::Interstitial),
            before.Shown(AdKind::Interstitial) + before.Requests(AdKind::Interstitial) + 1);
  EXPECT_TRUE(world.RunUntilScene("VehicleSelection"));
}

TEST_F(MainMenu, EachEntryHidesTheLoadingScreenRestartsTheMusicAndAsksForABanner) {
  // Shown by hand, as a finished load leaves it, so that the handler's start has something to
  // hide.
  LoadingManager::Instance->loadingScreen->SetActive(true);
  auto& sound = *SoundAndMusicController::Instance;
  MakeHandler();
  world.Step();
  EXPECT_FALSE(LoadingManager::Instance->loadingScreen->activeSelf());
  // The menu plays gameplayMusic although the controller also holds mainMenuMusic. Both test clips
  // last three seconds, so only the clip itself tells them apart.
  EXPECT_EQ(sound.Music->clip(), sound.gameplayMusic);
  EXPECT_TRUE(sound.Music->isPlaying());
  EXPECT_EQ(world.adStats().Requests(AdKind::Banner), 1);

  // Sixty frames bring the music to about one second, well inside the three-second clip, so it has
  // not looped. A position below 0.1 after the next entry can then only come from a restart.
  world.Step(60);
  EXPECT_GT(sound.Music->time(), 0.9f);
  // The music switch turned off does not keep the next entry quiet.
  prefs().SetInt("Music", 0);
  sound.MuteMusic();
  MakeHandler();
  world.Step();
  EXPECT_TRUE(sound.Music->isPlaying());
  EXPECT_LT(sound.Music->time(), 0.1f);
  EXPECT_EQ(world.adStats().Requests(AdKind::Banner), 2);
}

TEST(MainMenuStart, WithoutLoadingOrSoundSkipsThem) {
  // With neither MakeLoading nor MakeSound called, the start finds no loading manager and no sound
  // controller. The banner request proves that it ran all the same.
  MenuWorld bare;
  bare.MakeAds();
  LogCapture log;
  bare.engine.CreateObject("Menu").AddComponent<MainMenuButtonsHandler>();
  bare.Step(2);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(bare.adStats().Requests(AdKind::Banner), 1);
}

// The exit dialog by the back key: each row is one press and what shows after it.
TEST_F(MainMenu, BackKeyOpensClosesAndReopensTheExitDialog) {
  auto& dialog = world.engine.CreateObject("ExitDialog");
  dialog.AddComponent<ExitButtonMainMenuHandler>();
  // Switched off before the first frame, so the dialog's own start waits until the back key first
  // opens it. That is why its log line can be counted at the end.
  dialog.SetActive(false);
  auto& back = world.engine.CreateObject("Back").AddComponent<MainMenuBackHandler>();
  back.ExitDialogue = Ref<GameObject>(dialog);
  LogCapture log;
  world.Step();

  // The fourth row closes the dialog by its button, without the back handler being told. The fifth
  // must still open it: a handler that kept its own open flag would take that press as a close.
  struct Press {
    const char* what;
    bool open;
    bool click;
  } presses[] = {{"back", true, true},
                 {"back", false, false},
                 {"back", true, true},
                 {"no", false, false},
                 {"back", true, true}};
  for (const Press& p : presses) {
    // Slowed before each press, so that a time scale of 1 after a close shows that the close set
    // it.
    world.engine.time().setTimeScale(0.2f);
    // Ten frames are about 0.17 s, longer than the 0.05 s click, so a click heard below belongs to
    // this row's press.
    world.Step(10);  // the last click has ended
    ASSERT_FALSE(world.ClickSounding());
    if (std::string(p.what) == "back")
      world.Tap("Escape");
    else
      dialog.GetComponent<ExitButtonMainMenuHandler>()->ExitGameplayNoPressed();
    EXPECT_EQ(dialog.activeSelf(), p.open) << p.what;
    // Tap runs two frames, about 0.033 s, so a click it started is still sounding here.
    EXPECT_EQ(world.ClickSounding(), p.click) << p.what;
    if (!p.open) {
      EXPECT_EQ(world.engine.time().timeScale(), 1.0f) << "closing sets the time scale back";
    }
  }
  // The dialog's start logs once, the first time it opens.
  EXPECT_EQ(log.Count("Exit Dialogue"), 1);
  world.Step(5);
  EXPECT_TRUE(dialog.activeSelf()) << "no key, no change";
}

TEST_F(MainMenu, YesQuitsTheGame) {
  auto& dialog = world.engine.CreateObject("ExitDialog");
  auto& exit = dialog.AddComponent<ExitButtonMainMenuHandler>();
  world.Step();
  world.engine.time().setTimeScale(0.2f);
  LogCapture log;
  // Quitting only raises a request on the engine, so the test can go on and inspect it.
  exit.ExitGameplayYesPressed();
  EXPECT_EQ(log.Count("Quting Application"), 1);
  EXPECT_TRUE(world.engine.quitRequested());
  EXPECT_EQ(world.engine.time().timeScale(), 1.0f);
}

TEST_F(MainMenu, LinksAreComposedFromTheSettingsAndTheRunningApplication) {
  // The host ends in a slash, yet the expected links have a single slash before "store", so
  // joining must not double it.
  world.settings.storeHost = "https://play.example.org/";
  // The name goes into a query value: its spaces become "+" and its "&" becomes "%26", since a
  // bare "&" would begin another parameter.
  world.settings.developerId = "Kerbside Example & Co";
  world.settings.privacyUrl = "https://kerbside.example/privacy";
  world.settings.appId = "org.example.first";
  auto& menu = MakeHandler();
  world.Step();
  menu.RateUs();
  EXPECT_TRUE(world.ClickSounding());
  world.settings.appId = "org.example.second";  // read at each press
  menu.RateUs();
  menu.MoreApps();
  menu.PrivacyPolicy();
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://play.example.org/store/apps/details?id=org.example.first",
                        "https://play.example.org/store/apps/details?id=org.example.second",
                        "https://play.example.org/store/apps/developer?id=Kerbside+Example+%26+Co",
                        "https://kerbside.example/privacy"}));
}

TEST_F(MainMenu, OnlySecureLinksOpenAndAFailureIsLoggedOnce) {
  auto& menu = MakeHandler();
  world.Step();
  LogCapture log;
  // A plain http link is refused before the opener is called, so opened stays empty. Two presses
  // log one error.
  world.settings.privacyUrl = "http://kerbside.example/privacy";
  menu.PrivacyPolicy();
  menu.PrivacyPolicy();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.Errors(), 1);

  openerWorks = false;
  menu.MoreApps();
  menu.MoreApps();
  EXPECT_EQ(opened.size(), 2u) << "each press tries";
  EXPECT_EQ(log.Warnings(), 1) << "the failure is logged once";

  // An empty opener counts as a failed opening and must not be called. The warning count rises
  // from 1 to 2, so the failure already logged for MoreApps does not silence this one.
  menu.openLink = nullptr;
  menu.RateUs();
  EXPECT_EQ(log.Warnings(), 2);
}

TEST(Links, OnlyHttpsLinksWithAHostAndNoSpacesAreSecure) {
  struct Case {
    const char* url;
    bool secure;
  } cases[] = {{"https://kerbside.example/privacy", true},
               {"HTTPS://kerbside.example", true},
               {"http://kerbside.example", false},
               {"https://", false},
               {"https:///path", false},
               {"https://a b", false},
               {"javascript:alert(1)", false},
               {"file:///etc/passwd", false},
               {"https://x\n", false}};
  for (auto& c : cases) EXPECT_EQ(Links::IsSecure(c.url), c.secure) << c.url;
}

}  // namespace
}  // namespace kb::game
