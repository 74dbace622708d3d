/*
 * Exercises scene-object helpers, a pool of reusable instances, the GUI scale matrix, a stopwatch
 * and starting work on the thread pool. The object tests share one global object world, which the
 * fixture empties after each test so that objects do not leak into the next. The pool test depends
 * most on order: instances go from the factory to the caller, back to a waiting list, and out
 * again, with each step building on the one before.
 */
#include "framework/core/engine_ex.h"

#include <gtest/gtest.h>

#include "framework/input/gui_util.h"
#include "framework/core/template.h"
#include "framework/util/thread.h"
#include "framework/core/timer.h"
#include "platform/host/object.h"
#include "platform/io/thread_pool.h"

namespace {

using Platform::SceneObject;
using Qv::EngineEx;

class EngineExTest : public ::testing::Test {
 protected:
  void TearDown() override { Platform::ObjectWorld::DestroyAll(); }
};

TEST_F(EngineExTest, FindChildByPathAndNested) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root);
  SceneObject* b = SceneObject::Create("b", a);
  SceneObject* deep = SceneObject::Create("deep", b);
  SceneObject* a2 = SceneObject::Create("a2", root);
  // A second object named "deep" under a later sibling shows that a bare name finds the first
  // match, while a path selects this one.
  SceneObject* dup = SceneObject::Create("deep", a2);

  EXPECT_EQ(EngineEx::FindChild(root, "a"), a);
  EXPECT_EQ(EngineEx::FindChild(root, "a/b"), b);
  EXPECT_EQ(EngineEx::FindChild(root, "deep"), deep);  // two levels down, first in depth-first order
  EXPECT_EQ(EngineEx::FindChild(root, "a2/deep"), dup);
  EXPECT_EQ(EngineEx::FindChild(root, "missing"), nullptr);
  EXPECT_EQ(EngineEx::FindChildNest(root, "b"), b);
  EXPECT_EQ(EngineEx::FindChildNest(root, "root"), nullptr);  // the object itself is not its child
  EXPECT_EQ(EngineEx::FindChild(nullptr, "a"), nullptr);
}

TEST_F(EngineExTest, SetParentAndDeleteTolerateMissingObjects) {
  SceneObject* p = SceneObject::Create("p");
  SceneObject* c = SceneObject::Create("c");
  EngineEx::SetParent(c, p);
  EXPECT_EQ(c->Parent(), p);
  EngineEx::SetParent(c, nullptr);  // detaches to the scene root
  EXPECT_EQ(c->Parent(), nullptr);

  SceneObject* gone = SceneObject::Create("gone");
  EngineEx::Delete(gone);
  EngineEx::Delete(gone);        // twice: nothing
  EngineEx::SetParent(gone, p);  // destroyed object: nothing
  EXPECT_TRUE(p->Children().empty());
  SceneObject* dead_parent = SceneObject::Create("dead");
  EngineEx::Delete(dead_parent);
  // c is already detached here, so the check below shows that it was not attached to the destroyed
  // parent.
  EngineEx::SetParent(c, dead_parent);
  EXPECT_EQ(c->Parent(), nullptr);
  EngineEx::Delete(nullptr);
  EngineEx::SetParent(nullptr, p);
}

struct Marker : Platform::Component {};

TEST_F(EngineExTest, CreateNamesObjectAfterComponent) {
  Marker* m = EngineEx::Create<Marker>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Owner()->Name(), "Marker");
  Marker* n = EngineEx::Create<Marker>("named");
  EXPECT_EQ(n->Owner()->Name(), "named");
  EXPECT_EQ(n->Owner()->Attached<Marker>(), n);
}

TEST_F(EngineExTest, TemplateReusesReturnedInstances) {
  int made = 0;
  // The factory counts its runs, which lets the test tell a reused instance from a new one.
  Qv::Template t([&] {
    ++made;
    return SceneObject::Create("inst" + std::to_string(made));
  });
  EXPECT_TRUE(t.Ready());
  SceneObject* one = t.GetObject(false);
  SceneObject* two = t.GetObject(false);
  EXPECT_EQ(made, 2);
  t.ReturnObject(one);
  // A returned object is not destroyed: it is deactivated and moved under the pool root. GetObject
  // reverses both steps.
  EXPECT_FALSE(one->ActiveFlag());
  ASSERT_NE(Qv::Template::PoolRoot(), nullptr);
  EXPECT_EQ(one->Parent(), Qv::Template::PoolRoot());
  EXPECT_EQ(t.Waiting(), 1);
  SceneObject* again = t.GetObject(false);
  EXPECT_EQ(again, one);  // the returned one, not a new instance
  EXPECT_TRUE(again->ActiveFlag());
  EXPECT_EQ(again->Parent(), nullptr);
  EXPECT_EQ(made, 2);
  // Returning null must not add a waiting entry. The count is 0 because the only returned instance
  // was taken out again above.
  t.ReturnObject(nullptr);
  EXPECT_EQ(t.Waiting(), 0);

  // Most recently returned first.
  t.ReturnObject(one);
  t.ReturnObject(two);
  EXPECT_EQ(t.GetObject(true), two);
  // The flag passed to GetObject decides whether the instance is made persistent.
  EXPECT_TRUE(two->Persistent());

  // An instance destroyed while waiting is skipped.
  t.ReturnObject(two);
  EngineEx::Delete(two);
  Platform::ObjectWorld::FlushDestroyed();
  // "one" has been waiting since the step before, beneath the destroyed entry, so it is handed out
  // next.
  EXPECT_EQ(t.GetObject(false), one);

  t.ReturnObject(one);
  // Deleting the template also destroys its waiting instances, here "one". From then on GetObject
  // gives null instead of a new instance.
  t.Delete();
  EXPECT_FALSE(t.Ready());
  Platform::ObjectWorld::FlushDestroyed();
  EXPECT_FALSE(SceneObject::Alive(one));
  EXPECT_EQ(t.GetObject(false), nullptr);
  t.Delete();  // twice
}

TEST(GUIUtilTest, ScaleToDesignSize) {
  // The scale is relative to 1920 x 1080, each axis on its own: 960 / 1920 = 0.5 here, and 2400 /
  // 1920 = 1.25 below while the height stays at 1.
  GUIUtil::GUIAdjust(960, 540);
  EXPECT_FLOAT_EQ(GUIUtil::ScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(GUIUtil::ScaleY(), 0.5f);
  GUIUtil::GUIAdjust(2400, 1080);
  EXPECT_FLOAT_EQ(GUIUtil::ScaleX(), 1.25f);
  EXPECT_FLOAT_EQ(GUIUtil::ScaleY(), 1.0f);
  const auto& m = GUIUtil::Matrix();
  EXPECT_EQ(m.m[2][2], 1.0f);
  EXPECT_EQ(m.m[0][3], 0.0f);  // no translation
  EXPECT_EQ(m.m[0][1], 0.0f);  // no rotation
}

TEST(TimerTest, StoppedTimerDoesNotAdvance) {
  Qv::Timer t;
  EXPECT_EQ(t.Time(), 0);
  t.Start();
  t.Stop();
  const int64_t after_stop = t.ElapsedTicks();
  // Start and Stop follow each other directly, so zero ticks is a valid result. The second reading
  // must equal the first, as the timer is stopped.
  EXPECT_GE(after_stop, 0);
  EXPECT_EQ(t.ElapsedTicks(), after_stop);
  t.Reset();
  EXPECT_EQ(t.ElapsedTicks(), 0);
  EXPECT_FALSE(t.Running());
}

TEST(ThreadTest, StartRunsOnThePool) {
  Platform::CompletionFlag done;
  ASSERT_TRUE(Qv::Thread::Start([&] { done.Set(); }));
  // The task holds a reference to the local flag, so the test has to wait for it before the flag
  // goes out of scope.
  done.Wait();
  EXPECT_TRUE(done.IsSet());
}

}  // namespace
