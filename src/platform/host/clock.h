#pragma once
// One clock for the whole game. Real time comes from the OS, or from tests that step it by hand.

#include <cstdint>

namespace Platform {

class Clock {
 public:
  // A stall or a resume from the background must not run thousands of steps.
  static constexpr double kMaxDelta = 0.5;

  // Manual mode: the next frame's real delta is whatever Step() was given (tests step in exact 1/60 s).
  void SetManual(bool manual);
  bool Manual() const { return manual_; }
  void Step(double real_seconds);

  // Called by the host at the start of every frame.
  void BeginFrame();

  float DeltaTime() const { return static_cast<float>(delta_ * time_scale_); }
  float UnscaledDeltaTime() const { return static_cast<float>(delta_); }
  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }
  double Time() const { return scaled_time_; }
  double RealtimeSinceStartup() const { return real_time_; }
  int64_t FrameCount() const { return frame_count_; }

  // Back to the state at start-up (tests).
  void Reset();

 private:
  bool manual_ = false;
  double pending_ = 0.0;     // manual: delta handed to the next frame
  double delta_ = 0.0;       // real delta of the current frame, capped
  float time_scale_ = 1.0f;
  double scaled_time_ = 0.0;
  double real_time_ = 0.0;
  int64_t frame_count_ = 0;
  uint64_t last_ticks_ = 0;  // auto: OS counter at the last frame
};

Clock& GetClock();

}  // namespace Platform
