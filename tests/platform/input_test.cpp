/*
 * Feeds hand-made SDL events through the host's dispatcher and checks the touch list and back key
 * that come out. The helpers build one event each and dispatch it at once; Frame then begins a new
 * clock frame and reads the list, so what was sent before a Frame call shows up in that frame or a
 * later one. Input, clock and screen size are process-wide, so each test starts from fresh input,
 * a manual clock and an 800x600 screen, which the expected pixel positions rely on.
 */
#include "platform/input/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/host/sdl_events.h"

namespace {

using Platform::Input;
using Platform::TouchPhase;
using Platform::TouchPoint;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Shutdown();
    Input::Init();
    Platform::Host::SetScreenSize(800, 600);
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);
  }
  void TearDown() override {
    Input::Shutdown();
    Platform::GetClock().Reset();
    Platform::Host::SetScreenSize(1920, 1080);
  }
  std::vector<TouchPoint> Frame() {
    // The touch list is built once per clock frame, so without a new frame Touches would give the
    // previous list again. The result is copied, which lets a test hold on to it while later
    // frames are built.
    Platform::GetClock().Step(1.0 / 60.0);
    Platform::GetClock().BeginFrame();
    auto t = Input::Touches();
    return {t.begin(), t.end()};
  }
  // Positions are fractions of the screen with y running down, as SDL reports fingers. The touch
  // id only has to differ from SDL_MOUSE_TOUCHID, which marks touches made from a mouse.
  static void Finger(uint32_t type, SDL_FingerID id, float nx, float ny) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = 3;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = nx;
    ev.tfinger.y = ny;
    Platform::DispatchSdlEvent(ev);
  }
  // For motion, `held` sets the left-button bit that tells a drag from hovering; button events
  // ignore it. `which` names the mouse, and SDL_TOUCH_MOUSEID there marks an event SDL made from a
  // touch.
  static void Mouse(uint32_t type, int x, int y, bool held = true, uint32_t which = 0) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
      ev.motion.which = which;
      ev.motion.x = x;
      ev.motion.y = y;
      ev.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else {
      ev.button.which = which;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = x;
      ev.button.y = y;
    }
    Platform::DispatchSdlEvent(ev);
  }
  static void Key(uint32_t type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = sym;
    ev.key.repeat = static_cast<uint8_t>(repeat);
    Platform::DispatchSdlEvent(ev);
  }
};

TEST_F(InputTest, FingerPhasesInPhysicalPixelsFromBottomLeft) {
  Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f);
  auto t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].finger_id, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::BEGAN);
  // 0.25 * 800 = 200 across. Down from the top is 0.25 * 600 = 150, which turned to a bottom-left
  // origin gives 600 - 150 = 450.
  EXPECT_FLOAT_EQ(t[0].x, 200.0f);
  EXPECT_FLOAT_EQ(t[0].y, 450.0f);  // a quarter down from the top
  t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::STATIONARY);
  Finger(SDL_FINGERMOTION, 11, 0.5f, 0.25f);
  t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::MOVED);
  EXPECT_FLOAT_EQ(t[0].dx, 200.0f);
  Finger(SDL_FINGERUP, 11, 0.5f, 0.5f);
  t = Frame();
  ASSERT_EQ(t.size(), 1u);
  // A lifted finger stays in the list for one more frame, at the place where it was released, and
  // is gone in the next.
  EXPECT_EQ(t[0].phase, TouchPhase::ENDED);
  EXPECT_FLOAT_EQ(t[0].y, 300.0f);
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, MouseIsFingerZero) {
  Mouse(SDL_MOUSEMOTION, 10, 10, false);  // hovering is not a touch
  EXPECT_TRUE(Frame().empty());
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  auto t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].finger_id, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::BEGAN);
  EXPECT_FLOAT_EQ(t[0].x, 100.0f);
  // Mouse events come in pixels from the top, so only the flip applies: 600 - 100 = 500.
  EXPECT_FLOAT_EQ(t[0].y, 500.0f);
  Mouse(SDL_MOUSEMOTION, 120, 100);
  t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::MOVED);
  Mouse(SDL_MOUSEBUTTONUP, 120, 100);
  t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::ENDED);
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  // (400, 300) is the same spot as the finger at (0.5, 0.5). Were it taken as a real mouse press,
  // the list would hold two touches.
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 300, true, SDL_TOUCH_MOUSEID);
  auto t = Frame();
  EXPECT_EQ(t.size(), 1u);
}

TEST_F(InputTest, TouchesMadeFromTheMouseAreNotCountedTwice) {
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 300);
  SDL_Event ev{};
  ev.type = SDL_FINGERDOWN;
  ev.tfinger.touchId = SDL_MOUSE_TOUCHID;
  ev.tfinger.x = ev.tfinger.y = 0.5f;
  Platform::DispatchSdlEvent(ev);
  EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(InputTest, FingerAndMouseTakeLowestFreeIds) {
  Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Finger(SDL_FINGERDOWN, 6, 0.2f, 0.2f);
  auto t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].finger_id, 0);
  EXPECT_EQ(t[1].finger_id, 1);
  Finger(SDL_FINGERUP, 5, 0.1f, 0.1f);
  // The first frame reports finger 5 as ended and the second no longer lists it, so id 0 is free
  // when the mouse goes down. Finger 6 keeps id 1 throughout, and the list comes in id order
  // although the mouse was pressed last.
  Frame();
  Frame();
  Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
  t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].finger_id, 0);  // the freed id
  EXPECT_EQ(t[0].phase, TouchPhase::BEGAN);
  EXPECT_EQ(t[1].finger_id, 1);
}

TEST_F(InputTest, PressAndReleaseInOneFrameSpanTwoFrames) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 1, 0.6f, 0.5f);
  Finger(SDL_FINGERUP, 1, 0.6f, 0.5f);
  // Two whole taps arrive before the first frame. Each frame shows just one change of phase, so
  // they spread over four frames and no press or release is lost.
  const TouchPhase want[] = {TouchPhase::BEGAN, TouchPhase::ENDED, TouchPhase::BEGAN, TouchPhase::ENDED};
  for (TouchPhase phase : want) {
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, phase);
  }
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, FocusLossCancelsHeldFingers) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Platform::DispatchSdlEvent(ev);
  auto t = Frame();
  ASSERT_EQ(t.size(), 1u);
  // Reported once as canceled rather than ended, so that losing focus can be told from a real
  // release.
  EXPECT_EQ(t[0].phase, TouchPhase::CANCELED);
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, ListIsBuiltOncePerFrame) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::BEGAN);  // a second query in the same frame
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::BEGAN);  // the release waits for the next frame
  EXPECT_EQ(Frame()[0].phase, TouchPhase::ENDED);
}

TEST_F(InputTest, EscapeIsTheBackKey) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(Input::BackKeyDown());
  EXPECT_TRUE(Input::BackKey());
  Key(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // auto-repeat
  // A repeat is not a new press: BackKeyDown tells of the press only in its own frame, while
  // BackKey stays true until the key is up.
  Frame();
  EXPECT_FALSE(Input::BackKeyDown());
  EXPECT_TRUE(Input::BackKey());
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Frame();
  EXPECT_FALSE(Input::BackKey());
  Key(SDL_KEYDOWN, SDLK_a);
  Frame();
  EXPECT_FALSE(Input::BackKeyDown());
}

TEST_F(InputTest, FloodOfEventsIsBounded) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  // The 5000 moves must not take a frame each, nor push out the release behind them: the press
  // shows in the first frame and the end already in the second.
  for (int i = 0; i < 5000; ++i) Finger(SDL_FINGERMOTION, 1, (i % 100) / 100.0f, 0.5f);
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 99, 0.5f, 0.5f);  // unknown finger
  EXPECT_EQ(Frame().size(), 1u);
  auto t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::ENDED);
}

}  // namespace
