/*
 * Boots the framework's system object in a headless host and checks its frame counting, start-up,
 * order of work within a frame and reaction to a resize. Boot loads a start scene and sets the
 * entry callbacks before it creates the system object; from then on the tests drive time by
 * running frames of a chosen length. Scene, entry callbacks, task and routine append to one shared
 * log, so order is checked by comparing strings.
 */
#include "framework/core/sys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/base_scene.h"
#include "framework/draw/graphic.h"
#include "framework/core/scene_manager.h"
#include "framework/core/task.h"
#include "platform/host/clock.h"
#include "platform/host/object.h"
#include "platform/host/routine.h"
#include "support/headless.h"

namespace {

std::vector<std::string> g_log;

TEST(SysFrameCount, RoundsHalfUp) {
  struct Case {
    float delta;
    int frames;
  };
  // Seconds times 60, rounded with halves going up: 0.025 s is 1.5 and gives 2, 0.0249 s is 1.494
  // and gives 1, and 1/121 s is just under a half and gives 0.
  for (const Case& c : {Case{1.0f / 60, 1}, Case{1.0f / 30, 2}, Case{0.5f, 30}, Case{1.0f / 121, 0},
                        Case{0.0f, 0}, Case{0.0167f, 1}, Case{0.025f, 2}, Case{0.0249f, 1}}) {
    EXPECT_EQ(Qv::Sys::FramesOf(c.delta), c.frames) << c.delta;
  }
}

class LoggingScene : public Qv::BaseScene {
 public:
  void Start() override { g_log.push_back("scene.start"); }
  void UpdateMain() override { g_log.push_back("scene.main"); }
};

class SysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    g_log.clear();
  }
  void TearDown() override {
    // The reset comes before the checks because it is the step that has to leave no Instance and
    // no linked task behind.
    QvTest::ResetWorld();
    Qv::Sys::SetEntry({});
    EXPECT_EQ(Qv::Sys::Instance, nullptr);
    EXPECT_EQ(Qv::Task::Count(), 0) << "every framework task is cleared at quit";
  }
  // The entry must be set before Create, which runs the init callback itself rather than in a
  // later frame. The scene is loaded first so that init can already find it.
  void Boot() {
    Platform::Scenes::Register("_Start_",
                               [] { Platform::SceneObject::Create("_Start_")->Attach<LoggingScene>(); });
    Platform::Scenes::LoadNow("_Start_");
    Qv::Sys::SetEntry({[] {
                         // Last in the wake-up: the scene manager's task and the scene are there.
                         g_log.push_back("entry.init tasks=" + std::to_string(Qv::Task::Count()) +
                                         " scene=" + (Qv::SceneManager::GetBaseScene() ? "yes" : "no"));
                       },
                       [] {
                         g_log.push_back(std::string("entry.destroy object=") +
                                         (Qv::Sys::Object == nullptr ? "cleared" : "set"));
                       }});
    Qv::Sys::Create();
  }
};

TEST_F(SysTest, WakeUpEndsWithTheEntryAndCreateIsOnce) {
  Boot();
  ASSERT_NE(Qv::Sys::Object, nullptr);
  EXPECT_EQ(Qv::Sys::Object->Name(), "kelmo2-ver1.0");
  EXPECT_TRUE(Qv::Sys::Object->Persistent());
  EXPECT_NE(Qv::Sys::Object->Attached<Qv::AudioListener>(), nullptr);
  Platform::SceneObject* first = Qv::Sys::Object;
  // A second Create keeps the object and does not run init again, hence the single log line below.
  // The scene's Start is not logged either, as no frame has run yet.
  Qv::Sys::Create();
  EXPECT_EQ(Qv::Sys::Object, first);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0].rfind("entry.init", 0), 0u);
  EXPECT_NE(g_log[0].find("scene=yes"), std::string::npos) << g_log[0];
  EXPECT_EQ(g_log[0].find("tasks=0"), std::string::npos) << g_log[0];
  // Shutdown has to clear Sys::Object before it calls the destroy callback. The host is then
  // started again because TearDown still has a world to reset.
  Platform::Host::Shutdown();
  EXPECT_EQ(g_log.back(), "entry.destroy object=cleared");
  ASSERT_TRUE(QvTest::StartHeadlessHost());
}

TEST_F(SysTest, FrameOrderSceneObjectsThenTasksThenRoutines) {
  Boot();
  g_log.clear();
  // A local task is destroyed when the test body ends, before TearDown expects a count of zero.
  Qv::Task task([] { g_log.push_back("task dframe=" + std::to_string(Qv::Sys::DeltaFrame)); },
                Qv::USER_SCENE_MAIN);
  // The lambda captures nothing, so the suspended coroutine does not depend on the lambda object.
  // It waits before it logs, which gives one entry for each resumption.
  auto routine = []() -> Platform::Routine {
    for (;;) {
      co_await Platform::NextFrame{};
      g_log.push_back("routine");
    }
  };
  Platform::StartRoutine(Qv::Sys::Instance, routine());
  QvTest::RunFrames(1, 1.0 / 30);
  // The scene object's own update (which marks it running) comes before the walk, so the first
  // UpdateMain happens in the scene's very first frame, after its Start.
  EXPECT_EQ(g_log, (std::vector<std::string>{"scene.start", "scene.main", "task dframe=2", "routine"}));
}

TEST_F(SysTest, DeltaFrameFollowsTheClock) {
  Boot();
  struct Step {
    double seconds;
    float scale;
    int frames;
    int unscaled;
  };
  // A 2.0 s frame counts 30, no more than a 0.5 s one, so long stalls are capped. At the other end
  // 0.005 s is 0.3 of a frame and counts 0.
  const std::vector<Step> steps = {
      {1.0 / 60, 1.0f, 1, 1}, {0.025, 1.0f, 2, 2}, {0.0249, 1.0f, 1, 1},
      {0.5, 1.0f, 30, 30},    {2.0, 1.0f, 30, 30}, {0.005, 1.0f, 0, 0},
  };
  for (const Step& s : steps) {
    Platform::GetClock().SetTimeScale(s.scale);
    QvTest::RunFrames(1, s.seconds);
    EXPECT_EQ(Qv::Sys::DeltaFrame, s.frames) << s.seconds << " x" << s.scale;
    EXPECT_EQ(Qv::Sys::UnscaledDeltaFrame, s.unscaled);
  }
  // Time scale 0.5 at 60 Hz: the scaled frames come every other frame, the remainder carried over.
  Platform::GetClock().SetTimeScale(0.5f);
  int total = 0;
  int previous = 0;
  for (int i = 0; i < 60; ++i) {
    QvTest::RunFrames(1);
    EXPECT_LE(Qv::Sys::DeltaFrame, 1);
    // Half a frame rounded on its own could give 1 each time; only a carried remainder makes ones
    // and zeros alternate.
    EXPECT_FALSE(previous == 1 && Qv::Sys::DeltaFrame == 1) << "two scaled frames in a row at frame " << i;
    EXPECT_EQ(Qv::Sys::UnscaledDeltaFrame, 1);
    previous = Qv::Sys::DeltaFrame;
    total += Qv::Sys::DeltaFrame;
  }
  EXPECT_GE(total, 29);
  EXPECT_LE(total, 30);
  Platform::GetClock().SetTimeScale(1.0f);
}

}  // namespace

namespace {

TEST_F(SysTest, WindowResizeReachesTheVirtualScreen) {
  Boot();
  EXPECT_FLOAT_EQ(Qv::Graphic::ScreenW, 1920.0f);
  // No frame runs between the resize and the checks, so the new size must arrive within this call.
  Platform::Host::SetScreenSize(2340, 1080);
  EXPECT_FLOAT_EQ(Qv::Graphic::ScreenW, 2340.0f);
  EXPECT_FLOAT_EQ(Qv::Graphic::ScreenH, 1080.0f);
  Platform::Host::SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(Qv::Graphic::ScreenW, 1920.0f);
}

}  // namespace
