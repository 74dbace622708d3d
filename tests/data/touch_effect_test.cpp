/*
 * Checks the ripples drawn where the screen is pressed. TouchEffect::Create makes one lasting
 * object, a task and a ring of SIZE animation players; each press places the player at Index,
 * starts it and moves Index on, wrapping to 0 after the last. The tests send presses, run frames
 * and then look at the players, as a press takes effect only when a frame runs. OnDestroy takes
 * everything down and Create can follow it again.
 */
#include "data/ui/touch_effect.h"

#include <gtest/gtest.h>

#include "framework/ae/ae_player.h"
#include "framework/core/task.h"
#include "platform/host/object.h"
#include "popup_test_support.h"

namespace {

class TouchEffectTest : public UiTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    TouchEffect::Create();
    for (int i = 0; i < TouchEffect::SIZE; ++i) ASSERT_TRUE(TouchEffect::Player(i)->Ready()) << i;
  }
  void TearDownServices() override { TouchEffect::OnDestroy(); }
  // Ripples still running (a finished one holds its last frame).
  static int Playing() {
    int n = 0;
    for (int i = 0; i < TouchEffect::SIZE; ++i) {
      const auto& p = TouchEffect::Player(i);
      // A finished ripple stays active on its last frame, so Active alone would count it too.
      n += p->Active && !p->EndFrame ? 1 : 0;
    }
    return n;
  }
};

TEST_F(TouchEffectTest, RippleAtTheFingerEvenWhileTouchIsHeldBack) {
  struct Case {
    bool gate;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    Frame(40);  // earlier ripples end
    // Index names the player the next press will take, so it has to be read before the press.
    const int at = TouchEffect::Index();
    Qv::Touch::Enable = c.gate;
    Down(300, -200);
    Frame();
    const auto& p = TouchEffect::Player(at);
    EXPECT_TRUE(p->Active && !p->EndFrame) << "gate " << c.gate;
    EXPECT_FLOAT_EQ(p->X, 300.0f);
    EXPECT_FLOAT_EQ(p->Y, -200.0f);
    EXPECT_FALSE(p->Loop);
    EXPECT_TRUE(p->UnscaleTime);
    // The ripple reads the press past the gate and must leave the gate as it found it. It is
    // opened again below before the finger is lifted.
    EXPECT_EQ(Qv::Touch::Enable, c.gate);
    Qv::Touch::Enable = true;
    Up(300, -200);
    Frame();
  }
}

TEST_F(TouchEffectTest, OneRipplePerPressOfFingerZeroOnly) {
  Down(0, 0, 1);
  Frame(10);  // held
  // Index has moved by one although the finger was held for ten frames: the start of a press
  // counts, not its being down.
  EXPECT_EQ(TouchEffect::Index(), 1);
  EXPECT_EQ(Playing(), 1);
  Down(200, 0, 2);  // a second finger
  Frame(3);
  EXPECT_EQ(TouchEffect::Index(), 1);
  EXPECT_EQ(Playing(), 1);
  // The first finger leaves before the second, and the one that remains must not be taken for a
  // new press.
  Up(0, 0, 1);
  Up(200, 0, 2);
  Frame(2);
  EXPECT_EQ(TouchEffect::Index(), 1);
}

TEST_F(TouchEffectTest, RipplesRunOutAndTheFifthRestartsTheOldest) {
  for (int i = 0; i < TouchEffect::SIZE; ++i) {
    Down(static_cast<float>(i * 100), 0);
    Frame();
    Up(static_cast<float>(i * 100), 0);
    Frame();
  }
  // The presses follow each other two frames apart, so none has run out yet and all players are
  // busy. Index is back at 0, the oldest.
  EXPECT_EQ(Playing(), TouchEffect::SIZE);
  EXPECT_EQ(TouchEffect::Index(), 0);
  const int oldest_frame = TouchEffect::Player(0)->Frame;
  EXPECT_GT(oldest_frame, 0);  // drawn (and so advanced) by the drawing task
  Down(-500, 100);
  Frame();
  EXPECT_FLOAT_EQ(TouchEffect::Player(0)->X, -500.0f);
  // The busy player is started over rather than left to finish, so its frame falls below the one
  // noted before the press.
  EXPECT_LT(TouchEffect::Player(0)->Frame, oldest_frame);
  EXPECT_EQ(TouchEffect::Index(), 1);
  Up(-500, 100);
  Frame(UiContent::kRippleFrames + 8);
  EXPECT_EQ(Playing(), 0);  // not looping: each one plays once
}

TEST_F(TouchEffectTest, TeardownIsCompleteAndSafeTwice) {
  const int tasks = Qv::Task::Count();
  // The pointer is kept past the teardown only to ask Alive about it; nothing is read through it
  // afterwards.
  auto* obj = TouchEffect::Object();
  ASSERT_TRUE(Platform::SceneObject::Alive(obj));
  EXPECT_TRUE(obj->Persistent());
  EXPECT_EQ(obj->Name(), "TouchEffect");
  TouchEffect::OnDestroy();
  TouchEffect::OnDestroy();
  Frame();
  // The count was taken while the effect existed, so its own single task is what is missing now.
  EXPECT_EQ(Qv::Task::Count(), tasks - 1);
  EXPECT_FALSE(Platform::SceneObject::Alive(obj));
  EXPECT_FALSE(TouchEffect::Player(0));
  Down(0, 0);
  Frame();  // nothing left to react
  Up(0, 0);
  Frame();
  // Made again, there is one effect object, not two.
  TouchEffect::Create();
  TouchEffect::Create();
  Frame();
  int objects = 0;
  for (auto* root : Platform::ObjectWorld::PersistentRoots())
    objects += root->Name() == "TouchEffect" ? 1 : 0;
  EXPECT_EQ(objects, 1);
  // Equal to the first count, so the second Create added no second task either.
  EXPECT_EQ(Qv::Task::Count(), tasks);
}

}  // namespace
