/*
 * Turns either SDL's performance counter or a hand-fed step into one capped delta per BeginFrame,
 * which advances real time and, multiplied by the time scale, scaled time.
 */
#include "platform/host/clock.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace Platform {

Clock& GetClock() {
  static Clock clock;
  return clock;
}

void Clock::SetManual(bool manual) {
  manual_ = manual;
  pending_ = 0.0;
  last_ticks_ = 0;
}

void Clock::Step(double real_seconds) { pending_ = real_seconds < 0.0 ? 0.0 : real_seconds; }

void Clock::BeginFrame() {
  double real = 0.0;
  if (manual_) {
    real = pending_;
  } else {
    const uint64_t now = SDL_GetPerformanceCounter();
    // Zero means no earlier reading, so the first automatic frame gets a delta of 0.
    if (last_ticks_ != 0) {
      real = static_cast<double>(now - last_ticks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    last_ticks_ = now;
  }
  delta_ = std::min(real, kMaxDelta);
  real_time_ += delta_;
  scaled_time_ += delta_ * time_scale_;
  ++frame_count_;
}

void Clock::Reset() { *this = Clock(); }

}  // namespace Platform
