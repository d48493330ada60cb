// The settings panel's quality choice, the animated music and sound switches, the run's
// sound and music controller, the night textures and the quality names.
#include <gtest/gtest.h>

#include <optional>

#include "game/menus/ApplySettings.h"
#include "game/menus/NightModeController.h"
#include "game/menus/SettingsController.h"
#include "game/menus/SoundAndMusicController.h"
#include "game/menus/SoundController.h"
#include "game/menus/ToggleController.h"
#include "menus_fixture.h"
#include "platform/render/texture_2d.h"

namespace kb::game {
namespace {

using test::LogCapture;
using test::MenuWorld;

// Builds small menu scenes in a MenuWorld and checks what the menu components do with the stored
// preferences, the audio sources, the renderer and the log. The usual path is to write a
// preference, create the component, run one frame so that its start reads the preference, and then
// press or call something and compare. Table tests build a new world for each row, so a value
// stored by one row cannot reach the next. The order matters: a preference written after the first
// step comes too late for anything read at start.
const Color kOn{0, 1, 0, 1}, kOff{0.5f, 0.5f, 0.5f, 1};

// A switch as the settings panel has it: a 150 x 70 box with a 56-wide knob, 7 in from
// the edge, so the knob rests at x = +40 when on and -40 when off.
ToggleController& MakeSwitch(MenuWorld& w, bool music, float speed = 5) {
  w.engine.BeginConstruction();  // created together once its fields are filled, as in a scene
  auto& canvas = w.engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& box = w.engine.CreateObject(music ? "Music" : "Sound", &canvas.transform());
  box.AddComponent<RectTransform>().SetAnchored({0.5f, 0.5f}, {0, 0}, {150, 70});
  auto& bg = box.AddComponent<Image>();
  auto& knob = w.engine.CreateObject("Knob", &box.transform());
  knob.AddComponent<RectTransform>().SetAnchored({0.5f, 0.5f}, {0, 0}, {56, 56});
  auto& sw = box.AddComponent<ToggleController>();
  // Selects which preference the switch reads and writes, "Music" or "Sound".
  sw.IsMusicToggle = music;
  sw.onColorBg = kOn;
  sw.offColorBg = kOff;
  sw.toggleBgImage = Ref<Image>(bg);
  // The box's own rectangle gives the width for the knob's travel, while the handle below is the
  // object that moves.
  sw.toggle = Ref<RectTransform>(box.GetComponent<RectTransform>());
  sw.handle = Ref<GameObject>(knob);
  sw.handleOffset = 7;
  sw.speed = speed;
  w.engine.EndConstruction();
  return sw;
}
float KnobX(ToggleController& sw) {
  // MakeSwitch never fills handleTransform. The controller does so itself, so the tests read it
  // only after a first step.
  return sw.handleTransform->anchoredPosition.x;
}

TEST(ToggleController, KnobTravelComesFromTheBoxAndTheStoredStateShowsAtStart) {
  // A missing key counts as on and 1 is on. The row with 2 shows that the test is for 1 and not
  // for any non-zero value.
  struct Case {
    bool music;
    std::optional<int> stored;
    bool on;
  } cases[] = {{true, std::nullopt, true}, {false, std::nullopt, true}, {true, 1, true},
               {true, 0, false},           {false, 0, false},           {false, 2, false}};
  for (const Case& c : cases) {
    MenuWorld w;
    // Has to be written before the step below, in which the controller reads it.
    if (c.stored) w.prefs->SetInt(c.music ? "Music" : "Sound", *c.stored);
    auto& sw = MakeSwitch(w, c.music);
    w.Step();
    // Half the box less half the knob less the offset: 75 - 28 - 7 = 40, mirrored for off.
    EXPECT_FLOAT_EQ(sw.onPosX, 40);
    EXPECT_FLOAT_EQ(sw.offPosX, -40);
    EXPECT_EQ(sw.isOn, c.on);
    EXPECT_FLOAT_EQ(KnobX(sw), c.on ? 40 : -40);
    EXPECT_EQ(sw.toggleBgImage->color, c.on ? kOn : kOff);
  }
}

// With speed 5 the progress advances 2 x 5 x 0.03 = 0.3 a frame: the switch finishes in the
// fourth frame (1.2 > 1), storing the new state in every frame on the way.
TEST(ToggleController, SwitchTakesAboutOneOverTwiceTheSpeedAndStoresEveryFrame) {
  MenuWorld w;
  w.MakeSound();
  auto& sw = MakeSwitch(w, false);
  w.Step();
  // Opened after the start, so the counts below cover only what switching logs.
  LogCapture log;
  sw.Switching();
  for (int frame = 1; frame <= 3; ++frame) {
    // The 7 proves that the frame itself writes the new state. Without it, a single write at the
    // press would pass as well.
    w.prefs->SetInt("Sound", 7);  // overwritten again by each animation frame
    w.Step(1, 0.03f);
    EXPECT_TRUE(sw.switching) << frame;
    // The field keeps the old state until the animation ends, although the preference already
    // holds the new one.
    EXPECT_TRUE(sw.isOn) << frame;
    EXPECT_EQ(w.prefs->GetInt("Sound"), 0) << frame;
    // A press that restarted or reversed the run would keep it from finishing in the fourth frame.
    sw.Switching();  // presses during the animation change nothing
  }
  // Three frames give a progress of 0.9, so the knob is at 40 - 72 = -32.
  EXPECT_NEAR(KnobX(sw), 40 + (-80) * 0.9f, 1e-3f);
  w.Step(1, 0.03f);
  EXPECT_FALSE(sw.switching);
  EXPECT_FALSE(sw.isOn);
  // The progress is a static member shared by all switches, so it must return to zero or the next
  // run would begin part of the way along.
  EXPECT_EQ(ToggleController::t, 0.0f);
  EXPECT_FLOAT_EQ(KnobX(sw), -40) << "the knob ends exactly on its target";
  // The preference is written in every frame, but the new state is logged once.
  EXPECT_EQ(log.Count("False"), 1);
  EXPECT_EQ(w.prefs->GetInt("Sound"), 0);
  w.Step(5, 0.03f);
  EXPECT_FLOAT_EQ(KnobX(sw), -40);

  // And back on.
  sw.Switching();
  w.Step(4, 0.03f);
  EXPECT_TRUE(sw.isOn);
  EXPECT_EQ(w.prefs->GetInt("Sound"), 1);
  EXPECT_EQ(log.Count("True"), 1);
}

TEST(ToggleController, MusicSwitchStopsAndRestartsTheTrack) {
  MenuWorld w;
  auto& sound = w.MakeSound();
  auto& sw = MakeSwitch(w, true);
  w.Step();
  sound.SetGameplayMusic();
  sound.PlayMusic();
  // Lets the track run for a while, so that a time near zero further down can only mean a restart.
  w.Step(60);
  sw.Switching();
  w.Step(6);  // 6 x 2 x 5 / 60 reaches 1 but does not pass it
  EXPECT_TRUE(sw.switching);
  // The seventh frame brings the progress to 7/6, which passes 1 and ends the animation.
  w.Step(1);
  EXPECT_FALSE(sw.isOn);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(w.prefs->GetInt("Music", -1), 0);
  EXPECT_FALSE(sound.Music->isPlaying());

  sw.Switching();
  // One frame is enough: the preference and the track change at the beginning of the animation,
  // not when the knob arrives.
  w.Step(1);
  EXPECT_EQ(w.prefs->GetInt("Music", -1), 1);
  EXPECT_TRUE(sound.Music->isPlaying());
  EXPECT_LT(sound.Music->time(), 0.05f) << "from the beginning";
}

TEST(SoundAndMusicController, OnlySoundEqualToOneLetsTheEffectsPlayAndTheMusicIgnoresIt) {
  struct Case {
    std::optional<int> sound;
    bool plays;
  } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    MenuWorld w;
    auto& s = w.MakeSound();
    w.Step();
    // Written after the start frame, so the effects must look at the preference when they are
    // played.
    if (c.sound) w.prefs->SetInt("Sound", *c.sound);
    s.PlayButtonPressedSound();
    s.PlayMissionFailSound();
    s.PlayMissionCompleteSound();
    // 99 stands for the missing key in the failure text.
    EXPECT_EQ(s.buttonClick->isPlaying(), c.plays) << c.sound.value_or(99);
    EXPECT_EQ(s.missionFailed->isPlaying(), c.plays);
    EXPECT_EQ(s.missionCompleted->isPlaying(), c.plays);
    s.SetGameplayMusic();
    s.PlayMusic();
    EXPECT_TRUE(s.Music->isPlaying());
    EXPECT_EQ(s.Music->clip(), s.gameplayMusic);
  }
}

TEST(SoundAndMusicController, FirstCopyRegistersBeforeItsFirstFrameAndOutlivesSceneLoads) {
  MenuWorld w;
  w.RegisterEmptyScenes({"A", "B"});
  w.engine.LoadScene("A");
  auto& first = w.MakeSound();
  // Instance is static, so this also relies on no controller from an earlier test still being
  // reachable through it.
  EXPECT_FALSE(SoundAndMusicController::Instance) << "not when created";
  w.Step();
  EXPECT_EQ(SoundAndMusicController::Instance.get(), &first);

  w.engine.LoadSceneAsync("B");
  ASSERT_TRUE(w.RunUntilScene("B"));
  auto& second = w.MakeSound();
  // The plain reference dangles once the copy destroys itself, so only this Ref may be used to ask
  // whether it is still there.
  Ref<SoundAndMusicController> secondRef(second);
  w.Step();
  EXPECT_FALSE(secondRef) << "a later copy destroys itself";
  EXPECT_EQ(SoundAndMusicController::Instance.get(), &first);
  EXPECT_EQ(w.engine.FindObjectsOfType<SoundAndMusicController>(true).size(), 1u);
}

TEST(SoundController, PlaysItsSoundsWhateverTheSoundSwitch) {
  MenuWorld w;
  // The same value silences the effects of SoundAndMusicController, which this class does not
  // follow.
  w.prefs->SetInt("Sound", 0);
  auto& go = w.engine.CreateObject("Sounds");
  auto& sc = go.AddComponent<SoundController>();
  // Checked without a step: this instance is set as the component is added, unlike that of
  // SoundAndMusicController.
  EXPECT_EQ(SoundController::Instance.get(), &sc);
  sc.CollectCoin = Ref<AudioSource>(go.AddComponent<AudioSource>());
  sc.CollectCoin->setClip(MenuWorld::Tone("coin", 0.3f));
  sc.ButtonClick = Ref<AudioSource>(w.engine.CreateObject("Click").AddComponent<AudioSource>());
  sc.ButtonClick->setClip(MenuWorld::Tone("click", 0.3f));
  sc.CollectCoinSound();
  sc.ButtonSound();
  EXPECT_TRUE(sc.CollectCoin->isPlaying());
  EXPECT_TRUE(sc.ButtonClick->isPlaying());
}

// A settings panel with its three quality toggles; each toggle's change event asks for
// its level, as the scene wires it.
struct SettingsPanel {
  explicit SettingsPanel(MenuWorld& w) : world(w) {
    auto& panel = w.engine.CreateObject("SettingsPanel");
    controller = &panel.AddComponent<SettingsController>();
    // The levels differ from the toggle indexes, so mixing up the two would show: index 2 is level
    // 4.
    const int levels[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
      auto& t = w.engine.CreateObject("Quality" + std::to_string(levels[i]), &panel.transform())
                    .AddComponent<Toggle>();
      const int q = levels[i];
      // The listener keeps a pointer to this panel, so the panel must stay where it was built for
      // as long as the toggles can fire. The level is captured by value because it changes with
      // each pass of the loop.
      t.onValueChanged.AddPersistentListener([this, q](bool on) {
        // Switching off is recorded as -1 - q, which keeps level 0 apart from its own "on" event:
        // off gives -1 for level 0, -3 for 2 and -5 for 4.
        events.push_back(on ? q : -1 - q);
        // A toggle going off asks for nothing, otherwise the level being left would be set again.
        if (on) controller->GraphicsQualityButtonPressed(q);
      });
      controller->qualityToggles.push_back(Ref<Toggle>(t));
    }
  }
  std::vector<bool> states() const {
    std::vector<bool> s;
    for (auto& t : controller->qualityToggles) s.push_back(t->isOn());
    return s;
  }
  MenuWorld& world;
  SettingsController* controller;
  std::vector<int> events;
};

TEST(SettingsController, FirstStartStoresQualityZeroAndAStoredLevelIsApplied) {
  struct Case {
    std::optional<int> stored;
    int level;
  } cases[] = {{std::nullopt, 0}, {0, 0}, {2, 2}, {4, 4}};
  for (const Case& c : cases) {
    MenuWorld w;
    // Makes sure that the row starts from the renderer's default, so the level compared below is
    // the work of the start.
    ASSERT_EQ(w.renderer.quality().GetQualityLevel(), QualitySettings::kDefaultLevel);
    if (c.stored) w.prefs->SetInt("QualityLevel", *c.stored);
    SettingsPanel p(w);
    EXPECT_EQ(SettingsController::Instance.get(), p.controller) << "set when created";
    w.Step();
    EXPECT_EQ(p.controller->quality, c.level);
    // With -1 as the default, the first row passes only if the start really wrote its 0.
    EXPECT_EQ(w.prefs->GetInt("QualityLevel", -1), c.level);
    EXPECT_EQ(w.renderer.quality().GetQualityLevel(), c.level);
  }
}

TEST(SettingsController, PressingALevelStoresItAndSetsTheRenderer) {
  MenuWorld w;
  SettingsPanel p(w);
  w.Step();
  // Goes through the toggle's change event, which calls GraphicsQualityButtonPressed with level 4.
  p.controller->qualityToggles[2]->setIsOn(true);
  EXPECT_EQ(w.prefs->GetInt("QualityLevel"), 4);
  EXPECT_EQ(w.renderer.quality().GetQualityLevel(), 4);
}

TEST(SettingsController, DefaultSettingsShowTheQualityOnTheToggles) {
  // Levels 3 and -1 have no toggle. Their rows expect exactly the state set up below, false, true,
  // true, because nothing may be touched.
  struct Case {
    int quality;
    std::vector<bool> shown;
  } cases[] = {{0, {true, false, false}},
               {2, {false, true, false}},
               {4, {false, false, true}},
               {3, {false, true, true}},
               {-1, {false, true, true}}};
  for (const Case& c : cases) {
    MenuWorld w;
    SettingsPanel p(w);
    w.Step();
    // Something already on, to see what changes.
    p.controller->qualityToggles[1]->SetIsOnWithoutNotify(true);
    p.controller->qualityToggles[2]->SetIsOnWithoutNotify(true);
    // Drops anything recorded during the first frame, so only the events of SetDefaultSettings
    // remain.
    p.events.clear();
    // Sets the field alone. The preference and the renderer keep the level from the start.
    p.controller->quality = c.quality;
    p.controller->SetDefaultSettings();
    EXPECT_EQ(p.states(), c.shown) << c.quality;
    if (c.quality == 0) {
      // Level 2 goes off (-3), level 4 goes off (-5) and then level 0 comes on (0).
      EXPECT_EQ(p.events, (std::vector<int>{-3, -5, 0})) << "each change fires";
    }
    if (c.quality == 3) {
      EXPECT_TRUE(p.events.empty());
    }
  }
}

TEST(SettingsController, OpensAndClosesItsOwnPanelWithAClick) {
  MenuWorld w;
  w.MakeSound();
  SettingsPanel p(w);
  w.Step();
  // Hidden first, so the button has something to open. The controller sits on the panel itself,
  // and its methods must work while that object is inactive.
  p.controller->gameObject().SetActive(false);
  p.controller->SettingsButtonPressed();
  EXPECT_TRUE(p.controller->gameObject().activeSelf());
  EXPECT_TRUE(w.ClickSounding());
  p.controller->BackButtonClick();
  EXPECT_FALSE(p.controller->gameObject().activeSelf());
}

TEST(NightModeController, StoredModeChoosesTheEmissionTextures) {
  struct Case {
    std::optional<int> mode;
    bool night;
  } cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    MenuWorld w;
    if (c.mode) w.prefs->SetInt("SelectedMode", *c.mode);
    auto& nm = w.engine.CreateObject("Lights").AddComponent<NightModeController>();
    // Two of each, so that a texture paired with the wrong material would be noticed.
    for (int i = 0; i < 2; ++i) {
      nm.nightMat.push_back(std::make_shared<Material>("Standard", "Building" + std::to_string(i)));
      nm.NightTexture.push_back(std::make_shared<Texture2D>(4, 4));
      nm.DayTexture.push_back(std::make_shared<Texture2D>(4, 4));
    }
    LogCapture log;
    w.Step();
    // One line for the whole start, not one for each material.
    EXPECT_EQ(log.Count("Night texture"), c.night ? 1 : 0);
    EXPECT_EQ(log.Count("Day texture"), c.night ? 0 : 1);
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(nm.nightMat[i]->GetTexture("_EmissionMap"),
                c.night ? nm.NightTexture[i] : nm.DayTexture[i]);
  }
}

TEST(NightModeController, TooFewTexturesIsOneErrorAndTheRestKeepTheirLight) {
  MenuWorld w;
  w.prefs->SetInt("SelectedMode", 1);
  auto& nm = w.engine.CreateObject("Lights").AddComponent<NightModeController>();
  nm.nightMat = {std::make_shared<Material>(), std::make_shared<Material>()};
  nm.NightTexture = {std::make_shared<Texture2D>(4, 4)};
  LogCapture log;
  // Two frames, to show that the error is not repeated in the second.
  w.Step(2);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_EQ(nm.nightMat[0]->GetTexture("_EmissionMap"), nm.NightTexture[0]);
  // The property was never written, which is different from having been set to an empty texture.
  EXPECT_FALSE(nm.nightMat[1]->IsSet("_EmissionMap"));
}

TEST(ApplySettings, IndexesOutsideTheSixLevelsNameLevelThree) {
  MenuWorld w;
  auto& a = w.engine.CreateObject("Apply").AddComponent<ApplySettings>();
  const auto names = w.renderer.quality().names();
  struct Case {
    // The index passed in, and the level whose name is expected: 5 is the last valid index, while
    // 6, -1 and 100 all give the name of level 3.
    int index, level;
  } cases[] = {{0, 0}, {2, 2}, {5, 5}, {6, 3}, {-1, 3}, {100, 3}};
  for (auto& c : cases) EXPECT_EQ(a.GetQualityLevel(c.index), names[c.level]) << c.index;
}

}  // namespace
}  // namespace kb::game
