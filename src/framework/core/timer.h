#pragma once
// A stopwatch (development measurements).

#include <chrono>
#include <cstdint>

namespace Qv {

class Timer {
 public:
  static constexpr int64_t kTicksPerSecond = 10000000;  // 100 ns ticks

  Timer() = default;  // stopped, at zero
  void Start();
  void Stop();
  void Reset();  // stopped, at zero
  bool Running() const { return running_; }
  // Elapsed ticks, truncated to 32 bits (wraps after about 214 s).
  int32_t Time() const;
  int64_t ElapsedTicks() const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration elapsed_{};  // up to the last Stop
  Clock::time_point started_{};
  bool running_ = false;
};

}  // namespace Qv
