/*
 * Drives a text button through simulated touches and through a cursor, and checks its drawn colour
 * and its tap flag frame by frame. Touches are set between frames; Run then steps the button from
 * a scene task and records what each frame showed. The last test leaves the stepping to the
 * button's own task instead.
 */
#include "home/common/button_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/task.h"
#include "home_scene_support.h"

namespace {

constexpr uint32_t kGrey = 0x808080FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class ButtonTextTest : public HomeSceneTest::World {
 protected:
  struct Seen {
    bool tap;
    uint32_t color;
  };
  // Frames with the button stepped by its owner, as a screen does.
  std::vector<Seen> Run(ButtonText& b, int frames, bool cursor = false, bool sel = false, bool dec = false) {
    std::vector<Seen> seen;
    // The lambda writes to the local `seen` and `b` by reference, so the task may run only while
    // both live.
    Qv::Task task([&] {
      if (cursor)
        b.Update(sel, dec);
      else
        b.Update();
      seen.push_back({b.Tap(), b.DrawnColor().v});
    }, Qv::Priority::QV_SCENE_MAIN);
    for (int i = 0; i < frames; ++i) Frame();
    // Ends the stepping before `seen` is returned, so no later frame reaches the lambda.
    task.Clear();
    return seen;
  }
};

TEST_F(ButtonTextTest, ATapInsideIsWhiteWhileHeldAndReportsOnRelease) {
  ButtonText b("OK", 0, 0, 40);  // touch box 80 x 40
  Down(10, 5);
  auto held = Run(b, 2);
  EXPECT_EQ(held.back().color, kWhite);
  EXPECT_FALSE(held.back().tap);
  Up(10, 5);
  auto released = Run(b, 1);
  EXPECT_TRUE(released.back().tap);
  // The tap lasts for one stepped frame: the next update without a touch clears it and the colour
  // goes back to grey.
  auto after = Run(b, 1);
  EXPECT_FALSE(after.back().tap);
  EXPECT_EQ(after.back().color, kGrey);
}

TEST_F(ButtonTextTest, SlidingOutWhileHeldTurnsGreyAndReportsNoTap) {
  ButtonText b("OK", 0, 0, 40);
  Down(10, 5);
  Run(b, 1);
  // x = 200 lies beyond the 80 wide box, so the finger is still down but off the button.
  Move(200, 5);
  auto out = Run(b, 1);
  EXPECT_EQ(out.back().color, kGrey);
  Up(200, 5);
  auto released = Run(b, 2);
  EXPECT_FALSE(released[0].tap);
  EXPECT_FALSE(released[1].tap);
}

TEST_F(ButtonTextTest, ACursorDrivesTheLookAndTheTap) {
  ButtonText b("はい", 0, 0, 40);
  // With a cursor the tap follows the decide flag in every frame, so holding it gives three taps
  // in three frames, not one on release.
  for (const Seen s : Run(b, 3, true, true, true)) {
    EXPECT_TRUE(s.tap);
    EXPECT_EQ(s.color, kWhite);
  }
  // Drops the tap left by the run above; with decide false the next updates must not raise it
  // again, though selection alone keeps the text white.
  b.SetTap(false);
  for (const Seen s : Run(b, 3, true, true, false)) {
    EXPECT_FALSE(s.tap);
    EXPECT_EQ(s.color, kWhite);
  }
  for (const Seen s : Run(b, 2, true, false, false)) {
    EXPECT_FALSE(s.tap);
    EXPECT_EQ(s.color, kGrey);
  }
}

TEST_F(ButtonTextTest, ItsOwnTaskStepsItUntilDeleted) {
  // Given a priority, the button registers its own task, so a bare Frame() steps it and Run is not
  // needed.
  ButtonText b("OK", 0, 0, 40, Qv::Priority::QV_SCENE_MAIN);
  Frame();
  EXPECT_EQ(b.DrawnColor().v, kGrey);
  Down(0, 0);
  Frame();
  EXPECT_EQ(b.DrawnColor().v, kWhite);
  b.Delete();
  Up(0, 0);
  Frame();
  // No longer stepped: the release went unseen.
  EXPECT_FALSE(b.Tap());
  EXPECT_EQ(b.DrawnColor().v, kWhite);
}

}  // namespace
