/*
 * Adds up the time between Start and Stop over several runs, and readings include a run still in
 * progress.
 */
#include "framework/core/timer.h"

namespace Qv {

void Timer::Start() {
  // A second Start would otherwise move started_ and lose the time already running.
  if (running_) return;
  started_ = Clock::now();
  running_ = true;
}

void Timer::Stop() {
  if (!running_) return;
  elapsed_ += Clock::now() - started_;
  running_ = false;
}

void Timer::Reset() {
  elapsed_ = {};
  running_ = false;
}

int64_t Timer::ElapsedTicks() const {
  auto d = elapsed_;
  if (running_) d += Clock::now() - started_;
  return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(d)
      .count();
}

int32_t Timer::Time() const {
  // Keeps the low 32 bits: 2147483648 ticks, about 214.7 s, read as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(ElapsedTicks()));
}

}  // namespace Qv
