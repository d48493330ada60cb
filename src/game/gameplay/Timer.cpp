/*
 * Runs the countdown as a repeating call of TimerTickMS, which lowers CurrentTime and lets
 * TimeOver end the level at zero or below. isRunning tells whether the tick is scheduled, while
 * started_ and ended_ decide whether ResumeTimer may schedule it again. Update formats the time
 * every frame, and that formatting call also drives the hurry warning.
 */
#include "game/gameplay/Timer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/gameplay/GameplayButtonsHandler.h"
#include "game/menus/SoundAndMusicController.h"

namespace kb::game {

namespace {
// Two digits at least, with the sign in front of negative fields ("-01").
std::string D2(int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld",
                static_cast<long long>(v < 0 ? -v : v));
  return buf;
}
}  // namespace

void Timer::Awake() {
  Instance = Ref<Timer>(*this);
  StopTimer();
}

void Timer::Start() {
  if (HurryText) HurryText->SetActive(false);
  // Holds the warning back for the first 5 seconds, until InitHurry clears the flag; a time above
  // 700 clears it sooner through HideHurry.
  isHurry = true;
  Invoke("InitHurry", 5.0f);
}

void Timer::Update() {
  TimerText->text = GetTImeValueFormated();
}

void Timer::StartTimer(float startTime) {
  // Dropping the old tick first keeps two repeats from running together and draining the time at
  // double speed.
  if (isRunning) CancelInvoke("TimerTickMS");
  InvokeRepeating("TimerTickMS", Interval / 60.0f, Interval / 60.0f);
  if (IsInvoking("TimerTickMS")) isRunning = true;
  CurrentTime = startTime;
  started_ = true;
  ended_ = false;
  TimerText->text = GetTImeValueFormated();
}

void Timer::PauseTimer() {
  if (!isRunning) return;
  isRunning = false;
  CancelInvoke("TimerTickMS");
}

void Timer::StopTimer() {
  PauseTimer();
  ended_ = true;
}

void Timer::ResumeTimer() {
  if (isRunning || !started_ || ended_) return;
  InvokeRepeating("TimerTickMS", Interval / 60.0f, Interval / 60.0f);
  isRunning = true;
}

void Timer::TimerTickMS() {
  CurrentTime -= Interval;
  TimeOver();
}

void Timer::TimeOver() {
  if (CurrentTime > 0) return;
  if (SoundAndMusicController::Instance) SoundAndMusicController::Instance->PlayMissionFailSound();
  GameplayButtonsHandler::Instance->TimesUp();
  CancelInvoke("TimerTickMS");
  ended_ = true;
}

void Timer::InitHurry() {
  isHurry = false;
}

void Timer::HideHurry() {
  if (HurryText) HurryText->SetActive(false);
  isHurry = false;
}

std::string Timer::Format(float units) {
  // The unit count as a duration in seconds, rounded to the millisecond; the fields are
  // truncated toward zero.
  auto ms = static_cast<int64_t>(std::llround(static_cast<double>(units) * 1000.0));
  // For 700 units ms is 700000, giving 0 hours and 11 minutes, shown as "00:11".
  int64_t hours = (ms / 3600000) % 24;
  int64_t minutes = (ms / 60000) % 60;
  return D2(hours) + ":" + D2(minutes);
}

std::string Timer::GetTImeValueFormated() {
  std::string shown = Format(CurrentTime);
  const float t = CurrentTime;
  // At 60 units per second a running count crosses this window in under a second, so it has left
  // the window when HideHurry clears isHurry 5 seconds later, and the warning does not repeat.
  if (t > 650 && t <= 700 && !isHurry) {
    isHurry = true;
    if (HurryText) HurryText->SetActive(true);
    Invoke("HideHurry", 5.0f);
  } else if (t > 700 && isHurry) {
    HideHurry();
  }
  return shown;
}

}  // namespace kb::game
