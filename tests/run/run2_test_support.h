#pragma once
// Shared pieces of the run's skill, shadow, hunter, effect, HUD and result tests: a hand-set frame time,
// master data from the development content, animations that are ready without any file, and the
// sound lines of the run's trace.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/master_data.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_writer.h"
#include "framework/core/sys.h"
#include "platform/host/clock.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_trace.h"
#include "tools/content/master_content.h"

namespace Run2Test {

inline constexpr float kFrame = 0.016666668f;

// The engine frame time of the frame being run (no host needed).
inline void SetFrameTime(float dt) {
  Platform::Clock& c = Platform::GetClock();
  c.SetManual(true);
  c.Step(dt);
  c.BeginFrame();
  Qv::Sys::DeltaFrame = dt > 0.0f ? Qv::Sys::FramesOf(dt) : 0;
}

inline void LoadMaster() {
  ASSERT_TRUE(MasterData::InitForTest(MasterContent::BuildJson(), Platform::SystemLanguage::JAPANESE))
      << MasterData::LastError();
}

// A ready player of `layers` plain layers over frames 0..last; nothing to draw, so no atlas is needed.
inline std::shared_ptr<Qv::AePlayer> Player(int last = 29, int layers = 1) {
  auto m = std::make_shared<Qv::AeModel>();
  m->header = "Qv1.21 ";
  m->last_frame = last;
  for (int i = 0; i < layers; ++i) {
    Qv::AeLayerDef l = Qv::AeMakeLayer("L" + std::to_string(i), Qv::AeLayerKind::AE, 0, last);
    l.W = l.H = 100;
    l.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, -50, -50, 100, 0, 0, 100));
    m->layers.push_back(l);
  }
  return Qv::AePlayer::Create(Qv::AeModelPtr(m), false);
}

// Collects the run's trace lines (sounds are "se <id>").
class Trace {
 public:
  Trace() {
    RunTrace::Attach([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~Trace() { RunTrace::Detach(); }
  int Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  static std::string Se(Id::Se id) { return "se " + std::to_string(static_cast<int>(id)); }
  std::vector<std::string> lines;
};

// Drawing only counted, frame time 1/60 s.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RunDraw::SetNullSink(true);
    SetFrameTime(kFrame);
  }
  void TearDown() override {
    RunDraw::SetNullSink(false);
    Qv::Sys::DeltaFrame = 0;
    Platform::GetClock().Reset();
  }
};

}  // namespace Run2Test
