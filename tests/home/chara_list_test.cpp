#include "home/lists/scroll_view_vertical_list_chara.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/ids/ae_id.h"
#include "framework/ae/ae_layer.h"
#include "home/scene/home.h"
#include "list_test_support.h"

namespace {

using L = AeId::CharaIcon;
using HomeSceneTest::Owned;

struct SelectList : ScrollViewVerticalListSelect {
  using ScrollViewVerticalListSelect::TapProcess;
};
struct CombineList : ScrollViewVerticalListCombine {
  using ScrollViewVerticalListCombine::TapProcess;
};

class CharaListTest : public HomeSceneTest::World {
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
  // `n` owned characters (uids 1..n, character 1 + uid % 3), the first selected, their small tiles.
  CharaIconList Box(int n, int selected = 1) {
    std::vector<Owned> owned;
    for (int uid = 1; uid <= n; ++uid) owned.push_back({.uid = uid, .cid = 1 + uid % 3});
    HomeSceneTest::Own(owned);
    UserData::Player()->ChangeSelectCharaUID(selected);
    home_ = std::make_unique<Home::Home>();
    home_->SelectCharaUid = selected;
    CharaIconList tiles;
    for (const Owned& o : owned) {
      tiles.push_back(std::make_shared<CharaIcon>(HomeSceneTest::IconAtlas(), nullptr, nullptr, CharaIcon::Mark::NEW_LOCK,
                                                  *UserData::Chara()->Item(o.uid), L::CharaSelectSmall, true));
    }
    return tiles;
  }
  template <class List>
  List* Make() {
    auto* list = HomeSceneTest::MakeList<List>({});
    list->Initialize(Id::Ae::CharaIcon, HomeSceneTest::IconAtlas(), L::CharaSelectSmall, home_.get());
    HomeSceneTest::MakeReady(*list);
    return list;
  }
  // The pool player that shows tile `index` (after a refill).
  static bool LayerShown(const ScrollViewVerticalListChara& list, int index, int layer) {
    const auto& tile = list.Icons()[static_cast<size_t>(index)];
    return tile->Ae() && tile->Ae()->Item(layer)->Visible;
  }

  std::unique_ptr<Home::Home> home_;
};

TEST_F(CharaListTest, SelectOpensWithTheSelectedLineAtTheTopAsFarAsTheRangeAllows) {
  struct Case {
    int count, selected;
    bool at_top, at_bottom;
  };
  for (const Case c : {Case{40, 1, true, false}, Case{40, 40, false, true}, Case{40, 13, false, false},
                       Case{4, 4, true, true} /* fits: no range, stays at its top */}) {
    auto tiles = Box(c.count, c.selected);
    auto* list = Make<SelectList>();
    list->SetData(tiles);
    const float offset = list->ContentOffset();
    const float range = list->ScrollRange();
    ASSERT_FALSE(std::isnan(offset)) << c.count << "/" << c.selected;
    EXPECT_EQ(offset == 0, c.at_top) << c.count << "/" << c.selected << " offset " << offset;
    EXPECT_EQ(std::fabs(offset - range) < 0.5f, c.at_bottom) << c.count << "/" << c.selected;
    if (c.selected == 13) {
      EXPECT_FLOAT_EQ(offset, 3 * list->ColumnSpan);  // tile 12 is on line 3
    }
    QvTest::ResetWorld();
  }
}

TEST_F(CharaListTest, SelectTapMovesTheDetailCharacterOnceAndTheRedFrameWithIt) {
  auto tiles = Box(8, 1);
  auto* list = Make<SelectList>();
  list->SetData(tiles);
  EXPECT_TRUE(LayerShown(*list, 0, L::SelectRed));
  EXPECT_TRUE(LayerShown(*list, 0, L::SelectBlue));
  EXPECT_FALSE(list->TapProcess(0));  // already in the panel: nothing changes
  EXPECT_EQ(home_->SelectCharaUid, 1);
  EXPECT_TRUE(list->TapProcess(2));
  EXPECT_EQ(home_->SelectCharaUid, 3);
  EXPECT_FALSE(LayerShown(*list, 0, L::SelectRed));
  EXPECT_TRUE(LayerShown(*list, 0, L::SelectBlue));  // still the player's selected character
  EXPECT_TRUE(LayerShown(*list, 2, L::SelectRed));
}

TEST_F(CharaListTest, CombineChoosesAtMostTenMaterialsNeverTheBaseNorALockedOne) {
  auto tiles = Box(14, 1);
  UserData::Chara()->Item(14)->SetLock(true);
  auto* list = Make<CombineList>();
  list->SetData(tiles);
  // The base only moves the panel back to itself.
  EXPECT_TRUE(list->TapProcess(1));
  EXPECT_TRUE(list->TapProcess(0));
  EXPECT_EQ(home_->SelectCharaUid, 1);
  EXPECT_EQ(list->SelectUids(), (std::vector<int32_t>{2}));
  for (int i = 2; i <= 10; ++i) EXPECT_TRUE(list->TapProcess(i));
  ASSERT_EQ(list->SelectUids().size(), 10u);
  // The eleventh: the panel moves to it, the tile stays unchosen.
  EXPECT_TRUE(list->TapProcess(11));
  EXPECT_EQ(home_->SelectCharaUid, 12);
  EXPECT_EQ(list->SelectUids().size(), 10u);
  EXPECT_FALSE(tiles[11]->SelectBlackVisible);
  // Tapping a chosen one again unchooses it (and the room is free for another).
  EXPECT_TRUE(list->TapProcess(4));
  EXPECT_EQ(list->SelectUids().size(), 9u);
  EXPECT_FALSE(tiles[4]->SelectBlackVisible);
  // A locked character only moves the panel.
  EXPECT_TRUE(list->TapProcess(13));
  EXPECT_EQ(home_->SelectCharaUid, 14);
  EXPECT_EQ(std::count(list->SelectUids().begin(), list->SelectUids().end(), 14), 0);
}

TEST_F(CharaListTest, ALockSetAfterTheTilesWereBuiltKeepsTheCharacterOutOfTheMaterials) {
  auto tiles = Box(4, 1);
  auto* list = Make<CombineList>();
  list->SetData(tiles);
  // Powered up (its record replaced), then locked in the profile popup, all in the same visit.
  UserData::Chara()->SetDataOw(HomeSceneTest::Record({.uid = 3, .cid = 1, .tkp = 40}));
  UserData::Chara()->Item(3)->SetLock(true);
  list->TapProcess(2);
  EXPECT_TRUE(list->SelectUids().empty());
  // Chosen before the lock: the next refresh drops it.
  UserData::Chara()->Item(3)->SetLock(false);
  list->TapProcess(2);
  ASSERT_EQ(list->SelectUids(), (std::vector<int32_t>{3}));
  UserData::Chara()->Item(3)->SetLock(true);
  list->RefreshBlackFrame();
  EXPECT_TRUE(list->SelectUids().empty());
  EXPECT_FALSE(tiles[2]->SelectBlackVisible);
}

TEST_F(CharaListTest, SortKeepsTheChoiceAndANewSetClearsIt) {
  auto tiles = Box(6, 1);
  auto* list = Make<CombineList>();
  list->SetData(tiles);
  list->TapProcess(3);
  list->TapProcess(5);
  ASSERT_EQ(list->SelectUids().size(), 2u);
  CharaIconList reversed(tiles.rbegin(), tiles.rend());
  list->SetDataNoClearSelect(reversed);
  EXPECT_EQ(list->SelectUids().size(), 2u);
  list->SetData(reversed);
  EXPECT_TRUE(list->SelectUids().empty());
}

TEST_F(CharaListTest, LongTapRecordsTheCharacterWithoutChangingTheSelection) {
  // Through the touch path: the tile reports its long tap to the list.
  auto tiles = Box(4, 1);
  auto* list = Make<SelectList>();
  list->SetData(tiles);
  std::vector<CharaIcon::TapType> seen;
  Qv::Task task([&] {
    seen.push_back(list->Tap());
    list->Disp();
  }, Qv::Priority::QV_SCENE_MAIN);
  Frame();
  Frame();
  // Tile 1 sits in the second cell of the first line.
  const auto* view = list->ScrollRect->Owner()->Attached<Platform::UiRect>();
  const float cell = view->Size.x / 4;
  const float x = view->Position.x - view->Size.x / 2 + cell * 1.5f;
  const float y = view->Position.y + view->Size.y / 2 - 24 - (190 + 24) / 2.0f;
  Down(x, y);
  for (int i = 0; i < 70; ++i) Frame();
  task.Clear();
  Up(x, y);
  Frame();
  EXPECT_NE(std::find(seen.begin(), seen.end(), CharaIcon::TapType::LONG_TAP), seen.end());
  EXPECT_EQ(home_->SelectCharaUidLongTap, 2);
  EXPECT_EQ(home_->SelectCharaUid, 1);
}

}  // namespace
