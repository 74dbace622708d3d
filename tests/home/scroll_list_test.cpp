/*
 * Checks that a vertical list shows any number of items with a fixed pool of lines, by moving
 * lines that scroll out at one end to the other and refilling them. Each test builds a list, moves
 * its content as a drag would, and lets Update turn the position into a line index. A recording
 * subclass notes the data indices asked for, so the tests see both the order of the pool and what
 * was refilled. The notes must be cleared after set-up, or earlier refills would be counted as
 * part of the scroll.
 */
#include "home/lists/scroll_view_vertical_list_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/ui/ae_scroll_view.h"
#include "list_test_support.h"

namespace {

// Records which data index each refill asked for.
class RecordingList : public ScrollViewVerticalListBase {
 public:
  std::vector<int> applied;

 protected:
  // Only the index is noted and the element is left untouched, so the lists here can run without
  // an atlas.
  void ApplyListData(ItemObject&, int index) override { applied.push_back(index); }
};

class ScrollListTest : public HomeSceneTest::World {
 protected:
  // The loader starts after the world and stops before it, because the list's elements load their
  // players through it.
  void SetUp() override {
    World::SetUp();
    Loader::System::Init();
  }
  void TearDown() override {
    Loader::System::OnDestroy();
    World::TearDown();
  }
  // Initialize builds the pool and SetCurrentItemNum then fills it. The notes are cleared between
  // the two, so they hold just the refills for the given items.
  RecordingList* Make(int items, HomeSceneTest::ListLayout layout = {}) {
    auto* list = HomeSceneTest::MakeList<RecordingList>(layout);
    list->Initialize(Id::Ae::CharaIcon, nullptr, 4);
    list->applied.clear();
    list->SetCurrentItemNum(items);
    return list;
  }
  // The content moved by `lines` pitches, as a drag would, and the frame that notices it.
  void ScrollTo(RecordingList* list, float lines) {
    // The content is placed by its centre, so its top meets the view's top at half the view height
    // less half its own. For 40 items that is 350 - 1094 = -744, and each line scrolled adds one
    // pitch.
    list->ScrollRect->Content->Position.y =
        list->ScrollRect->Content->Size.y * -0.5f + list->ScrollRect->Owner()->Attached<Platform::UiRect>()->Size.y * 0.5f +
        lines * list->ColumnSpan;
    list->Update();
  }
};

TEST_F(ScrollListTest, TenItemsOfFourPerLineMakeThreeLinesTheLastHalfFull) {
  RecordingList* list = Make(10);
  // 10 / 4 is rounded up to 3, so the last two items get a line.
  EXPECT_EQ(list->CurrentColumnNum(), 3);
  // 48 fixed units and 3 pitches of 214 make 690.
  EXPECT_FLOAT_EQ(list->ScrollRect->Content->Size.y, 24 + 24 + 3 * (190 + 24));
  // Line 2 holds items 8 and 9; its two other elements are hidden.
  EXPECT_EQ(HomeSceneTest::ShownElements(*list), 10);
  const auto& third = list->ColumnList[2];
  EXPECT_TRUE(third.ObjectList[0].Obj->ActiveWithParents());
  EXPECT_TRUE(third.ObjectList[1].Obj->ActiveWithParents());
  EXPECT_FALSE(third.ObjectList[2].Obj->ActiveWithParents());
  EXPECT_FALSE(third.ObjectList[3].Obj->ActiveWithParents());
  // Lines past the data are hidden.
  EXPECT_FALSE(list->ColumnList[3].Root->ActiveFlag());
}

// The height is never less than one line: 48 + 214 = 262, though nothing is asked for or shown.
TEST_F(ScrollListTest, AnEmptyListIsOneLineHighWithEveryElementHidden) {
  RecordingList* list = Make(0);
  EXPECT_FLOAT_EQ(list->ScrollRect->Content->Size.y, 24 + 24 + (190 + 24));
  EXPECT_EQ(HomeSceneTest::ShownElements(*list), 0);
  EXPECT_TRUE(list->applied.empty());
}

TEST_F(ScrollListTest, ScrollingThreeLinesAtOnceShiftsThreeTimesAndFadesTheNewLines) {
  RecordingList* list = Make(40);
  std::vector<const ScrollViewVerticalListBase::ListItemObject*> before;
  for (const auto& l : list->ColumnList) before.push_back(&l);
  // Taken before the scroll, because shifting reorders ColumnList and an index then names another
  // line.
  const Platform::SceneObject* first_root = list->ColumnList[0].Root;
  const Platform::SceneObject* fourth_root = list->ColumnList[3].Root;
  list->applied.clear();
  ScrollTo(list, 3.2f);
  // 3.2 lines are cut to 3: a line is recycled only once it has left completely.
  EXPECT_EQ(list->CurrentColumnIndex, 3);
  EXPECT_EQ(list->PrevColumnIndex, 3);
  // The three lines that left the top now show the three lines that came in at the bottom.
  EXPECT_EQ(list->ColumnList[0].Root, fourth_root);
  EXPECT_EQ(list->ColumnList[list->ColumnList.size() - 3].Root, first_root);
  for (size_t i = list->ColumnList.size() - 3; i < list->ColumnList.size(); ++i) {
    const auto& items = list->ColumnList[i].ObjectList;
    // A set MainFunc is the running fade. Lines that stayed in view must not have one, or they
    // would flicker.
    for (size_t j = 0; j < items.size(); ++j) EXPECT_TRUE(static_cast<bool>(items[j].AeElement->MainFunc)) << i << "," << j;
  }
  EXPECT_FALSE(static_cast<bool>(list->ColumnList[0].ObjectList[0].AeElement->MainFunc));
  // The refill starts at data line 3.
  ASSERT_FALSE(list->applied.empty());
  EXPECT_EQ(list->applied.front(), 12);
}

TEST_F(ScrollListTest, PullingPastTheTopChangesNothingUntilItComesBack) {
  RecordingList* list = Make(40);
  list->applied.clear();
  ScrollTo(list, -1.5f);
  EXPECT_EQ(list->PrevColumnIndex, 0);
  EXPECT_TRUE(list->applied.empty());
  ScrollTo(list, 1.0f);
  EXPECT_EQ(list->PrevColumnIndex, 1);
  EXPECT_FALSE(list->applied.empty());
}

// Elements are compared by address, which shows that the pool was kept and not rebuilt with the
// same size.
TEST_F(ScrollListTest, ASecondInitializeKeepsThePool) {
  RecordingList* list = Make(10);
  const auto* first = list->ColumnList[0].ObjectList[0].AeElement;
  const size_t lines = list->ColumnList.size();
  list->Initialize(Id::Ae::CharaIcon, nullptr, 4);
  EXPECT_EQ(list->ColumnList.size(), lines);
  EXPECT_EQ(list->ColumnList[0].ObjectList[0].AeElement, first);
}

// While hidden, Update must not refill, since that could show lines again.
TEST_F(ScrollListTest, HiddenListIgnoresScrollingAndShowsNothing) {
  RecordingList* list = Make(40);
  list->SetAllListActive(false);
  list->applied.clear();
  ScrollTo(list, 2.0f);
  EXPECT_TRUE(list->applied.empty());
  EXPECT_FALSE(list->ColumnList[0].Root->ActiveFlag());
}

}  // namespace
