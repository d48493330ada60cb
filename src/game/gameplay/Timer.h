#pragma once
// The countdown of timed levels and timed jobs. Counts timer units (1/60 s of game time)
// down by 7 every 7/60 s with a repeating delayed call, shows the rest as "hh:mm" of the
// unit count read as seconds (9000 -> 02:30), raises a hurry warning when little is left
// and ends the level with the time-up panel when it runs out.

#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class Timer : public Behaviour {
  KB_BEHAVIOUR(Timer)
  KB_INVOCABLE(Timer, TimerTickMS, InitHurry, HideHurry)

 public:
  /// The timer of the current scene.
  inline static Ref<Timer> Instance;

  /// Receives the formatted remaining time every frame.
  Ref<Text> TimerText;
  /// The hurry warning (optional).
  Ref<GameObject> HurryText;
  /// Remaining time in timer units.
  float CurrentTime = 0;
  /// Units removed per tick; the tick period is Interval / 60 seconds.
  float Interval = 7.0f;
  bool isHurry = false;
  bool isRunning = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartTimer(float startTime);
  void PauseTimer();
  void ResumeTimer();
  /// Pauses for good: the job this countdown timed has ended.
  void StopTimer();
  /// The end check, after every tick.
  void TimeOver();
  void HideHurry();
  void InitHurry();
  void TimerTickMS();
  /// The display string; also raises or drops the hurry warning.
  std::string GetTImeValueFormated();

  /// True once StartTimer has run: a timer that never started has nothing to resume, so an
  /// untimed level (whose objective OK resumes the timer) never ends in time-up.
  bool wasStarted() const { return started_; }
  /// True once its job has ended (StopTimer, or the time ran out) until the next
  /// StartTimer: an ended countdown is not resumed, so no time-up follows a finished job.
  bool hasEnded() const { return ended_; }

  /// "hh:mm" of a unit count read as seconds (hours modulo 24, minutes modulo 60).
  static std::string Format(float units);

 private:
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace kb::game
