// The engine UI the Ae scroll views stand on: rectangles, stacking layouts and the scroll widget.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/object.h"
#include "platform/device/scroll_view.h"
#include "popup_test_support.h"

namespace {

using Platform::SceneObject;
using Platform::ScrollView;
using Platform::UiRect;

// Builds Canvas > Scroll > Content with a 400 high view centred at (100, 0) and 1000 high content.
// The hidden 600 lets the content's centre travel from -300 (top) to 300 (bottom), the two numbers
// most checks below rest on.
class ScrollEngineTest : public UiTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    es_ = SceneObject::Create("EventSystem")->Attach<Platform::UiEventSystem>();
    auto* canvas = SceneObject::Create("Canvas");
    canvas->Attach<Platform::UiCanvas>();
    auto* view_obj = SceneObject::Create("Scroll", canvas);
    view_ = view_obj->Attach<UiRect>();
    view_->Position = {100, 0};
    view_->Size = {400, 400};
    sv_ = view_obj->Attach<ScrollView>();
    auto* content_obj = SceneObject::Create("Content", view_obj);
    content_ = content_obj->Attach<UiRect>();
    content_->Size = {400, 1000};
    content_->ChildLayout = UiRect::Layout::VERTICAL;
    sv_->Content = content_;
    sv_->SetNormalizedPosition({0, 1});
  }
  Platform::UiEventSystem* es_ = nullptr;
  UiRect* view_ = nullptr;
  UiRect* content_ = nullptr;
  ScrollView* sv_ = nullptr;
};

TEST_F(ScrollEngineTest, NormalizedPositionMapsToContentOffset) {
  struct Case {
    float ny;
    float content_y;
  };
  // The offset is (0.5 - ny) * 600: 1 gives -300, 0.25 gives 150. Reading the position back must
  // return the value that was set.
  for (const Case c : {Case{1, -300}, Case{0, 300}, Case{0.5f, 0}, Case{0.25f, 150}}) {
    sv_->SetNormalizedPosition({0, c.ny});
    EXPECT_FLOAT_EQ(content_->Position.y, c.content_y) << c.ny;
    EXPECT_NEAR(sv_->NormalizedPosition().y, c.ny, 1e-5f);
  }
  // Content that fits stays at the top and answers 0.
  content_->Size.y = 300;
  sv_->SetNormalizedPosition({0, 0.3f});
  // Content 300 high in a 400 view has nothing to scroll. Aligned to the top, its centre is at 200
  // - 150 = 50, and the requested 0.3 has no effect.
  EXPECT_FLOAT_EQ(content_->Position.y, 50);
  EXPECT_FLOAT_EQ(sv_->NormalizedPosition().y, 0);
}

TEST_F(ScrollEngineTest, StackingLayoutsPlaceChildrenByPreferredSize) {
  for (int i = 0; i < 2; ++i) {
    auto* row = SceneObject::Create("Row", content_->Owner());
    auto* r = row->Attach<UiRect>();
    r->Size = {300, 120};
    r->Preferred = {300, 120};
    r->ChildLayout = UiRect::Layout::HORIZONTAL;
    for (int k = 0; k < 3; ++k) {
      auto* e = SceneObject::Create("E", row)->Attach<UiRect>();
      e->Preferred = {100, 120};
    }
  }
  // Runs the layout directly, without a frame. It has to come before the positions are read, since
  // the rows and entries were given sizes but no places.
  UiRect::LayoutTree(content_->Owner());
  const auto& rows = content_->Owner()->Children();
  EXPECT_FLOAT_EQ(rows[0]->Attached<UiRect>()->Position.y, 440);  // 500 - 60
  // One row height further down: 500 - 120 - 60 = 320.
  EXPECT_FLOAT_EQ(rows[1]->Attached<UiRect>()->Position.y, 320);
  // Three entries 100 wide fill the 300 wide row, so their centres lie at -100, 0 and 100.
  const float xs[3] = {-100, 0, 100};
  for (int k = 0; k < 3; ++k)
    EXPECT_FLOAT_EQ(rows[1]->Children()[k]->Attached<UiRect>()->Position.x, xs[k]);
  // Centres add up through the tree: view (100, 0), content at the top (-300), row 1, entry 2.
  const auto c = rows[1]->Children()[2]->Attached<UiRect>()->CanvasCenter();
  // x is 100 + 0 + 0 + 100 = 200, and y is 0 - 300 + 320 + 0 = 20.
  EXPECT_FLOAT_EQ(c.x, 200);
  EXPECT_FLOAT_EQ(c.y, 20);
  // World position of an overlay canvas: screen pixels around the screen centre.
  const auto w = rows[1]->Children()[2]->Attached<UiRect>()->WorldPosition();
  // Less the canvas centre (200, 20), this leaves (960, 540) as the screen centre.
  EXPECT_FLOAT_EQ(w.x, 1160);
  EXPECT_FLOAT_EQ(w.y, 560);
}

TEST_F(ScrollEngineTest, DragFollowsTheFingerThenCoastsAndStops) {
  sv_->DecelerationRate = 0.01f;  // coasts for about a second and a half
  Down(100, 0);
  Frame();
  EXPECT_TRUE(sv_->Dragging());
  // Ten moves of 20 carry the finger up 200, and the content follows one to one from -300 to -100.
  for (int i = 1; i <= 10; ++i) {
    MoveTo(100, static_cast<float>(i * 20));
    Frame();
  }
  EXPECT_NEAR(content_->Position.y, -300 + 200, 0.5f);
  Up(100, 200);
  Frame();
  EXPECT_FALSE(sv_->Dragging());
  const float at_release = content_->Position.y;
  EXPECT_GT(sv_->Velocity().y, 0);
  Frame(10);
  const float after = content_->Position.y;
  EXPECT_GT(after, at_release);  // inertia carries it on
  // The velocity has to reach exactly 0, not just become small, or the wait fails.
  EXPECT_TRUE(RunUntil([&] { return sv_->Velocity().y == 0; }, 200));
  EXPECT_LE(content_->Position.y, 300.0f);   // within the bottom end
  EXPECT_FLOAT_EQ(content_->Position.x, 0);  // horizontal scrolling is off
}

TEST_F(ScrollEngineTest, PullPastTheEndStretchesLessAndSpringsBack) {
  Down(100, 0);
  Frame();
  for (int i = 1; i <= 10; ++i) {
    MoveTo(100, static_cast<float>(-i * 30));  // pulls the top end down
    Frame();
  }
  const float stretched = content_->Position.y;
  EXPECT_LT(stretched, -300);
  // Bounds the stretch on both sides: the content leaves its end, yet goes less far than the
  // finger's 300.
  EXPECT_GT(stretched, -300 - 300);  // the finger went 300 past the end
  Up(100, -300);
  // With the finger up, sixty frames are enough for the content to return to the top offset, -300.
  Frame(60);
  EXPECT_NEAR(content_->Position.y, -300, 0.05f);
}

TEST_F(ScrollEngineTest, NoInputWithoutAnEnabledEventSystemOrOutsideTheView) {
  struct Case {
    bool enabled;
    float x;
    bool moves;
  };
  // The view spans x from -100 to 300, so a press at 600 misses it. Only the enabled system with a
  // press inside may scroll.
  for (const Case c : {Case{false, 100, false}, Case{true, 600, false}, Case{true, 100, true}}) {
    // Back to the top for each case, so the offset left by one case cannot pass for movement in
    // the next.
    sv_->SetNormalizedPosition({0, 1});
    es_->SetEnabled(c.enabled);
    Down(c.x, 0);
    Frame();
    MoveTo(c.x, 100);
    Frame();
    Up(c.x, 100);
    Frame();
    // A drag of 100 would bring the content near -200, so -250 separates a real scroll from
    // standing still.
    EXPECT_EQ(content_->Position.y > -300 + 50, c.moves) << c.enabled << " " << c.x;
  }
  // Switched off mid-drag, the drag ends.
  es_->SetEnabled(true);
  Down(100, 0);
  Frame();
  ASSERT_TRUE(sv_->Dragging());
  es_->SetEnabled(false);
  Frame();
  EXPECT_FALSE(sv_->Dragging());
  // Lets go of the pointer that is still held down, although the drag itself is already over.
  Up(100, 0);
  Frame();
}

}  // namespace
