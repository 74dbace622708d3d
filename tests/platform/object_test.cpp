/*
 * Checks the scene object tree and the callbacks it sends to components: lookup by path, active
 * flags, update order, scene switches, destruction and reparenting. Tests about callbacks attach a
 * Recorder, which writes its name and the callback to one shared log, and compare the whole log,
 * so a missing, extra or misplaced call fails them. The object world and the log outlive a single
 * test, so the fixture empties both first. No frame runs by itself: components update only when a
 * test calls ObjectWorld::UpdateAll.
 */
#include "platform/host/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/scenes.h"
#include "support/headless.h"

namespace {

using Platform::Component;
using Platform::SceneObject;
using Platform::ObjectWorld;

// One list for all recorders, so the order between different objects shows as well as the order
// within one.
std::vector<std::string> g_log;

class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void OnAttach() override { g_log.push_back(name_ + ".awake"); }
  void Start() override { g_log.push_back(name_ + ".start"); }
  void Update() override { g_log.push_back(name_ + ".update"); }
  void OnDestroy() override { g_log.push_back(name_ + ".destroy"); }

 private:
  std::string name_;
};

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QvTest::ResetWorld();
    // Cleared after the reset, because objects left in the world may log ".destroy" while it is
    // emptied.
    g_log.clear();
  }
  void TearDown() override { QvTest::ResetWorld(); }
};

TEST_F(ObjectTest, PathAndNestedLookup) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root);
  SceneObject* b = SceneObject::Create("b", a);
  SceneObject* c = SceneObject::Create("c", b);
  struct Case {
    const char* path;
    SceneObject* expect;
  };
  // Find starts below the object it is called on, so "b" fails from root although "a/b" works, and
  // an empty path gives the object itself.
  for (const Case& k : {Case{"a", a}, Case{"a/b", b}, Case{"a/b/c", c}, Case{"b", nullptr}, Case{"a/x", nullptr},
                        Case{"", root}}) {
    EXPECT_EQ(root->Find(k.path), k.expect) << k.path;
  }
  // FindNested takes a bare name and goes down all levels: c is three below root.
  EXPECT_EQ(root->FindNested("c"), c);
  EXPECT_EQ(root->FindNested("nothing"), nullptr);
  // The world lookup, unlike Find, begins with the name of the root object.
  EXPECT_EQ(ObjectWorld::FindByPath("root/a/b"), b);
  EXPECT_EQ(ObjectWorld::FindByPath("root"), root);
  EXPECT_EQ(ObjectWorld::FindByPath("other/a"), nullptr);
}

TEST_F(ObjectTest, ActiveFlagStopsUpdatesOfTheSubtree) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = SceneObject::Create("child", root);
  child->Attach<Recorder>("c");
  ObjectWorld::UpdateAll();
  root->SetActive(false);
  EXPECT_FALSE(child->ActiveWithParents());
  EXPECT_TRUE(child->ActiveFlag());
  ObjectWorld::UpdateAll();
  root->SetActive(true);
  ObjectWorld::UpdateAll();
  // The first pass gives start and update, the second nothing, the third only an update: waking up
  // again does not repeat Start.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.awake", "c.start", "c.update", "c.update"}));
}

TEST_F(ObjectTest, SceneObjectsUpdateBeforePersistentOnes) {
  SceneObject* persistent = SceneObject::Create("sys");
  persistent->Attach<Recorder>("sys");
  persistent->KeepAcrossScenes();
  SceneObject::Create("scene")->Attach<Recorder>("scene");
  g_log.clear();
  ObjectWorld::UpdateAll();
  // The persistent object was created first, so creation order alone would put sys ahead. Each
  // component also gets Start right before its own first Update, not in a separate round.
  EXPECT_EQ(g_log, (std::vector<std::string>{"scene.start", "scene.update", "sys.start", "sys.update"}));
}

TEST_F(ObjectTest, SceneLoadKeepsPersistentObjectsOnly) {
  Platform::Scenes::Register("One", [] { SceneObject::Create("one")->Attach<Recorder>("one"); });
  Platform::Scenes::Register("Two", [] { SceneObject::Create("two"); });
  std::vector<std::string> changes;
  Platform::Scenes::SubscribeActiveSceneChanged(
      [&](const std::string& prev, const std::string& next) { changes.push_back(prev + ">" + next); });
  Platform::Scenes::LoadNow("One");
  SceneObject* keep = SceneObject::Create("keep");
  SceneObject* kid = SceneObject::Create("kid", keep);
  // Only the parent is marked, after kid was put under it; kid must survive through its parent.
  keep->KeepAcrossScenes();
  Platform::Scenes::LoadAsync("Two");
  EXPECT_EQ(Platform::Scenes::ActiveName(), "One") << "the switch waits for the next frame";
  EXPECT_TRUE(Platform::Scenes::ProcessPending());
  EXPECT_EQ(Platform::Scenes::ActiveName(), "Two");
  EXPECT_TRUE(SceneObject::Alive(keep));
  EXPECT_TRUE(SceneObject::Alive(kid));
  EXPECT_TRUE(kid->Persistent());
  EXPECT_EQ(ObjectWorld::FindByPath("one"), nullptr);
  EXPECT_NE(ObjectWorld::FindByPath("two"), nullptr);
  EXPECT_EQ(changes, (std::vector<std::string>{">One", "One>Two"}));
  // No UpdateAll ran in this test, so the component goes from awake to destroy without a start.
  EXPECT_EQ(g_log, (std::vector<std::string>{"one.awake", "one.destroy"}));
  // Unknown names are ignored, not crashed on.
  Platform::Scenes::LoadAsync("Nowhere");
  EXPECT_FALSE(Platform::Scenes::ProcessPending());
}

TEST_F(ObjectTest, DestroyDuringUpdateIsDeferredAndChildrenGoFirst) {
  struct Killer : Component {
    SceneObject* victim = nullptr;
    void Update() override { SceneObject::Destroy(victim); }
  };
  SceneObject* victim = SceneObject::Create("victim");
  SceneObject::Create("inner", victim)->Attach<Recorder>("inner");
  victim->Attach<Recorder>("victim");
  SceneObject* killer = SceneObject::Create("killer");
  killer->Attach<Killer>()->victim = victim;
  g_log.clear();
  // The victim and its child update before killer asks for the destruction, which is carried out
  // before UpdateAll returns. That is why both updates come ahead of the two destroy entries.
  ObjectWorld::UpdateAll();
  EXPECT_FALSE(SceneObject::Alive(victim));
  EXPECT_EQ(g_log, (std::vector<std::string>{"victim.start", "victim.update", "inner.start", "inner.update",
                                             "inner.destroy", "victim.destroy"}));
  SceneObject::Destroy(victim);  // twice: nothing
  SceneObject::Destroy(nullptr);
}

TEST_F(ObjectTest, ReparentingRefusesCyclesAndDetachesToTheRoot) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b", a);
  a->SetParent(b);  // would be a cycle
  EXPECT_EQ(a->Parent(), nullptr);
  // A null parent turns b into a root, so the plain path "b" finds it below.
  b->SetParent(nullptr);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_TRUE(a->Children().empty());
  EXPECT_EQ(ObjectWorld::FindByPath("b"), b);
}

}  // namespace
