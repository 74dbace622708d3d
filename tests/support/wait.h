#pragma once
// How long a test may wait on what the game's manual clock does not drive: replies from real sockets and
// work on other threads (the pool, a loopback server, the audio device). Those waits are bounded in wall
// time and in steps, both generously, and the wall-clock bound is stretched in sanitizer builds, which
// run several times slower; the bounds only keep a broken build from hanging, so they never decide a
// result on a busy machine. What the game itself does is waited for by counting frames of its manual
// clock, never by wall time.

#include <chrono>
#include <thread>

namespace QvTest {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadSanitizedBuild = true;
#else
inline constexpr bool kThreadSanitizedBuild = false;
#endif
#else
inline constexpr bool kThreadSanitizedBuild = false;
#endif

// Sanitizer builds are slower; every wall-clock bound is multiplied by this.
inline constexpr int kWaitScale = kSanitizedBuild ? 4 : 1;
// The bound of one wait on sockets or threads, before scaling.
inline constexpr int kSocketWaitSeconds = 120;

// A wall-clock bound for one wait on sockets or threads.
class SocketWait {
 public:
  explicit SocketWait(int seconds = kSocketWaitSeconds)
      : end_(std::chrono::steady_clock::now() + std::chrono::seconds(seconds * kWaitScale)) {}
  bool Expired() const { return std::chrono::steady_clock::now() > end_; }
  // What is left of the bound, for a blocking wait (poll) that ends with it; at least 0.
  std::chrono::milliseconds Left() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Runs `step` (one frame, or one poll) until `pred` holds, for work that other threads or sockets do as
// well as the frames: how many frames it takes, and how long each frame takes, depend on the machine. The
// wait gives up only when both bounds have passed, the wall-clock one and `min_steps` steps, so neither a
// slow socket on a quick machine nor slow frames on a loaded one end it early. A short pause after each
// step lets the other threads run. Returns the steps run, or -1 when pred never held.
inline constexpr int kMinWaitSteps = 20000;

template <class Pred, class Step>
int StepUntil(Pred&& pred, Step&& step, std::chrono::microseconds pause = std::chrono::microseconds(300),
              int min_steps = kMinWaitSteps, int seconds = kSocketWaitSeconds) {
  const SocketWait wait(seconds);
  for (int steps = 0;; ++steps) {
    if (pred()) return steps;
    if (steps >= min_steps && wait.Expired()) return -1;
    step();
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

}  // namespace QvTest
