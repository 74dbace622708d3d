// Heap allocations of the character list while it scrolls fast through a full box, once warm, counted by
// the test-only operator new of support/alloc_counter.h.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/ids/ae_id.h"
#include "framework/core/task.h"
#include "home/lists/scroll_view_vertical_list_chara.h"
#include "home/scene/home.h"
#include "list_test_support.h"
#include "support/alloc_counter.h"

using QvTest::g_allocations;
using QvTest::g_counting;

namespace {

using HomeSceneTest::Owned;

class ListAllocTest : public HomeSceneTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    Loader::System::Init();
  }
  void TearDown() override {
    home_.reset();
    Loader::System::OnDestroy();
    World::TearDown();
  }
  std::unique_ptr<Home::Home> home_;
};

TEST_F(ListAllocTest, AFastScrollThroughAFullBoxAllocatesNothingOnceWarm) {
  constexpr int kBox = 200;  // the most characters a player can hold
  std::vector<Owned> owned;
  for (int uid = 1; uid <= kBox; ++uid) owned.push_back({.uid = uid, .cid = 1 + uid % 4, .tkp = uid});
  HomeSceneTest::Own(owned);
  UserData::Player()->ChangeSelectCharaUID(1);
  home_ = std::make_unique<Home::Home>();
  home_->SelectCharaUid = 1;
  CharaIconList tiles;
  for (const Owned& o : owned) {
    tiles.push_back(std::make_shared<CharaIcon>(HomeSceneTest::IconAtlas(), nullptr, nullptr,
                                                CharaIcon::Mark::NEW_LOCK, *UserData::Chara()->Item(o.uid),
                                                AeId::CharaIcon::CharaSelectSmall, true));
  }
  auto* list = HomeSceneTest::MakeList<ScrollViewVerticalListSelect>({});
  list->Initialize(Id::Ae::CharaIcon, HomeSceneTest::IconAtlas(), AeId::CharaIcon::CharaSelectSmall, home_.get());
  HomeSceneTest::MakeReady(*list);
  list->SetData(tiles);
  ASSERT_GT(list->ScrollRange(), 0.0f);

  // Each frame the finger drags the content 150 units (most of a line); the list follows and draws.
  float offset = 0;
  float step = 150;
  long shifts_seen = 0;
  int prev_index = list->CurrentColumnIndex;
  Qv::Task task(
      [&] {
        offset += step;
        if (offset > list->ScrollRange() || offset < 0) {
          step = -step;
          offset += 2 * step;
        }
        g_counting = true;
        auto* content = list->ScrollRect->Content;
        const float v = list->ScrollRect->Owner()->Attached<Platform::UiRect>()->Size.y;
        content->Position.y = (v * 0.5f - content->Size.y * 0.5f) + offset;
        list->Update();
        (void)list->Tap();
        list->Disp();
        g_counting = false;
        if (list->CurrentColumnIndex != prev_index) ++shifts_seen;
        prev_index = list->CurrentColumnIndex;
      },
      Qv::Priority::QV_SCENE_MAIN);
  // Warm: down to the bottom and back up once (pools and glyphs fill).
  const int pass = static_cast<int>(2 * list->ScrollRange() / 150) + 4;
  for (int i = 0; i < pass; ++i) Frame();
  g_allocations = 0;
  shifts_seen = 0;
  for (int i = 0; i < pass; ++i) Frame();
  task.Clear();
  EXPECT_GT(shifts_seen, 20);  // the pool really moved
  EXPECT_EQ(g_allocations, 0);
}

}  // namespace
