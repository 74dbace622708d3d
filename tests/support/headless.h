#pragma once
// Test support: a headless host with a hand-driven clock, and a way to run whole frames.

#include <gtest/gtest.h>

#include <string>

#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/host/main_queue.h"
#include "platform/host/object.h"
#include "platform/host/routine.h"
#include "platform/host/scenes.h"

namespace QvTest {

inline constexpr double kFrame = 1.0 / 60.0;

// Brings up the host offscreen (once per process; the context is reused by later tests) with the clock
// in manual mode and no pacing.
inline bool StartHeadlessHost(int w = 1920, int h = 1080) {
  Platform::HostConfig config;
  config.width = w;
  config.height = h;
  config.hidden = true;
  config.vsync = false;
  if (!Platform::Host::Init(config)) return false;
  Platform::Host::SetScreenSize(w, h);
  Platform::Host::SetPacing(false);
  // Only the frames a test pictures draw their pixels (software GL spends most of a frame on them);
  // a test that reads the pixels of a frame asks for it (Host::DrawNextFrame, CaptureNextFrame).
  Platform::Host::SetPictureFramesOnly(true);
  Platform::GetClock().Reset();
  Platform::GetClock().SetManual(true);
  return true;
}

// Runs `n` frames of `seconds` each.
inline void RunFrames(int n, double seconds = kFrame) {
  for (int i = 0; i < n; ++i) {
    Platform::GetClock().Step(seconds);
    Platform::Host::RunFrame();
  }
}

// Leaves no objects, scenes or routines behind for the next test.
inline void ResetWorld() {
  Platform::ObjectWorld::DestroyAll();
  Platform::MainQueue::Clear();
  Platform::Scenes::Reset();
  Platform::GetClock().Reset();
  Platform::GetClock().SetManual(true);
}

inline std::string OutPath(const std::string& name) {
  return std::string(QV_TEST_OUT_DIR) + "/" + name;
}

}  // namespace QvTest
