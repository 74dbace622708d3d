// Heap allocations of the per-frame input and audio paths once warm, counted by the test-only
// operator new of support/alloc_counter.h.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/host/clock.h"
#include "platform/input/input.h"
#include "support/alloc_counter.h"
#include "support/audio_capture.h"

using QvTest::g_allocations;
using QvTest::g_counting;

namespace {

TEST(InputAllocTest, WarmFramesAllocateNothing) {
  Platform::Input::Shutdown();
  Platform::Input::Init();
  Platform::GetClock().Reset();
  Platform::GetClock().SetManual(true);
  const auto wav = qv_test::MakeWav(0.2f);
  auto clip = Platform::AudioClip::FromMemory(wav.data(), wav.size());
  ASSERT_NE(clip, nullptr);
  Platform::AudioSource src;
  src.SetClip(clip);
  src.SetLoop(true);
  src.Play();
  // Fingers 1 and 2 move every frame, while finger 3 goes down when i % 7 is 0 and up when it is
  // 3. The counted frames therefore cover presses and releases as well as moves.
  auto frame = [&](int i) {
    Platform::Input::InjectMove(1, 100.0f + i, 100.0f);
    Platform::Input::InjectMove(2, 300.0f, 100.0f + i);
    if (i % 7 == 0) {
      Platform::Input::InjectDown(3, 500.0f, 500.0f);
    }
    if (i % 7 == 3) {
      Platform::Input::InjectUp(3, 500.0f, 500.0f);
    }
    Platform::GetClock().Step(1.0 / 60.0);
    Platform::GetClock().BeginFrame();
    long n = 0;
    for (const auto& t : Platform::Input::Touches()) n += t.finger_id;
    src.SetVolume(0.5f + 0.01f * static_cast<float>(i % 10));
    n += src.IsPlaying() ? 1 : 0;
    n += src.TimeSamples() >= 0 ? 1 : 0;
    return n;
  };
  Platform::Input::InjectDown(1, 100.0f, 100.0f);
  Platform::Input::InjectDown(2, 300.0f, 100.0f);
  // Frames 0 to 19 hold three presses and three releases of finger 3, so first-use allocations on
  // those paths happen before counting starts.
  for (int i = 0; i < 20; ++i) frame(i);
  g_allocations = 0;
  g_counting = true;
  for (int i = 20; i < 120; ++i) frame(i);
  // Switched off before the assertion, so that nothing the test framework allocates is counted.
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  src.Stop();
  // Fingers 1 and 2 are still down; a fresh start keeps them out of later tests.
  Platform::Input::Shutdown();
  Platform::Input::Init();
}

}  // namespace
