// The persistent per-frame object: one instance, kept across scenes, hides the bars after start.

#include "app/start/user_update.h"

#include <gtest/gtest.h>

#include "app/start/back_key.h"
#include "app_test_support.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "platform/device/system_bars.h"

namespace {

using Util::AndroidSupport;

// Adds up the persistent and the scene roots, so a second object of the same name is caught
// whichever list it lands in. Objects below a parent are not looked at.
int CountRoots(const char* name) {
  int n = 0;
  for (auto* o : Platform::ObjectWorld::PersistentRoots()) n += o->Name() == name ? 1 : 0;
  for (auto* o : Platform::ObjectWorld::SceneRoots()) n += o->Name() == name ? 1 : 0;
  return n;
}

class UserUpdateTest : public ::testing::Test {
 protected:
  // The host must be up before the world and the test doubles are reset. Two empty scenes are
  // registered, so a test can load B over A and see what survives.
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    AppTest::ResetInput();
    AndroidSupport::ResetForTest();
    Platform::SystemBars::ResetForTest();
    Platform::Scenes::Register("A", [] {});
    Platform::Scenes::Register("B", [] {});
    Platform::Scenes::LoadNow("A");
  }
  // A test may end with a live instance, as the last one here does, and that instance outlives
  // scene loads, so it is destroyed by hand before the world is cleared.
  void TearDown() override {
    UserUpdate::Destroy();
    QvTest::ResetWorld();
    AndroidSupport::ResetForTest();
    Platform::SystemBars::ResetForTest();
  }
};

TEST_F(UserUpdateTest, OneInstanceThatOutlivesSceneLoads) {
  UserUpdate::Create();
  UserUpdate* first = UserUpdate::Instance();
  ASSERT_NE(first, nullptr);
  // With an instance already there, a second Create must leave it in place: same pointer, still
  // one root.
  UserUpdate::Create();
  EXPECT_EQ(UserUpdate::Instance(), first);
  EXPECT_EQ(CountRoots(UserUpdate::OBJECT_NAME), 1);
  EXPECT_TRUE(first->Owner()->Persistent());
  Platform::Scenes::LoadNow("B");
  QvTest::RunFrames(1);
  EXPECT_EQ(UserUpdate::Instance(), first);
  EXPECT_EQ(CountRoots(UserUpdate::OBJECT_NAME), 1);
}

TEST_F(UserUpdateTest, StartAsksForHiddenBarsWhichTheFirstFramesApply) {
  // Starts from FULL so that NONE after one frame proves the object itself made the request.
  AndroidSupport::BarType = AndroidSupport::BAR_TYPE::FULL;
  UserUpdate::Create();
  QvTest::RunFrames(1);
  EXPECT_EQ(AndroidSupport::BarType, AndroidSupport::BAR_TYPE::NONE);
  QvTest::RunFrames(4);
  EXPECT_EQ(Platform::SystemBars::StatusBar(), Platform::SystemBars::Mode::HIDDEN);
  EXPECT_EQ(Platform::SystemBars::NavigationBar(), Platform::SystemBars::Mode::HIDDEN);
  // Changing BarType is only a request. By the fifth frame it has reached the system bars, in one
  // set call and one full-screen call.
  EXPECT_EQ(Platform::SystemBars::SetCount(), 1);
  EXPECT_EQ(Platform::SystemBars::FullScreenCount(), 1);
  QvTest::RunFrames(10);
  EXPECT_EQ(Platform::SystemBars::SetCount(), 1) << "hidden once, and they stay hidden";
}

TEST_F(UserUpdateTest, DestroyedItStepsNothingAndIsSafeTwice) {
  UserUpdate::Create();
  // Six frames are more than the five in which the bars get applied, so the count read below has
  // already settled.
  QvTest::RunFrames(6);
  UserUpdate::Destroy();
  UserUpdate::Destroy();
  QvTest::RunFrames(1);
  EXPECT_EQ(UserUpdate::Instance(), nullptr);
  EXPECT_EQ(CountRoots(UserUpdate::OBJECT_NAME), 0);
  const int sets = Platform::SystemBars::SetCount();
  // A new request is left pending with no instance to step it, so six more frames must not raise
  // the set count.
  AndroidSupport::BarType = AndroidSupport::BAR_TYPE::FULL;
  QvTest::RunFrames(6);
  EXPECT_EQ(Platform::SystemBars::SetCount(), sets);
  UserUpdate::Create();  // and can be made again
  EXPECT_NE(UserUpdate::Instance(), nullptr);
}

}  // namespace
