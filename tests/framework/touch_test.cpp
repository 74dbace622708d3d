/*
 * Plays finger and mouse scripts through whole headless frames and checks what the touch layer
 * reports after each one. A test queues press, move and release events, runs a frame so that the
 * system object's update turns them into state for each finger, and then queries Touch by finger
 * index. The index is a slot and not the injected source id, and only slots 0 and 1 are tracked.
 * Input and touch state outlive a test, so SetUp and TearDown both rebuild them.
 */
#include "framework/input/touch.h"

#include <gtest/gtest.h>

#include <cmath>

#include <SDL2/SDL.h>

#include "framework/core/sys.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "support/headless.h"

namespace {

using Platform::Input;
using Qv::Touch;

// Virtual (origin centre, y up) to the physical pixels of a 1920x1080 screen.
constexpr float PX(float vx) {
  return vx + 960.0f;
}
// Injected coordinates run upward like virtual ones, so y is only shifted: 50 becomes 590. Mouse
// events use window points that run downward, where the same height is 490.
constexpr float PY(float vy) {
  return vy + 540.0f;
}

// Touch scripts through whole frames of the running game: the host's frame, the system object's
// per-frame update (touch first), with fingers injected as the platform queues them.
class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    // Restarting Input drops fingers and queued events of an earlier test before the system object
    // starts to read them.
    Input::Shutdown();
    Input::Init();
    Touch::Reset();
    Qv::Sys::Create();
    // One frame without input, so that a script's first event meets a system object that is
    // already updating.
    QvTest::RunFrames(1);
  }
  void TearDown() override {
    QvTest::ResetWorld();
    Input::Shutdown();
    // Input is started again because some tests shut it down themselves.
    Input::Init();
    Touch::Reset();
  }
  void Frame(double dt = 1.0 / 60.0) { QvTest::RunFrames(1, dt); }
  void Down(int src, float vx, float vy) { Input::InjectDown(src, PX(vx), PY(vy)); }
  void MoveTo(int src, float vx, float vy) { Input::InjectMove(src, PX(vx), PY(vy)); }
  void Up(int src, float vx, float vy) { Input::InjectUp(src, PX(vx), PY(vy)); }
};

TEST_F(TouchTest, TapInsideSlop) {
  Down(7, 100, 50);
  Frame();
  EXPECT_TRUE(Touch::Edge(0));
  EXPECT_TRUE(Touch::Push(0));
  EXPECT_FLOAT_EQ(Touch::X(0), 100.0f);
  EXPECT_FLOAT_EQ(Touch::Y(0), 50.0f);
  EXPECT_EQ(Touch::Count(), 1);
  MoveTo(7, 110, 60);  // 20 of the 64 allowance
  Frame();
  EXPECT_FALSE(Touch::Edge(0));
  EXPECT_TRUE(Touch::Move(0));
  EXPECT_FLOAT_EQ(Touch::DeltaX(0), 10.0f);
  Up(7, 110, 60);
  Frame();
  EXPECT_TRUE(Touch::End(0));
  // Push still holds in the frame that reports End and drops one frame later, so a release can be
  // handled by code that asks for Push first.
  EXPECT_TRUE(Touch::Push(0));
  // Movement is charged as the sum of both axes: 10 across and 10 up take 20 from 64 and leave 44.
  EXPECT_FLOAT_EQ(Touch::Get(0).Over, 44.0f);
  // The box is given by centre and full size, here 80 to 120 by 30 to 70. The release at (110, 60)
  // is inside it and allowance is left, so this is a tap and not a flick.
  EXPECT_TRUE(Touch::CheckTap(100, 50, 40, 40, 0));
  EXPECT_FALSE(Touch::CheckFlick(100, 50, 40, 40, 0));
  EXPECT_FALSE(Touch::CheckTap(300, 300, 40, 40, 0));
  Frame();
  EXPECT_FALSE(Touch::Push(0));
  EXPECT_FALSE(Touch::End(0));
  EXPECT_EQ(Touch::Count(), 0);
}

TEST_F(TouchTest, ReleaseAtSameSpotKeepsFullAllowance) {
  Down(1, 0, 0);
  Frame();
  Up(1, 0, 0);
  Frame();
  EXPECT_TRUE(Touch::End(0));
  EXPECT_TRUE(Touch::Push(0));
  EXPECT_FLOAT_EQ(Touch::Get(0).Over, 64.0f);
  EXPECT_TRUE(Touch::CheckTap(0, 0, 10, 10, 0));
  EXPECT_FALSE(Touch::CheckFlick(0, 0, 10, 10, 0));
}

TEST_F(TouchTest, FlickSpendsAllowance) {
  Down(1, 0, 0);
  Frame();
  MoveTo(1, 20, 10);
  Frame();
  Up(1, 40, 30);  // 40 right, 30 up: 70 of 64 spent
  Frame();
  // The steps cost 20 + 10 and then 20 + 20, so 64 - 70 = -6.
  EXPECT_FLOAT_EQ(Touch::Get(0).Over, -6.0f);
  // Start and end both lie in this large box; the spent allowance alone rules out the tap.
  EXPECT_FALSE(Touch::CheckTap(0, 0, 200, 200, 0));
  EXPECT_TRUE(Touch::CheckFlick(0, 0, 20, 20, 0));   // start inside, end outside
  EXPECT_FALSE(Touch::CheckFlick(40, 30, 4, 4, 0));  // start outside
}

TEST_F(TouchTest, DragWhileHeld) {
  Down(1, -100, 0);
  Frame();
  // The finger is down inside the box but has not moved yet, so this is no drag.
  EXPECT_FALSE(Touch::CheckDrag(-100, 0, 20, 20, 0));
  for (int i = 1; i <= 5; ++i) {
    MoveTo(1, -100 + 20.0f * i, 0);
    Frame();
  }
  // A drag is judged by where it started: the finger is now at (0, 0), well outside this box.
  EXPECT_TRUE(Touch::CheckDrag(-100, 0, 20, 20, 0));
  EXPECT_FALSE(Touch::CheckTapPush(-100, 0, 20, 20, 0));  // current point left the box
  EXPECT_TRUE(Touch::CheckPush(0, 0, 20, 20, 0));
  EXPECT_FLOAT_EQ(Touch::StartX(0), -100.0f);
  EXPECT_FLOAT_EQ(Touch::Get(0).Over, -36.0f);
}

TEST_F(TouchTest, LongTapAfterOneSecondOfRealTime) {
  Down(1, 0, 0);
  // The frame that delivers the press starts the count at zero, so its own 0.25 s is not included.
  // Three more frames reach only 0.75 s.
  Frame(0.25);
  for (int i = 0; i < 3; ++i) {
    Frame(0.25);
    EXPECT_FALSE(Touch::LongTap(0)) << i;
  }
  Frame(0.25);  // 1.0 s since the press
  EXPECT_TRUE(Touch::LongTap(0));
  EXPECT_TRUE(Touch::CheckLongTap(0, 0, 10, 10, 0));
  EXPECT_FALSE(Touch::CheckLongTap(100, 0, 10, 10, 0));
  Frame(0.25);
  // Stays true while the finger is held, so a caller that wants to react once must remember that
  // it did.
  EXPECT_TRUE(Touch::LongTap(0));
  Up(1, 0, 0);
  Frame(0.25);
  EXPECT_TRUE(Touch::End(0));
  EXPECT_TRUE(Touch::LongTap(0));  // still in its release frame
  Frame(0.25);
  EXPECT_FALSE(Touch::LongTap(0));
}

TEST_F(TouchTest, LongTapClockIgnoresTimeScale) {
  // Scaled time stands still here, so only a count of real seconds can reach the limit: the press
  // frame counts nothing, and the next two add 0.5 s each.
  Platform::GetClock().SetTimeScale(0.0f);
  Down(1, 0, 0);
  Frame(0.5);
  Frame(0.5);
  Frame(0.5);
  EXPECT_TRUE(Touch::LongTap(0));
  Platform::GetClock().SetTimeScale(1.0f);
}

TEST_F(TouchTest, LongTapCancelledByMovement) {
  Down(1, 0, 0);
  Frame(0.5);
  // Moving 70 overspends the allowance of 64. A full second still passes after the press, so it is
  // the movement that prevents the long tap.
  MoveTo(1, 70, 0);
  Frame(0.5);
  Frame(0.5);
  EXPECT_FALSE(Touch::LongTap(0));
}

TEST_F(TouchTest, PushAndEdge) {
  Down(1, 0, 0);
  Frame();
  EXPECT_TRUE(Touch::CheckEdge(0, 0, 10, 10, 0));
  EXPECT_TRUE(Touch::CheckPush(0, 0, 10, 10, 0));
  Frame();
  EXPECT_FALSE(Touch::CheckEdge(0, 0, 10, 10, 0));
  EXPECT_TRUE(Touch::CheckPush(0, 0, 10, 10, 0));
  // Holding still keeps Push but gives no Move.
  EXPECT_FALSE(Touch::Move(0));
  EXPECT_TRUE(Touch::Push(0));
}

TEST_F(TouchTest, PressAndReleaseInOneFrameComeOverTwoFrames) {
  Down(1, 5, 5);
  Up(1, 5, 5);
  // The first frame takes only the press; the release waits for the next one, so Edge and End do
  // not fall together.
  Frame();
  EXPECT_TRUE(Touch::Edge(0));
  EXPECT_FALSE(Touch::End(0));
  Frame();
  EXPECT_TRUE(Touch::End(0));
  EXPECT_TRUE(Touch::CheckTap(5, 5, 10, 10, 0));
  // Two whole taps queued in a single frame are both seen.
  Down(1, 5, 5);
  Up(1, 5, 5);
  Down(1, 5, 5);
  Up(1, 5, 5);
  int taps = 0;
  // Two taps need a press frame and a release frame each, so four frames. The other two are idle
  // and must not count a tap again.
  for (int i = 0; i < 6; ++i) {
    Frame();
    if (Touch::CheckTap(5, 5, 10, 10, 0)) ++taps;
  }
  EXPECT_EQ(taps, 2);
}

TEST_F(TouchTest, VanishedFingerIsReleasedAndNextTouchIsAPress) {
  Down(1, 0, 0);
  Frame();
  MoveTo(1, 30, 0);
  Frame();
  // Simulate the vanish: forget the platform's fingers without any ended event.
  Input::Shutdown();
  Frame();
  EXPECT_TRUE(Touch::Get(0).End);
  // In an ordinary release Push still holds during the End frame. Here it is already gone, so the
  // raw record is read instead of the queries.
  EXPECT_FALSE(Touch::Get(0).push_);
  Frame();
  EXPECT_FALSE(Touch::Push(0));
  Down(2, 300, 200);
  Frame();
  EXPECT_TRUE(Touch::Edge(0));
  // The old finger was last at (30, 0). Measured from there the new press would jump by 270, spend
  // the allowance and turn the tap below into a flick.
  EXPECT_FLOAT_EQ(Touch::DeltaX(0), 0.0f);
  Up(2, 300, 200);
  Frame();
  EXPECT_TRUE(Touch::CheckTap(300, 200, 10, 10, 0));
  EXPECT_FALSE(Touch::CheckFlick(300, 200, 10, 10, 0));
}

TEST_F(TouchTest, CancelledTouchEnds) {
  Down(1, 0, 0);
  Frame();
  // A cancel carries no position, yet it ends the touch as a release does: End in this frame, Push
  // gone in the next.
  Input::InjectCancel(1);
  Frame();
  EXPECT_TRUE(Touch::End(0));
  Frame();
  EXPECT_FALSE(Touch::Push(0));
}

TEST_F(TouchTest, TwoFingersAndIdsAboveOneIgnored) {
  Down(1, -100, 0);
  Down(2, 100, 0);
  Down(3, 0, 300);  // third finger: id 2
  Frame();
  EXPECT_EQ(Touch::Count(), 2);
  EXPECT_TRUE(Touch::Edge(0));
  EXPECT_TRUE(Touch::Edge(1));
  EXPECT_FLOAT_EQ(Touch::X(1), 100.0f);
  EXPECT_FALSE(Touch::Push(2));
  Up(1, -100, 0);
  Frame();
  EXPECT_TRUE(Touch::End(0));
  // Slots do not close up: the second finger keeps index 1 after the first has lifted.
  EXPECT_TRUE(Touch::Push(1));
  Frame();
  // Only finger 1 left: Count is still 2 and a pinch runs against finger 0's last record.
  EXPECT_EQ(Touch::Count(), 2);
  EXPECT_FALSE(Touch::Push(0));
  EXPECT_TRUE(Touch::Pinch::Check());
}

TEST_F(TouchTest, Pinch) {
  Down(1, -50, 0);
  Down(2, 50, 0);
  Frame();
  EXPECT_TRUE(Touch::Pinch::Check());
  EXPECT_FLOAT_EQ(Touch::Pinch::Scale(), 1.0f);
  MoveTo(1, -55, 10);
  MoveTo(2, 55, 10);
  Frame();
  // The distance between the fingers grows from 100 to 110. Both also move up by 10, which shifts
  // the midpoint but not the scale.
  EXPECT_NEAR(Touch::Pinch::Scale(), 1.1f, 1e-6);
  EXPECT_FLOAT_EQ(Touch::Pinch::X(), 0.0f);
  EXPECT_FLOAT_EQ(Touch::Pinch::Y(), 10.0f);
  Up(2, 55, 10);
  // The first frame reports the release, and after the second the slot is empty. A pinch ends when
  // finger 1 goes, whereas losing finger 0 leaves it running.
  Frame();
  Frame();
  EXPECT_FALSE(Touch::Pinch::Check());
}

TEST_F(TouchTest, EnableMutesEveryQuery) {
  Down(1, 0, 0);
  Down(2, 100, 0);
  Frame();
  // The flag mutes the queries and not the update, so the state behind them goes on changing.
  Touch::Enable = false;
  EXPECT_FALSE(Touch::Push(0));
  EXPECT_FALSE(Touch::Edge(0));
  EXPECT_FALSE(Touch::CheckEdge(0, 0, 10, 10, 0));
  EXPECT_FALSE(Touch::CheckPush(Qv::Rect(-5, -5, 10, 10), 0));
  EXPECT_FALSE(Touch::CheckTapPush(Qv::Position4(-5, -5, 10, 10), 0));
  EXPECT_FALSE(Touch::CheckPush(0, 0, 5.0f, 0));
  EXPECT_FALSE(Touch::Pinch::Check());
  EXPECT_FLOAT_EQ(Touch::X(1), 100.0f);  // positions and counts still report
  EXPECT_EQ(Touch::Count(), 2);
  Frame(0.6);
  Frame(0.6);  // the state keeps updating while muted
  Up(1, 0, 0);
  Frame();
  EXPECT_TRUE(Touch::Get(0).End);
  EXPECT_FALSE(Touch::End(0));
  EXPECT_FALSE(Touch::CheckTap(0, 0, 10, 10, 0));
  EXPECT_FALSE(Touch::LongTap(0));
  EXPECT_FALSE(Touch::CheckLongTap(0, 0, 10, 10, 0));
  // Switched on again within the release frame, so the tap and the long tap, timed while muted,
  // can be read without another frame.
  Touch::Enable = true;
  EXPECT_TRUE(Touch::CheckTap(0, 0, 10, 10, 0));
  EXPECT_TRUE(Touch::LongTap(0));
}

TEST_F(TouchTest, EnableMutesFlickDragAndMove) {
  Down(1, 0, 0);
  Frame();
  MoveTo(1, 100, 0);
  Frame();
  Touch::Enable = false;
  EXPECT_FALSE(Touch::Move(0));
  EXPECT_FALSE(Touch::CheckDrag(0, 0, 10, 10, 0));
  Touch::Enable = true;
  // Asked again in the same frame with nothing changed but the flag, so the false answers above
  // came from muting.
  EXPECT_TRUE(Touch::Move(0));
  EXPECT_TRUE(Touch::CheckDrag(0, 0, 10, 10, 0));
  Up(1, 100, 0);
  Frame();
  Touch::Enable = false;
  EXPECT_FALSE(Touch::CheckFlick(0, 0, 10, 10, 0));
  Touch::Enable = true;
  EXPECT_TRUE(Touch::CheckFlick(0, 0, 10, 10, 0));
}

// A press position and whether the box, the rectangle and the circle should each be hit.
struct HitCase {
  float px, py;
  bool box, rect, circle;
};

// Box and rectangle include their left, right and bottom edges but not the top: (0, -50) hits and
// (0, 50) does not. The circle includes its rim: (35, 35) has a squared distance of 2450 against
// 2500 and hits, while (36, 36) has 2592 and misses.
TEST_F(TouchTest, HitShapesAndTheirBounds) {
  // Box centred (0,0) 100x100, the rectangle covering the same area, circle radius 50.
  const HitCase cases[] = {
      {0, 0, true, true, true},     {50, 0, true, true, true},  {-50, 0, true, true, true},
      {0, 50, false, false, true},  {0, -50, true, true, true}, {50, 49, true, true, false},
      {51, 0, false, false, false}, {35, 35, true, true, true}, {36, 36, true, true, false},
  };
  for (const HitCase& c : cases) {
    // Drops the previous case's finger, so that the new press lands in slot 0 again.
    Input::Shutdown();
    Touch::Reset();
    Down(1, c.px, c.py);
    Frame();
    EXPECT_EQ(Touch::CheckPush(0, 0, 100, 100, 0), c.box) << c.px << "," << c.py;
    EXPECT_EQ(Touch::CheckPush(Qv::Rect(-50, -50, 100, 100), 0), c.rect) << c.px << "," << c.py;
    EXPECT_EQ(Touch::CheckPush(0, 0, 50.0f, 0), c.circle) << c.px << "," << c.py;
    // Compared with the type's own CheckHit instead of the table, so this overload must follow
    // that rule, edges included.
    EXPECT_EQ(Touch::CheckPush(Qv::Position4(-50, -50, 100, 100), 0),
              Qv::Position4(-50, -50, 100, 100).CheckHit(c.px, c.py));
  }
}

TEST_F(TouchTest, BadFingerIdIsIdle) {
  Down(1, 0, 0);
  Frame();
  // Finger 0 is down at the centre, so these answers are false because of the index alone. An
  // index outside 0 and 1 must count as idle and not reach past the slots.
  EXPECT_FALSE(Touch::Push(-1));
  EXPECT_FALSE(Touch::Push(2));
  EXPECT_FALSE(Touch::CheckTap(0, 0, 10, 10, 5));
}

// Whole frames of the running game: SDL's own event queue, the host's poll and the system object's
// per-frame update, with the mouse as finger 0.
class TouchHostTest : public TouchTest {
 protected:
  // Motion and button events use different members of SDL's event union, so the type decides which
  // one is filled. Motion also carries the held left button as a mask. SDL_PushEvent returns 1 on
  // success, 0 when a filter drops the event and a negative value on error.
  static void Mouse(uint32_t type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
      ev.motion.x = x;
      ev.motion.y = y;
      ev.motion.state = SDL_BUTTON_LMASK;
    } else {
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = x;
      ev.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
};

TEST_F(TouchHostTest, MouseTapThroughHostFrames) {
  // Window point (1060, 490) is 100 right of the centre and 50 above it, so the y axis is flipped
  // on the way to virtual coordinates.
  Mouse(SDL_MOUSEBUTTONDOWN, 960 + 100, 540 - 50);  // window points, top left origin
  QvTest::RunFrames(1);
  EXPECT_TRUE(Touch::Edge(0));
  EXPECT_FLOAT_EQ(Touch::X(0), 100.0f);
  EXPECT_FLOAT_EQ(Touch::Y(0), 50.0f);
  Mouse(SDL_MOUSEMOTION, 960 + 110, 540 - 50);
  QvTest::RunFrames(1);
  EXPECT_TRUE(Touch::Move(0));
  Mouse(SDL_MOUSEBUTTONUP, 960 + 110, 540 - 50);
  QvTest::RunFrames(1);
  EXPECT_TRUE(Touch::CheckTap(100, 50, 40, 40, 0));
  QvTest::RunFrames(1);
  EXPECT_FALSE(Touch::Push(0));
}

TEST_F(TouchHostTest, ClickWithinOneFrameIsNotLost) {
  Mouse(SDL_MOUSEBUTTONDOWN, 960, 540);
  Mouse(SDL_MOUSEBUTTONUP, 960, 540);
  // Both events wait in SDL's queue and are polled in one frame, yet they must still be spread
  // over two.
  QvTest::RunFrames(1);
  EXPECT_TRUE(Touch::Edge(0));
  QvTest::RunFrames(1);
  EXPECT_TRUE(Touch::CheckTap(0, 0, 10, 10, 0));
}

TEST_F(TouchHostTest, LongTapOnRealTimeFrames) {
  Mouse(SDL_MOUSEBUTTONDOWN, 960, 540);
  // The press frame runs separately because its time does not count; the next three reach 0.75 s
  // and one more reaches the full second.
  QvTest::RunFrames(1, 0.25);
  QvTest::RunFrames(3, 0.25);
  EXPECT_FALSE(Touch::LongTap(0));
  QvTest::RunFrames(1, 0.25);
  EXPECT_TRUE(Touch::CheckLongTap(0, 0, 10, 10, 0));
}

TEST_F(TouchHostTest, EscapeIsTheBackKey) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
  QvTest::RunFrames(1);
  EXPECT_TRUE(Input::BackKeyDown());
  QvTest::RunFrames(1);
  EXPECT_FALSE(Input::BackKeyDown());
  // No key release was pushed, so the key still counts as held, while BackKeyDown held for one
  // frame only.
  EXPECT_TRUE(Input::BackKey());
}

}  // namespace
