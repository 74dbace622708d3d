#include "framework/core/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/base_scene.h"
#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/texture.h"
#include "framework/core/sys.h"
#include "framework/core/task.h"
#include "platform/host/object.h"
#include "platform/host/resources.h"
#include "support/headless.h"

namespace {

std::vector<std::string> g_log;

class NamedScene : public Qv::BaseScene {
 public:
  explicit NamedScene(std::string name) : name_(std::move(name)) {}
  void UpdateMain() override { g_log.push_back(name_); }

 private:
  std::string name_;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    g_log.clear();
    for (const char* name : {"A", "B", "C"}) {
      Platform::Scenes::Register(name, [n = std::string(name)] {
        // A plain root first: the search takes the first root that carries a scene component.
        Platform::SceneObject::Create("plain");
        Platform::SceneObject::Create(n)->Attach<NamedScene>(n);
        Platform::SceneObject::Create("second")->Attach<NamedScene>(n + "-second");
      });
    }
    Platform::Scenes::Register("Empty", [] { Platform::SceneObject::Create("nothing"); });
    Platform::Scenes::LoadNow("A");
    Qv::Sys::Create();
  }
  void TearDown() override { QvTest::ResetWorld(); }
};

TEST_F(SceneManagerTest, ActivationFindsTheFirstSceneComponentAndPurgesCaches) {
  EXPECT_EQ(Qv::SceneManager::SceneName(), "A");
  QvTest::RunFrames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"A"}));

  // A texture left on a shared material by the old scene is dropped at the change.
  const std::vector<uint8_t> white(4 * 4 * 4, 255);
  Platform::Material* normal = Qv::Graphic::MatTable[0];
  ASSERT_NE(normal, nullptr);
  normal->SetMainTexture(Platform::Texture::FromRgba(4, 4, white));
  ASSERT_NE(normal->MainTexture(), nullptr);
  const int purges = Platform::Resources::PurgeCount();
  g_log.clear();
  Qv::SceneManager::LoadScene("B");
  EXPECT_FALSE(Qv::SceneManager::Run());
  // The switch happens at the start of the next frame.
  QvTest::RunFrames(1);
  EXPECT_TRUE(Qv::SceneManager::Run());
  EXPECT_EQ(Platform::Resources::PurgeCount(), purges + 1);
  EXPECT_EQ(normal->MainTexture(), nullptr);
  EXPECT_EQ(Qv::SceneManager::OldSceneName(), "A");
  EXPECT_EQ(Qv::SceneManager::ActiveSceneName(), "B");
  EXPECT_EQ(g_log, (std::vector<std::string>{"B"}));
}

TEST_F(SceneManagerTest, RequestedSceneStopsTheOldUpdateAtOnce) {
  QvTest::RunFrames(1);
  g_log.clear();
  // A task that runs before the scene manager's asks for the next scene: the old scene's objects
  // are still there for the rest of the frame, but its UpdateMain is not called again.
  bool asked = false;
  Qv::Task header(
      [&] {
        if (!asked) Qv::SceneManager::LoadScene("B");
        asked = true;
      },
      Qv::USER_SCENE_HEADER);
  QvTest::RunFrames(1);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(Qv::SceneManager::ActiveSceneName(), "A");
  QvTest::RunFrames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"B"}));
}

TEST_F(SceneManagerTest, TwoRequestsBeforeTheLoadKeepBothNames) {
  Qv::SceneManager::LoadScene("B");
  Qv::SceneManager::LoadScene("C");
  EXPECT_EQ(Qv::SceneManager::OldSceneName(), "B");
  EXPECT_EQ(Qv::SceneManager::SceneName(), "C");
  QvTest::RunFrames(1);
  EXPECT_EQ(Qv::SceneManager::ActiveSceneName(), "C");
}

TEST_F(SceneManagerTest, InactiveManagerRunsNoSceneUntilReactivated) {
  QvTest::RunFrames(1);
  g_log.clear();
  Qv::SceneManager::SetActive(false);
  QvTest::RunFrames(3);
  EXPECT_TRUE(g_log.empty());
  Qv::SceneManager::SetActive(true);
  QvTest::RunFrames(1);
  // The scene object was deactivated too, so it gets its platform update back first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A"}));
}

TEST_F(SceneManagerTest, DirectLoadStillActivatesButKeepsTheRequestedName) {
  QvTest::RunFrames(1);
  Platform::Scenes::LoadDirect("B");
  QvTest::RunFrames(1);
  EXPECT_EQ(Qv::SceneManager::SceneName(), "A");
  EXPECT_EQ(Qv::SceneManager::ActiveSceneName(), "B");
  EXPECT_TRUE(Qv::SceneManager::Run());
}

TEST_F(SceneManagerTest, SceneWithoutComponentRunsNothing) {
  Qv::SceneManager::LoadScene("Empty");
  QvTest::RunFrames(3);
  EXPECT_EQ(Qv::SceneManager::GetBaseScene(), nullptr);
  EXPECT_TRUE(g_log.empty());
  Qv::SceneManager::LoadScene("A");
  QvTest::RunFrames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"A"}));
}

}  // namespace
