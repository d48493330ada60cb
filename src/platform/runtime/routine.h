#pragma once
// Routines: C++20 coroutines that the engine resumes once per frame.
//
//   kb::Routine Loading() {
//     while (!op->isDone()) { progress = op->progress(); co_await kb::NextFrame{}; }
//   }
//   StartCoroutine(Loading());
//
// A routine runs up to its first wait as soon as it is started. `co_await NextFrame{}`
// resumes it in the routine phase of the next frame; `co_await WaitForSeconds{s}` once
// s seconds of scaled time have passed.

#include <coroutine>
#include <exception>
#include <utility>

namespace kb {

class Routine {
 public:
  struct promise_type {
    double wakeAt = -1.0;       // scaled time to resume at; < 0: next frame
    double waitSeconds = -1.0;  // set by WaitForSeconds until the scheduler converts it
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  promise_type& promise() const { return h_.promise(); }
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_;
};

/// Resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wakeAt = -1.0;
    h.promise().waitSeconds = -1.0;
  }
  void await_resume() const noexcept {}
};

/// Resume once this many seconds of scaled time have passed.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};

}  // namespace kb
