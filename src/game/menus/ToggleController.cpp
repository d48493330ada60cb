/*
 * Runs a two-state switch in small steps. Switching raises a flag, and Update then calls Toggle
 * each frame until progress passes 1, when the flag drops and isOn flips. Start places the knob at
 * positions measured in Awake, so Awake has to run first.
 */
#include "game/menus/ToggleController.h"

#include "game/core/GameConstants.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void ToggleController::Awake() {
  handleTransform = handle->Require<RectTransform>();
  if (!handleTransform) return;
  handleSize = handleTransform->rect().width;
  // Measured between centres: a box 100 wide, a knob 40 wide and an offset of 5 give 50 - 20 - 5 =
  // 25 when on, -25 when off.
  onPosX = toggle->rect().width * 0.5f - handleSize * 0.5f - handleOffset;
  offPosX = -onPosX;
}

void ToggleController::Start() {
  const char* key = IsMusicToggle ? GameConstants::Music : GameConstants::Sound;
  // A missing key shows as on, any number but 1 as off.
  if (prefs().GetInt(key, 1) == 1) {
    isOn = true;
    toggleBgImage->color = onColorBg;
    PlaceKnob(onPosX);
  } else {
    isOn = false;
    toggleBgImage->color = offColorBg;
    PlaceKnob(offPosX);
  }
}

void ToggleController::Update() {
  // isOn keeps the old state until the last step, so every step heads the same way.
  if (switching) Toggle(isOn);
}

void ToggleController::Switching() {
  switching = true;
}

void ToggleController::Toggle(bool toggleStatus) {
  // The new state is stored in every frame of the animation; a music switch turned on
  // therefore restarts the track each frame and it plays on from the last one.
  if (IsMusicToggle) {
    // True is the state being left, so this branch turns the music off.
    if (toggleStatus) {
      prefs().SetInt(GameConstants::Music, 0);
      if (SoundAndMusicController::Instance) SoundAndMusicController::Instance->MuteMusic();
    } else {
      prefs().SetInt(GameConstants::Music, 1);
      if (SoundAndMusicController::Instance) SoundAndMusicController::Instance->PlayMusic();
    }
  } else {
    prefs().SetInt(GameConstants::Sound, toggleStatus ? 0 : 1);
  }

  const Color& fromColor = toggleStatus ? onColorBg : offColorBg;
  const Color& toColor = toggleStatus ? offColorBg : onColorBg;
  t += speed * time().deltaTime();
  toggleBgImage->color = Color::Lerp(fromColor, toColor, t);

  const float fromX = toggleStatus ? onPosX : offPosX;
  const float toX = toggleStatus ? offPosX : onPosX;
  // Progress advances twice per step: at speed 2.5 and 0.02 s a frame, t grows by 0.1, and the
  // knob runs 0.05 ahead of the colour.
  t += speed * time().deltaTime();
  const float x = Mathf::Lerp(fromX, toX, t);
  // x is already worked out, so resetting t does not throw the knob back.
  if (t > 1) {
    switching = false;
    t = 0;
    isOn = !isOn;
    DoYourStaff();
  }
  PlaceKnob(x);
}

void ToggleController::DoYourStaff() {
  log::Info(isOn ? "True" : "False");
}

void ToggleController::PlaceKnob(float x) {
  handleTransform->anchoredPosition = {x, 0};
}

}  // namespace kb::game
