#pragma once
// Per-frame resumable routines: C++20 coroutines that `co_await Platform::NextFrame{}` to wait for the
// next frame. The host resumes every live routine once per frame after the tasks.

#include <coroutine>
#include <exception>
#include "platform/host/source_place.h"
#include <string>
#include <utility>

namespace Platform {

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    std::exception_ptr error;
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Runs to the next suspension point; false once the routine has ended.
  bool Resume() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    return !handle_.done();
  }
  bool Done() const { return !handle_ || handle_.done(); }
  // Ended by an exception; Error is its text.
  bool Failed() const { return handle_ && handle_.promise().error != nullptr; }
  std::string Error() const;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

class Component;

// Starts a routine hosted on `host` (it ends with the host component). Like the engines the game was
// laid out for, the body runs at once up to its first suspension, then once per routine pass. A
// routine ended by an exception is logged with its name (the caller's file and line when none).
void StartRoutine(Component* host, Routine routine, const char* name = nullptr,
                  Platform::SourcePlace where = Platform::SourcePlace::current());
// Ends every routine hosted on `host`.
void StopRoutines(Component* host);
// Host side: resume each live routine once.
void ResumeRoutines();
int LiveRoutineCount();

}  // namespace Platform
