/*
 * Checks the order in which character tiles are sorted for each sort type, in both directions, and
 * the kana comparison under it. Tiles are built from a small owned box, sorted, and reduced to
 * their uids for comparison. The keys come from the owned records and the master data, so the box
 * and the master must be in place before a sort runs.
 */
#include "home/pages/chara_sort.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/ids/ae_id.h"
#include "home/icon/chara_icon.h"
#include "home_scene_support.h"

namespace {

using Home::SortType;
using HomeSceneTest::Owned;

class CharaSortTest : public ::testing::Test {
 protected:
  // Sorting needs the skills' kana from the master data, so a failed load ends the test here.
  void SetUp() override {
    ASSERT_TRUE(MasterData::InitForTest(HomeSceneTest::kMasterJson, Platform::SystemLanguage::JAPANESE));
  }
  // The fixture stands on the plain gtest base, so it clears both global stores itself; otherwise
  // one test's box would leak into the next.
  void TearDown() override {
    UserData::OnDestroy();
    MasterData::OnDestroy();
  }
  // Owns the given characters and returns their tiles in the same order. Atlas and players are
  // null because these tiles are only sorted, never started or drawn.
  std::vector<std::shared_ptr<CharaIcon>> Tiles(const std::vector<Owned>& list) {
    HomeSceneTest::Own(list);
    std::vector<std::shared_ptr<CharaIcon>> tiles;
    for (const Owned& o : list) {
      tiles.push_back(std::make_shared<CharaIcon>(nullptr, nullptr, nullptr, CharaIcon::Mark::NEW_LOCK,
                                                  *UserData::Chara()->Item(o.uid),
                                                  AeId::CharaIcon::CharaSelectSmall, true));
    }
    return tiles;
  }
  // Reduces a sorted list to its uids, which are unique in each box, so a comparison checks the
  // exact order and not just equal keys.
  static std::vector<int> Uids(const std::vector<std::shared_ptr<CharaIcon>>& tiles) {
    std::vector<int> uids;
    for (const auto& t : tiles) uids.push_back(t->Uid());
    return uids;
  }
};

// uid, character, skill (kana: 1 か, 2 あ, 3 さ), total KP.
const std::vector<Owned> kBox = {
    {.uid = 10, .cid = 3, .sid = 1, .tkp = 5},  {.uid = 11, .cid = 1, .sid = 3, .tkp = 9},
    {.uid = 12, .cid = 1, .sid = 1, .tkp = 9},  {.uid = 13, .cid = 1, .sid = 1, .tkp = 2},
    {.uid = 14, .cid = 4, .sid = 2, .tkp = 9},  {.uid = 15, .cid = 2, .sid = 2, .tkp = 1},
    {.uid = 16, .cid = 1, .sid = 1, .tkp = 9},
};

TEST_F(CharaSortTest, EachOrderFollowsItsKeysMostSignificantFirst) {
  struct Case {
    SortType type;
    std::vector<int> ascending;
  };
  // Trace of CHARA_ID: 11, 12, 13 and 16 are character 1. Skill kana か puts 12, 13 and 16 before
  // 11 with さ; total KP 2 puts 13 first; 12 and 16 tie at 9 and go by uid. That gives 13, 12, 16,
  // 11, then characters 2, 3 and 4 as 15, 10, 14.
  const Case cases[] = {
      // character, kana, total KP, uid
      {SortType::CHARA_ID, {13, 12, 16, 11, 15, 10, 14}},
      // rarity (= character here), then the same
      {SortType::RARITY, {13, 12, 16, 11, 15, 10, 14}},
      // total KP, character, kana, uid
      {SortType::TOTAL_KP, {15, 13, 10, 12, 16, 11, 14}},
      {SortType::GET, {10, 11, 12, 13, 14, 15, 16}},
      // kana (あ, か, さ), character, total KP, uid
      {SortType::SKILL, {15, 14, 13, 12, 16, 10, 11}},
  };
  for (const Case& c : cases) {
    // Rebuilt for each type, so every sort starts from the same input order.
    const auto tiles = Tiles(kBox);
    EXPECT_EQ(Uids(Home::SortIcons(tiles, c.type, false)), c.ascending) << static_cast<int>(c.type);
    // Every key follows the one direction, uid included: descending is the exact reverse.
    std::vector<int> descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(Uids(Home::SortIcons(tiles, c.type, true)), descending) << static_cast<int>(c.type);
  }
}

TEST_F(CharaSortTest, SameCharacterAndSkillFallBackOnTotalKpThenUid) {
  const auto tiles = Tiles({{.uid = 3, .cid = 1, .sid = 1, .tkp = 4},
                            {.uid = 1, .cid = 1, .sid = 1, .tkp = 4},
                            {.uid = 2, .cid = 1, .sid = 1, .tkp = 3}});
  // Uid 2 leads with total KP 3. Uids 3 and 1 tie at 4 and were given in that order, so a sort
  // that merely kept the input order would fail here.
  EXPECT_EQ(Uids(Home::SortIcons(tiles, SortType::CHARA_ID, false)), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(Uids(Home::SortIcons(tiles, SortType::CHARA_ID, true)), (std::vector<int>{3, 1, 2}));
}

TEST_F(CharaSortTest, TypesAboveTheLastSortAsSkill) {
  const auto tiles = Tiles(kBox);
  const auto skill = Uids(Home::SortIcons(tiles, SortType::SKILL, false));
  // Both values lie past the last real type; they must land in the skill order rather than leave
  // the list unsorted.
  EXPECT_EQ(Uids(Home::SortIcons(tiles, SortType::MAX, false)), skill);
  EXPECT_EQ(Uids(Home::SortIcons(tiles, static_cast<SortType>(9), false)), skill);
}

TEST_F(CharaSortTest, KanaCompareInJapaneseOrderAndTotally) {
  EXPECT_LT(Home::CompareKana("あ", "か"), 0);
  // The first kana decides before length does: か comes before さ, although かさ is the longer text.
  EXPECT_LT(Home::CompareKana("かさ", "さ"), 0);
  EXPECT_GT(Home::CompareKana("ん", "あ"), 0);
  EXPECT_EQ(Home::CompareKana("だっしゅ", "だっしゅ"), 0);
  // Texts the collation holds equal (hiragana and katakana of one sound) still get one order.
  const int ab = Home::CompareKana("か", "カ");
  // Swapping the arguments must flip the sign. A comparison that broke this would not be a valid
  // ordering for a sort, and the result could depend on the input order.
  const int ba = Home::CompareKana("カ", "か");
  EXPECT_NE(ab, 0);
  EXPECT_EQ(ab, -ba);
}

TEST_F(CharaSortTest, KeysAreReadFromTheOwnedRecordOfNow) {
  auto tiles = Tiles({{.uid = 1, .cid = 1, .tkp = 1}, {.uid = 2, .cid = 1, .tkp = 5}});
  EXPECT_EQ(Uids(Home::SortIcons(tiles, SortType::TOTAL_KP, false)), (std::vector<int>{1, 2}));
  // A combine raised the first one's total KP: the tile built before sees it.
  UserData::Chara()->SetDataOw(HomeSceneTest::Record({.uid = 1, .cid = 1, .tkp = 50}));
  // The first total went from 1 to 50 and so passes the other's 5, with the same tiles and no
  // rebuild.
  EXPECT_EQ(Uids(Home::SortIcons(tiles, SortType::TOTAL_KP, false)), (std::vector<int>{2, 1}));
}

}  // namespace
