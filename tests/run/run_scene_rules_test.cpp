// Rules the run scene applies itself, on a real scene: the draw order of one new box, box heights, the
// stake touch table, the zoom, the world shift and the mid-air jump test.

#include "run/run_fixture.h"

#include <cmath>
#include <vector>

#include "data/loader/loader_system.h"
#include "run/scene/run_rect.h"
#include "run/skills/player_skill.h"
#include "run/status/player_status.h"

namespace {

// These tests set up the entered scene by hand, call one of its rules directly and compare the
// result, so no frames need to be run in between.
class RunSceneRules : public RunTest::Fixture {
 protected:
  // The course reduced to its first box, the body just past its left edge.
  void FreshCourse(MainGame& g) {
    g.Boxes().Clear();
    g.Coins().Clear();
    g.Powers().Clear();
    g.Kuis().Clear();
    g.Slimes().Clear();
    // After the clearing this box takes slot 0 and the next one generated takes slot 1, which the
    // tests below read as boxbuf_[1].
    g.Boxes().Init(0, -512, 10, 3, g.Boxes().getBuf());
    // At x 0 the generator makes no box, because the body has to be past the left edge and not on
    // it.
    g.Player().x = 1;
  }
};

TEST_F(RunSceneRules, EnteringLoadsEverythingAndStartsAtTheFirstRunLevel) {
  ASSERT_TRUE(Enter(RunContent::kStageLength, 1));
  MainGame& g = *Game();
  // The in-game script's bytes were requested and dropped at once; the load still ended.
  EXPECT_FALSE(Loader::System::Loading());
  EXPECT_EQ(g.LastBlockY(), 2560.0f);
  EXPECT_EQ(StageData::SLane, 3);
  EXPECT_EQ(g.Player().y, 2560.0f);
  EXPECT_EQ(g.Shadows().countShadow(), 2) << "ShadowLevel 5 starts with int(2.5) shadows";
  EXPECT_EQ(g.Slimes().Rows(), 10);
  EXPECT_FLOAT_EQ(PlayerStatus::AddSpeed, 0.008f);
}

TEST_F(RunSceneRules, OneBoxDrawsInItsFixedOrder) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 1));
  MainGame& g = *Game();
  StageData& s = g.Stage();
  // With the whole weight on index 0 the pick is known, whatever value is drawn. The draw itself
  // still happens and counts in the order below.
  for (float& w : s.FloorTbl) w = 0;
  s.FloorTbl[0] = 1;  // pattern 0: three coins
  for (float& w : s.S1Enemy) w = 0;
  s.S1Enemy[0] = 1;  // no slimes
  MainGame::AdLimitCount = 100;  // no bonus kinds, so no draws of their own
  for (uint64_t seed : {77u, 78u, 79u, 80u}) {
    FreshCourse(g);
    Platform::Random::Seed(seed);
    // The draws are made here first, in the order the generator is expected to make them. An
    // added, dropped or swapped draw in the scene shifts the values after it, so the checks on
    // place and width fail.
    const int gap = Platform::Random::Range(s.NarakuMin, s.NarakuMax);
    const float step = Platform::Random::Range(s.StepMin, s.StepMax);
    const int width = Platform::Random::Range(s.YukaWMin, s.YukaWMax);
    // The value is not needed, but it has to be drawn so that v gets the next one.
    Platform::Random::Value();  // floor type
    const float v = Platform::Random::Value();
    Platform::Random::Value();  // slime level
    const float hole = Platform::Random::Value();
    // The height of the coin row comes from a second generator with a state of its own. That state
    // is put back after the look ahead, so the scene draws the same r.
    const int32_t rand_state = Qv::Rand::StateForTest();
    const int r = Qv::Rand::Get(4);
    Qv::Rand::SetStateForTest(rand_state);

    // Seeding also sets the draw count back to zero, so the 7 below are the generator's own draws.
    Platform::Random::Seed(seed);
    g.BoxGenerater();
    EXPECT_EQ(Platform::Random::Draws(), 7u) << "gap, step, width, floor, v, slime level, hole test";
    const Box::BoxBuf& b = g.Boxes().boxbuf_[1];
    ASSERT_TRUE(b.isActive);
    // The first box ends at 1280 and the gap is counted in tiles of 128, so a gap of 2 puts the
    // new box at 1536.
    EXPECT_EQ(b.x, 1280.0f + 128.0f * gap);
    float y = static_cast<float>(static_cast<int>(-512.0f + step));
    if (y < -810) y = -810;
    EXPECT_EQ(b.y, y);
    EXPECT_EQ(b.w, static_cast<float>(width));
    EXPECT_EQ(b.h, 3.0f);
    // v moves the row around the middle of the box: at 0.4 it sits in the middle, at 0 it is 0.4
    // of half the width to the right, and at 1 it is 0.6 of half the width to the left.
    const float x0 = b.x + b.width / 2 + (b.width / 2) * (0.4f - v);
    int coins = 0;
    bool row = false;
    for (const auto& c : g.Coins().coinbuf_) {
      if (!c.isActive) continue;
      ++coins;
      row = row || (c.x == x0 && c.y == b.y + b.height + 64 + 128.0f * r);
    }
    EXPECT_TRUE(row) << "the coin row sits where v and Qv::Rand put it";
    EXPECT_EQ(coins, 3 + (hole < 0.3f ? 1 : 0)) << "and a coin over the gap when the hole test passes";
  }
}

TEST_F(RunSceneRules, BoxHeightsAreTruncatedAndFloored) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 1));
  MainGame& g = *Game();
  // The stage id is static and outlives this test, so it is set back at the end.
  StageData::StageId = RunContent::kStageTutorial;  // boxes only: no patterns
  struct Case {
    float step, want;
  };
  // Each box starts from the last one's -512. A step of -200.7 gives -712.7, which loses its
  // fraction toward zero and becomes -712; -400 gives -912, which is raised to -810; -298 lands on
  // -810 by itself.
  const Case cases[] = {{-200.7f, -712}, {0.7f, -511}, {-0.7f, -512}, {-400, -810}, {-298, -810}, {300, -212}};
  for (const Case& c : cases) {
    FreshCourse(g);
    // With equal ends the range gives the wanted step whatever is drawn.
    g.Stage().StepMin = g.Stage().StepMax = c.step;
    g.BoxGenerater();
    EXPECT_EQ(g.Boxes().boxbuf_[1].y, c.want) << "step " << c.step;
    int coins = 0;
    for (const auto& k : g.Coins().coinbuf_) coins += k.isActive;
    EXPECT_EQ(coins, 0) << "tutorial boxes carry nothing";
  }
  // The body has not passed the last box's left edge: no box.
  FreshCourse(g);
  g.Player().x = 0;
  g.BoxGenerater();
  EXPECT_FALSE(g.Boxes().boxbuf_[1].isActive);
  StageData::StageId = RunContent::kStageNone;
}

TEST_F(RunSceneRules, StakeTouchTable) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 1));
  MainGame& g = *Game();
  using K = Kui::KuiType;
  struct Case {
    K type;
    int shadows;
    bool breaks;
    int hp_lost, shadows_after, clones;
  };
  // FIRE wants two shadows: with two or more it takes both and leaves two clones, with one it
  // takes that shadow and the hit point and leaves no clone. IRON takes a single shadow for one
  // clone, and WOOD breaks if there is a shadow to pay with.
  const Case cases[] = {
      {K::WOOD, 0, false, 1, 0, 0}, {K::WOOD, 1, true, 0, 0, 0}, {K::WOOD, 3, true, 0, 2, 0},
      {K::IRON, 0, false, 1, 0, 0}, {K::IRON, 1, false, 0, 0, 1}, {K::IRON, 2, false, 0, 1, 1},
      {K::FIRE, 0, false, 1, 0, 0}, {K::FIRE, 1, false, 1, 0, 0}, {K::FIRE, 2, false, 0, 0, 2},
      {K::FIRE, 3, false, 0, 1, 2}, {K::WATER, 2, false, 0, 2, 0}, {K::WIND, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g.Shadows().Clear();
    for (int i = 0; i < c.shadows; ++i) g.Shadows().AddShadow();
    g.Player()._hp = 1;
    // A speed above 1 is needed for the water stake's drop to 1.0 to show.
    g.Player()._rot = 2.5f;
    g.Player().water_effect_time_ = 0;
    // The count carries over from row to row, so each row checks the difference.
    const int clones = g.SacrificeCount();
    Kui::KuiBuf& k = g.Kuis().kuibuf_[0];
    // The slot is made new because the row before left its Hit spent and may have broken the
    // stake.
    k = Kui::KuiBuf{};
    k.type = c.type;
    k.isActive = k.Hit = true;
    EXPECT_EQ(g.removeShadow(0), c.breaks) << static_cast<int>(c.type) << "/" << c.shadows;
    EXPECT_FALSE(k.Hit) << "a stake is met once";
    EXPECT_EQ(1 - g.Player()._hp, c.hp_lost) << static_cast<int>(c.type) << "/" << c.shadows;
    EXPECT_EQ(g.Shadows().countShadow(), c.shadows_after) << static_cast<int>(c.type) << "/" << c.shadows;
    EXPECT_EQ(g.SacrificeCount() - clones, c.clones) << static_cast<int>(c.type) << "/" << c.shadows;
    // The wind stake stands in the last row, so the jump it makes due cannot disturb the check of
    // another row.
    EXPECT_EQ(g.WindJumpDue(), c.type == K::WIND);
    if (c.type == K::WATER) {
      EXPECT_EQ(g.Player()._rot, 1.0f);
      EXPECT_EQ(g.Player().water_effect_time_, 5.0f);
    }
  }
}

// The whole collision pass with a skill in effect: the ARMED attack breaks wooden stakes before the
// body meets them and spends one charge, which one frame cannot spend twice; INVINCIBLE shields the body
// from iron, fire and water stakes; BARRIER spends its charge instead of a shadow.
TEST_F(RunSceneRules, HitRulesWithASkillInEffect) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 1));
  MainGame& g = *Game();
  using K = Kui::KuiType;
  using SKILL = PlayerSkill::SKILL;
  struct Case {
    const char* what;
    SKILL skill;
    bool start;  // the skill started (a charge or its effect time)
    std::vector<K> stakes;
    int shadows;
    int stakes_left;  // still active after the frame
    int hp_lost, shadows_after, clones;
    bool charge_left;
  };
  // In the second row the attack uses its charge on one wooden stake, and the other is paid for by
  // the body with a shadow, 2 to 1. A charge spent twice would leave both shadows, so
  // shadows_after is what tells the two apart.
  const Case cases[] = {
      {"armed: a wooden stake breaks under the attack, the shadow stays",
       SKILL::ARMED,
       true,
       {K::WOOD},
       1,
       0,
       0,
       1,
       0,
       false},
      {"armed: one charge breaks one of two wooden stakes, the body meets the other",
       SKILL::ARMED,
       true,
       {K::WOOD, K::WOOD},
       2,
       0,
       0,
       1,
       0,
       false},
      {"armed: the attack leaves an iron stake to the body",
       SKILL::ARMED,
       true,
       {K::IRON},
       1,
       1,
       0,
       0,
       1,
       true},
      {"armed but not started: the body meets the stake",
       SKILL::ARMED,
       false,
       {K::WOOD},
       1,
       0,
       0,
       0,
       0,
       false},
      {"invincible: an iron stake costs nothing", SKILL::INVINCIBLE, true, {K::IRON}, 0, 1, 0, 0, 0, false},
      {"invincible: an iron stake keeps the shadows",
       SKILL::INVINCIBLE,
       true,
       {K::IRON},
       2,
       1,
       0,
       2,
       0,
       false},
      {"invincible: a fire stake keeps the shadows",
       SKILL::INVINCIBLE,
       true,
       {K::FIRE},
       2,
       1,
       0,
       2,
       0,
       false},
      {"invincible: a fire stake spares the last shadow and the body",
       SKILL::INVINCIBLE,
       true,
       {K::FIRE},
       1,
       1,
       0,
       1,
       0,
       false},
      {"invincible: a wooden stake breaks for free",
       SKILL::INVINCIBLE,
       true,
       {K::WOOD},
       0,
       0,
       0,
       0,
       0,
       false},
      {"invincible ended: an iron stake hurts", SKILL::INVINCIBLE, false, {K::IRON}, 0, 1, 1, 0, 0, false},
      {"invincible ended: a fire stake takes two shadows",
       SKILL::INVINCIBLE,
       false,
       {K::FIRE},
       2,
       1,
       0,
       0,
       2,
       false},
      {"barrier: an iron stake spends the charge, not the shadow",
       SKILL::BARRIER,
       true,
       {K::IRON},
       1,
       1,
       0,
       1,
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshCourse(g);
    // The first box's top is at -512 + 384 = -128, so at 300 the body is clear of the floor and
    // the stakes decide the result.
    g.Player().y = 300;
    g.Player()._hp = 1;
    g.Player()._rot = 2.5f;
    g.Player().water_effect_time_ = 0;
    g.Shadows().Clear();
    for (int i = 0; i < c.shadows; ++i) g.Shadows().AddShadow();
    g.Skill().Init(c.skill, 1);
    if (c.start) {
      // The charge is added before Update, which starts the skill. The rows for a skill not
      // started or ended skip both calls, and the two ASSERTs below confirm the state before a
      // stake is placed.
      g.Skill().AddPower(1);
      g.Skill().Update(true, false, true);
    }
    ASSERT_EQ(g.Skill().IsArmed(), c.start && c.skill == SKILL::ARMED);
    ASSERT_EQ(g.Skill().IsInvincible(), c.start && c.skill == SKILL::INVINCIBLE);
    // Each stake's box over both the body's and the attack's rectangle.
    for (size_t i = 0; i < c.stakes.size(); ++i) {
      Kui::KuiBuf& k = g.Kuis().kuibuf_[i];
      k = Kui::KuiBuf{};
      k.type = c.stakes[i];
      k.isActive = k.Hit = true;
      k.x = g.Player().x + 10 + Kui::KUI_W;
      k.y = g.Player().y + Kui::KUI_H;
      // Without both overlaps a row that expects no loss would pass although nothing was touched.
      ASSERT_TRUE(RunRect::Overlap(k.getBoundingBox(0), g.colRect()));
      ASSERT_TRUE(RunRect::Overlap(k.getBoundingBox(0), g.colRectAttack()));
    }
    const int clones = g.SacrificeCount();
    // One call stands for one frame, in which the attack's turn at the stakes comes before the
    // body's.
    g.CheckCollision();
    int left = 0;
    for (size_t i = 0; i < c.stakes.size(); ++i) left += g.Kuis().kuibuf_[i].isActive ? 1 : 0;
    EXPECT_EQ(left, c.stakes_left);
    EXPECT_EQ(1 - g.Player()._hp, c.hp_lost);
    EXPECT_EQ(g.Shadows().countShadow(), c.shadows_after);
    EXPECT_EQ(g.SacrificeCount() - clones, c.clones);
    // INVINCIBLE is neither of the two states asked for here, so its rows expect false even while
    // it runs.
    EXPECT_EQ(g.Skill().IsArmed() || g.Skill().IsBarrier(), c.charge_left);
  }
  g.Kuis().Clear();
  // Gives the scene back the skill and level held in PlayerStatus in place of the last row's.
  g.Skill().Init(PlayerStatus::Skill, PlayerStatus::SkillLevel);
}

TEST_F(RunSceneRules, ZoomFollowsTheRollingSpeed) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 1));
  MainGame& g = *Game();
  const auto& s = g.CameraSettings();
  struct Case {
    float rot, want;
  };
  // The target is a straight line between speeds 3 and 15 and is held at the ends: 9 is 6 of 12,
  // halfway, while 1 and 40 lie outside and give the two limits.
  const Case cases[] = {{1, s.CameraZMin},  {3, s.CameraZMin},  {9, (s.CameraZMin + s.CameraZMax) / 2},
                        {15, s.CameraZMax}, {40, s.CameraZMax}};
  for (const Case& c : cases) {
    g.Player()._rot = c.rot;
    g.UpdateMainLayer(true);
    EXPECT_FLOAT_EQ(g.CameraTargetZ(), c.want) << c.rot;
    // Each row expects a single step away from CameraZMin. That holds only if
    // UpdateMainLayer(true) starts the zoom over and does not go on from the row before.
    EXPECT_FLOAT_EQ(g.CameraNowZ(), s.CameraZMin + (c.want - s.CameraZMin) * s.CameraChangeRate) << c.rot;
  }
}

TEST_F(RunSceneRules, WorldShiftMovesEverythingTogether) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 1));
  MainGame& g = *Game();
  ObjPlayer& p = g.Player();
  // Past 1000, so that one shift is due: 1200 becomes 200.
  p.x = 1200;
  const uint64_t before = g.GetDist();
  auto& fall = g.CoinFalls().coinbuf_[0];
  fall = {};
  fall.isActive = true;
  fall.x = 1500;
  fall.bx = 1490;
  fall.y = fall.by = 0;
  g.Coins().coinbuf_[0] = {1700, 0, true, 0};
  const float box_x = g.Boxes().boxbuf_[0].x;
  const float cam_x = g.Camera()._camera_pos.x;
  g.Shadows().Clear();
  g.Shadows().AddShadow();
  const float shadow_x = g.Shadows().shadowbuf_[0].x;
  auto& clone = g.Sacrifices().sacrificebuf_[0];
  clone.isActive = true;
  clone.x = 1100;
  clone._b_pos.x = 1090;
  auto& idle = g.Sacrifices().sacrificebuf_[1];
  idle.isActive = false;
  idle.x = 1100;
  g.DistanceLimiter();
  EXPECT_EQ(g.WorldShiftsThisFrame(), 1);
  EXPECT_EQ(p.x, 200.0f);
  // 1000 units of x become 500 in xx. Two units of x thus count as one of distance, and the 500
  // gained make up for the 1000 taken from x.
  EXPECT_EQ(p.xx, 500u);
  EXPECT_EQ(g.GetDist(), before) << "the distance is continuous across the shift";
  EXPECT_EQ(fall.x, 500.0f);
  // The falling coin's side test compares the previous and the present position. If bx stayed at
  // 1490, the coin would seem to have crossed 990 units in one frame.
  EXPECT_EQ(fall.bx, 490.0f) << "the falling coin's previous x moves with it";
  EXPECT_EQ(g.Coins().coinbuf_[0].x, 700.0f);
  EXPECT_EQ(g.Boxes().boxbuf_[0].x, box_x - 1000);
  EXPECT_EQ(g.Camera()._camera_pos.x, cam_x - 1000);
  // The body was moved by setting x directly, so the trail still stood at 0 and ends at -1000.
  for (const auto& t : p.shadow_pos_) EXPECT_EQ(t.x, -1000.0f);
  EXPECT_EQ(g.Shadows().shadowbuf_[0].x, shadow_x - 1000);
  EXPECT_EQ(clone.x, 100.0f);
  EXPECT_EQ(clone._b_pos.x, 90.0f) << "a clone's previous x moves with it";
  EXPECT_EQ(idle.x, 1100.0f) << "a free clone slot is left alone";
  clone.isActive = false;
  // The second call finds the body at 200, so the shift does not repeat.
  g.DistanceLimiter();
  EXPECT_EQ(p.x, 200.0f) << "below 1000 nothing moves";
}

TEST_F(RunSceneRules, MidAirJumpNotTakenJustAboveAFloor) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 1));
  MainGame& g = *Game();
  ObjPlayer& p = g.Player();
  const float top = -512 + 384;  // lane 0 of the first box
  struct Case {
    float above;  // the body's lower edge above the top
    bool mid_air;
  };
  // The band that refuses the jump is open at both ends: 0 and 30 above the top still give a
  // mid-air jump, 0.5 and 29.5 do not.
  const Case cases[] = {{0, true}, {0.5f, false}, {29.5f, false}, {30, true}, {200, true}};
  for (const Case& c : cases) {
    p.x = 300;
    // y is the body's centre, so half the height is added to bring its lower edge to the wanted
    // distance.
    p.y = top + c.above + p.height / 2;
    EXPECT_EQ(g.checkExJump(), c.mid_air) << c.above;
  }
  // Only lane 0 counts: just above a higher lane's top the touch is a mid-air jump.
  p.y = top + 2560 + 10 + p.height / 2;
  EXPECT_TRUE(g.checkExJump());
}

}  // namespace
