/*
 * Checks the preview of a combine: how much KP the base gains and the chance in percent that its
 * skill levels up. Each case owns the base and its materials, then asks for the preview by uid
 * alone, so all other facts come from the owned records and the master data.
 */
#include "home/pages/chara_combine.h"

#include <gtest/gtest.h>

#include <vector>

#include "home_scene_support.h"

namespace {

using HomeSceneTest::Owned;

class CombinePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MasterData::InitForTest(HomeSceneTest::kMasterJson, Platform::SystemLanguage::JAPANESE));
  }
  void TearDown() override {
    UserData::OnDestroy();
    MasterData::OnDestroy();
  }
};

TEST_F(CombinePreviewTest, GainAndChanceFollowTheMaterials) {
  // The base (uid 1): character 1 (cap 10 x 16 = 160 KP), skill 1.
  struct Case {
    const char* what;
    // Has to carry uid 1 in every row, since the loop passes 1 as the base.
    Owned base;
    std::vector<Owned> materials;
    int plus_kp, probability;
  };
  // Each material adds its rarity in KP, up to the room left under the cap: 4 + 3 = 7 with 159 of
  // 160 gives 1. Only materials with the base's own skill add to the chance: 20 for level 2, then
  // 5 + 7, makes 32.
  const Case cases[] = {
      {"no material", {.uid = 1, .cid = 1}, {}, 0, 0},
      {"rarities 1, 2 and 3 add 6",
       {.uid = 1, .cid = 1, .sid = 1},
       {{.uid = 2, .cid = 1, .sid = 2}, {.uid = 3, .cid = 2, .sid = 2}, {.uid = 4, .cid = 3, .sid = 2}},
       6, 0},
      {"same skill at level 2: the level's rate, then each material's total KP",
       {.uid = 1, .cid = 1, .sid = 1, .slv = 2},
       {{.uid = 2, .cid = 1, .sid = 1, .tkp = 5}, {.uid = 3, .cid = 1, .sid = 1, .tkp = 7}},
       2, 20 + 5 + 7},
      {"a chance above 100 is 100",
       {.uid = 1, .cid = 1, .sid = 1, .slv = 3},
       {{.uid = 2, .cid = 1, .sid = 1, .tkp = 90}},
       1, 100},
      {"a base at skill level 4 never levels its skill",
       {.uid = 1, .cid = 1, .sid = 1, .slv = 4},
       {{.uid = 2, .cid = 1, .sid = 1, .tkp = 50}},
       1, 0},
      {"the cap cuts the gain",
       {.uid = 1, .cid = 1, .tkp = 159},
       {{.uid = 2, .cid = 4, .sid = 2}, {.uid = 3, .cid = 3, .sid = 2}},
       1, 0},
      {"a base at its cap gains 0", {.uid = 1, .cid = 1, .tkp = 160}, {{.uid = 2, .cid = 4, .sid = 2}}, 0, 0},
      {"a base above its cap shows 0, not a loss",
       {.uid = 1, .cid = 1, .tkp = 400},
       {{.uid = 2, .cid = 4, .sid = 2}},
       0, 0},
  };
  for (const Case& c : cases) {
    std::vector<Owned> all = {c.base};
    std::vector<int32_t> uids;
    for (const Owned& m : c.materials) {
      all.push_back(m);
      uids.push_back(m.uid);
    }
    HomeSceneTest::Own(all);
    const Home::CombinePreview p = Home::PreviewCombine(1, uids);
    EXPECT_EQ(p.plus_kp, c.plus_kp) << c.what;
    EXPECT_EQ(p.probability, c.probability) << c.what;
  }
}

TEST_F(CombinePreviewTest, NoBaseNoPreview) {
  HomeSceneTest::Own({{.uid = 2, .cid = 3}});
  // Uid 0 is not owned. The material alone would add 3 by its rarity, so zeros show that a missing
  // base stops the calculation.
  const Home::CombinePreview p = Home::PreviewCombine(0, {2});
  EXPECT_EQ(p.plus_kp, 0);
  EXPECT_EQ(p.probability, 0);
}

}  // namespace
