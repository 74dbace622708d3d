#pragma once
// How long a test may wait on what the game's manual clock does not drive: replies from real sockets and
// work on other threads (the pool, a loopback server). Those waits are bounded in wall time, generously,
// and the bound is stretched in sanitizer builds, which run several times slower; the bound only keeps a
// broken build from hanging, so it never decides a result on a busy machine. What the game itself does
// is waited for by counting frames of its manual clock, never by wall time.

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

 private:
  std::chrono::steady_clock::time_point end_;
};

// Runs `step` (one frame, or one poll) until `pred` holds, for work that other threads or sockets do:
// how many frames that takes depends on the machine, so only the wall-clock bound ends the wait. A
// short pause after each step lets those threads run. Returns the steps run, or -1 when pred never held.
template <class Pred, class Step>
int StepUntil(Pred&& pred, Step&& step, std::chrono::microseconds pause = std::chrono::microseconds(300),
              int seconds = kSocketWaitSeconds) {
  const SocketWait wait(seconds);
  for (int steps = 0;; ++steps) {
    if (pred()) return steps;
    if (wait.Expired()) return -1;
    step();
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

}  // namespace QvTest
