#pragma once
// A behaviour that writes every lifecycle call it gets into a shared journal, so tests
// can compare the order of calls with what the engine promises.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "support/log_capture.h"

namespace kb::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
  KB_BEHAVIOUR(Recorder)
  KB_INVOCABLE(Recorder, Ping, Tick)

 public:
  explicit Recorder(std::shared_ptr<Journal> journal, std::string label = "")
      : journal_(std::move(journal)), label_(std::move(label)) {}
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void OnDisable() override { note("OnDisable"); }
  void Start() override { note("Start"); }
  void Update() override {
    if (recordFrames) note("Update");
    ++updates;
  }
  void LateUpdate() override {
    if (recordFrames) note("LateUpdate");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDestroy() override { note("OnDestroy"); }
  void Ping() {
    note("Ping");
    ++pings;
  }
  void Tick() { ++ticks; }

  bool recordFrames = false;
  int updates = 0, fixedUpdates = 0, pings = 0, ticks = 0;

 private:
  void note(const std::string& what) {
    journal_->push_back(label_.empty() ? what : label_ + "." + what);
  }
  std::shared_ptr<Journal> journal_;
  std::string label_;
};

/// Runs `frames` frames of 1/60 s.
inline void Step(Engine& e, int frames = 1, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < frames; ++i) e.Tick(dt);
}

}  // namespace kb::test
