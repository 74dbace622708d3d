// The run objects' own rules, from tables: placement, kinds, payouts, patrol answers, bounces, culling,
// the fly-off curve, the body's box answer and motion, the camera.

#include <gtest/gtest.h>

#include <cmath>

#include "data/master/master_data.h"
#include "platform/host/clock.h"
#include "platform/host/random.h"
#include "run/camera/g_camera.h"
#include "run/course/box.h"
#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "net/user/stage_data.h"
#include "run/status/player_status.h"
#include "tools/content/master_content.h"

namespace {

// Each test starts from the same master data, clock and static values. The run objects read and
// write shared statics such as AdLimitCount and the PlayerStatus values, so without SetUp a test
// could depend on the one run before it.
class RunObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MasterData::InitForTest(MasterContent::BuildJson({.scale = 1, .run_rows = true}),
                                        Platform::SystemLanguage::JAPANESE));
    StageData::SLane = 1;
    MainGame::SetSlowRate(1.0f);
    MainGame::AdLimitCount = 5;
    SetFrame(1.0 / 60.0);
    PlayerStatus::AddSpeed = 0.008f;
    PlayerStatus::JumpValue = 1.0f;
    PlayerStatus::FlightValue = 1.4f;
  }
  void TearDown() override { MasterData::OnDestroy(); }
  // Reset drops the time left by an earlier test, and the manual clock is stepped before
  // BeginFrame so that the frame being begun has the length asked for.
  static void SetFrame(double seconds) {
    auto& clock = Platform::GetClock();
    clock.Reset();
    clock.SetManual(true);
    clock.Step(seconds);
    clock.BeginFrame();
  }
};

TEST_F(RunObjects, BoxPoolAndCulling) {
  Box b;
  b.Create();
  // Four calls without an Init between them give four different slots, so asking for a slot
  // already takes it.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.getBuf(), i);
  EXPECT_EQ(b.getBuf(), -1);  // full: nothing changes
  EXPECT_EQ(b.lastbox, 3);
  // Slot -1 is what getBuf answers when the pool is full, so its result can be handed straight to
  // Init without a check.
  b.Init(100, -512, 10, 3, -1);  // ignored
  b.Init(0, -512, 10, 3, 0);
  // Sizes are given in tiles of 128: 10 tiles make 1280 and 3 make 384. In lane 2 the rectangle
  // lies 2560 higher than the box's own y.
  EXPECT_EQ(b.boxbuf_[0].width, 1280.0f);
  EXPECT_EQ(b.boxbuf_[0].height, 384.0f);
  EXPECT_EQ(b.boxbuf_[0].colRect(2).Y, -512.0f + 2560.0f);
  // The right edge exactly 1440 behind the camera stays; one pixel more and it goes.
  b.removeInvisibleBuf(0 + 1440 + 1280);
  EXPECT_TRUE(b.boxbuf_[0].isActive);
  b.removeInvisibleBuf(0 + 1440 + 1281);
  EXPECT_FALSE(b.boxbuf_[0].isActive);
  b.Clear();
  EXPECT_EQ(b.lastbox, 3) << "Clear keeps the last slot taken";
}

TEST_F(RunObjects, StakeKindsAndPlacement) {
  Kui k;
  // Kinds by the weights wood 0.35, iron 0.2, fire 0.15, water 0.15, wind the rest.
  int counts[5] = {};
  Platform::Random::Seed(3);
  for (int i = 0; i < 20000; ++i) {
    Kui::KuiBuf s;
    s.Set(0, 0, false, false);
    // The kind's number is used as the index, so want must keep the order of the enumeration. The
    // fixed seed makes the counts repeat, and 0.015 allows 300 of the 20000 stakes either way.
    counts[static_cast<int>(s.type)]++;
    EXPECT_TRUE(s.Hit && s.isActive);
  }
  const double want[5] = {0.35, 0.2, 0.15, 0.15, 0.15};
  for (int t = 0; t < 5; ++t) EXPECT_NEAR(counts[t] / 20000.0, want[t], 0.015) << "kind " << t;
  // Tutorial stakes: water or wind only.
  int water = 0, wind = 0;
  for (int i = 0; i < 2000; ++i) {
    Kui::KuiBuf s;
    s.Set(0, 0, true, true);
    ASSERT_TRUE(s.type == Kui::KuiType::WATER || s.type == Kui::KuiType::WIND);
    (s.type == Kui::KuiType::WATER ? water : wind)++;
  }
  // About 50.5 percent are expected to be water, some 1010 of 2000, and 0.04 allows 80 either way.
  EXPECT_NEAR(water / 2000.0, 50.0 / 99.0, 0.04);
  // Twelve slots; a thirteenth is dropped silently.
  for (int i = 0; i < 13; ++i) k.AddKui(100.0f * i, 0, false, false);
  int active = 0;
  for (const auto& s : k.kuibuf_) active += s.isActive;
  EXPECT_EQ(active, 12);
  // The twelfth stake still has its own x of 1100, so the thirteenth, at 1200, did not replace it.
  EXPECT_EQ(k.kuibuf_[11].x, 1100.0f);
  // Culling: strictly left of px - 1504.
  k.removeInvisibleBuf(1504.0f);
  // At 1504 the limit is 0 and the stake at x 0 is not left of it; at 1504.5 the limit is 0.5 and
  // the stake goes.
  EXPECT_TRUE(k.kuibuf_[0].isActive);
  k.removeInvisibleBuf(1504.5f);
  EXPECT_FALSE(k.kuibuf_[0].isActive);
  const Qv::Rect box = k.kuibuf_[1].getBoundingBox(2);
  // A stake's x and y are its centre: half of the 64 by 256 size is taken off each, giving 68 and
  // -128, and lane 2 adds 2560 to the height.
  EXPECT_EQ(box, Qv::Rect(100 - 32, -128 + 2560, 64, 256));
}

TEST_F(RunObjects, FlyOffCurveBlinkAndFade) {
  KuiAnime a;
  a.Create(0);
  a.AddKuiAnime(10, 20, true);
  KuiAnime::KuiAnimeBuf& k = a.kuibuf_[0];
  struct Row {
    int t;
    float x, y, rotate;
    int alpha;
  };
  std::vector<Row> rows;
  for (int i = 0; i < 74; ++i) {
    KuiAnime::Step(k, false);
    // The row is stored after the step, so rows[i] is the state at t = i + 1, and rows[14] belongs
    // to t 15.
    rows.push_back({k.t, k.x, k.y, k.rotate, k.alpha});
  }
  // t 15: the end of the straight flight; t 30: halfway down the curve (f = 0.5); t 44 holds on.
  EXPECT_FLOAT_EQ(rows[14].x, 10 + 1000);
  EXPECT_FLOAT_EQ(rows[14].y, 20 + 400);
  // At t 30 the curve's share is (30 - 15) / 30 = 0.5, squared 0.25. From the flight's end at
  // (1010, 420) that gives x 1010 + 150 = 1160 and y 420 - 370 = 50.
  EXPECT_FLOAT_EQ(rows[29].x, 1010 + 600 * 0.25f);
  EXPECT_FLOAT_EQ(rows[29].y, 420 - 1480 * 0.25f);
  // The last turn is made at t 29, 29 * 80 / 30 or about 77.3, and the angle is then kept, so a
  // full 80 is not reached.
  EXPECT_FLOAT_EQ(rows[28].rotate, 29 * 80 / 30.0f);
  EXPECT_EQ(rows[40].rotate, rows[28].rotate) << "the turn stops at 30";
  // At t 44 the share is 29/30, just short of 1. The piece therefore comes to rest at about x
  // 1570.7 and not at 1610.
  EXPECT_FLOAT_EQ(rows[43].x, 1010 + 600 * (29 / 30.0f) * (29 / 30.0f));
  EXPECT_EQ(rows[50].x, rows[43].x) << "from 45 on the point stays";
  EXPECT_EQ(rows[0].alpha, 0);
  EXPECT_EQ(rows[1].alpha, 255);
  EXPECT_EQ(rows[59].alpha, 255);  // t 60
  // 255 at t 60 and 17 at t 74 fit a fade of 17 a step: 14 steps take off 238.
  EXPECT_EQ(rows[73].alpha, 17);   // t 74
  KuiAnime::Step(k, false);
  EXPECT_FALSE(k.isActive) << "75 unpaused calls";

  // Paused: the step and position hold, the blink goes on.
  a.AddKuiAnime(0, 0, false);
  // The slot freed by the 75th call is taken again by the new fly-off, which is why kuibuf_[0] can
  // be checked here.
  KuiAnime::Step(a.kuibuf_[0], false);
  const auto before = a.kuibuf_[0];
  KuiAnime::Step(a.kuibuf_[0], true);
  EXPECT_EQ(a.kuibuf_[0].t, before.t);
  EXPECT_EQ(a.kuibuf_[0].x, before.x);
  EXPECT_NE(a.kuibuf_[0].alpha, before.alpha);
  // A fifth fly-off while four run is not shown.
  for (int i = 0; i < 5; ++i) a.AddKuiAnime(static_cast<float>(i), 0, false);
  // Slot 0 is still running from the pause check, so only three of the five requests find room.
  int n = 0;
  for (const auto& s : a.kuibuf_) n += s.isActive;
  EXPECT_EQ(n, 4);
}

TEST_F(RunObjects, SlimeTouchTable) {
  using T = Id::EnemyType;
  struct Case {
    T type;
    int shadow;
    bool barrier, muteki;
    int result;
    bool dies, wind, aqua;
  };
  // The columns are the input (kind, shadows, barrier, muteki) and then the answer (result, dies,
  // wind, aqua). FIRE answers 2 with one shadow as well as with two, but dies only in the second
  // case, while METAL outlives even muteki.
  const Case cases[] = {
      {T::FIRE, 0, false, true, 0, true, false, false},  {T::FIRE, 0, true, false, 1, true, false, false},
      {T::FIRE, 2, false, false, 2, true, false, false}, {T::FIRE, 1, false, false, 2, false, false, false},
      {T::WIND, 0, false, true, 0, true, false, false},  {T::WIND, 0, true, false, 0, false, true, false},
      {T::WIND, 3, false, false, 0, false, true, false}, {T::AQUA, 0, false, true, 0, true, false, false},
      {T::AQUA, 0, true, false, 0, false, false, true},  {T::WOOD, 0, false, true, 0, true, false, false},
      {T::WOOD, 0, true, false, 1, true, false, false},  {T::WOOD, 1, false, false, 1, true, false, false},
      {T::WOOD, 0, false, false, 1, false, false, false}, {T::METAL, 0, false, true, 0, false, false, false},
      {T::METAL, 5, true, false, 1, false, false, false}, {T::UNDEFINE, 5, false, false, 0, false, false, false},
  };
  for (const Case& c : cases) {
    // A new slime for each row, because HitAction changes the status and the two action flags.
    SlimeBase s;
    s.type_ = c.type;
    ASSERT_TRUE(s.Add(0, 0, -100, 100, 2));
    EXPECT_EQ(s.HitAction(c.shadow, c.barrier, c.muteki), c.result) << static_cast<int>(c.type);
    EXPECT_EQ(s.Status == SlimeBase::STATUS::DEAD, c.dies) << static_cast<int>(c.type) << " " << c.shadow;
    EXPECT_EQ(s.wind_action_, c.wind);
    EXPECT_EQ(s.aqua_action_, c.aqua);
  }
  // One touch only, strict overlap.
  SlimeBase s;
  s.srect_ = {-50, 0, 100, 100};
  s.Add(0, 0, -100, 100, 2);
  // The slime spans -50 to 50, so a rectangle starting at 50 shares just the edge and one starting
  // at 49 overlaps by 1. The miss has to come first: it leaves the touch unspent, whereas the hit
  // uses it up.
  EXPECT_FALSE(s.IsHit({50, 0, 10, 10}));  // touching edges
  EXPECT_TRUE(s.IsHit({49, 0, 10, 10}));
  EXPECT_FALSE(s.IsHit({49, 0, 10, 10})) << "a slime answers one touch";
  EXPECT_FALSE(s.Add(0, 0, 0, 0, 1)) << "a slot in use takes no new slime";
  s.DistanceLimiter(1000);
  EXPECT_EQ(s.pos_.x, -1000.0f);
  // The stored left bound has to move with the position, from -100 to -1100; otherwise it would
  // still describe the place before the shift.
  EXPECT_EQ(s.bb_xMin, -1100.0f);
  // 696 - 1696 gives a limit of -1000, exactly the slime's x, so it stays. One further on, the
  // limit is -999 and the slot is freed.
  s.removeInvisibleBuf(1440 + 256 - 1000);
  EXPECT_NE(s.Status, SlimeBase::STATUS::NONE);
  s.removeInvisibleBuf(1440 + 256 - 999);
  EXPECT_EQ(s.Status, SlimeBase::STATUS::NONE);
}

TEST_F(RunObjects, CoinPayoutsComboAndCap) {
  Coin c;
  c.Create();
  EXPECT_EQ(Coin::COIN_MAX, 99999);
  c.coinbuf_[0] = {0, 0, true, 0};
  // The return value reports bonus money alone. A normal coin gives 0 here while the score still
  // rises, by 1.5 cut down to 1.
  EXPECT_EQ(c.GetCoin(0, 1.5f), 0);
  EXPECT_EQ(Coin::GetScore(), 1) << "a normal coin with 1.5 adds 1";
  // Bonus values 100..500 in turn; the sixth repeats the fifth; the multiplier applies after.
  const int want[] = {150, 300, 450, 600, 750, 750};
  for (int i = 0; i < 6; ++i) {
    // The slot is set up afresh on each pass, so the growing payout comes from the combo kept
    // between calls: 100 * 1.5 = 150 first, then 500 * 1.5 = 750 for the fifth and sixth.
    c.coinbuf_[1] = {0, 0, true, 1};
    EXPECT_EQ(c.GetCoin(1, 1.5f), want[i]) << i;
  }
  // A bonus coin culled uncollected resets the combo.
  c.coinbuf_[2] = {-2000, 0, true, 1};
  c.removeInvisibleBuf(0);
  EXPECT_FALSE(c.coinbuf_[2].isActive);
  EXPECT_EQ(Coin::AdCombo, 0);
  // The cap.
  Coin::ClearScore();
  Coin::AddScore(99990);
  // The plain sum, 2000099990, still fits a 32-bit int, so this tests the cap and not an overflow.
  Coin::AddScore(2000000000);
  EXPECT_EQ(Coin::GetScore(), 99999);
  // 64 slots; the 65th is dropped.
  for (int i = 0; i < 65; ++i) c.AddCoin(static_cast<float>(i), 0);
  int n = 0;
  for (const auto& s : c.coinbuf_) n += s.isActive;
  EXPECT_EQ(n, 64);
}

TEST_F(RunObjects, FallingCoinBounceTable) {
  const Qv::Rect box{0, 0, 1280, 384};
  struct Case {
    float bx, by, x, y, vx, vy;
    float want_x, want_y, want_vx, want_vy;
    const char* what;
  };
  // The previous centre tells which side was crossed. In the first row the coin's lower edge goes
  // from 460 - 64 = 396 to 376, through the top at 384, so it is set back to 448 and its fall of
  // -8 becomes 6.
  const Case cases[] = {
      {600, 460, 600, 440, 2, -8, 600, 384 + 64, 2, 6, "lands on the top: three quarters up"},
      {600, -80, 600, -60, 2, 8, 600, -64, 2, 0, "rises into the bottom: stops"},
      {-80, 200, -60, 200, 3, 0, -64, 200, -3, 0, "left side: pushed out left"},
      {1350, 200, 1330, 200, -3, 0, 1280 + 64, 200, 3, 0, "right side: pushed out right"},
  };
  for (const Case& c : cases) {
    CoinFall::CoinBuf coin;
    coin.isActive = true;
    coin.bx = c.bx;
    coin.by = c.by;
    coin.x = c.x;
    coin.y = c.y;
    coin.vx = c.vx;
    coin.vy = c.vy;
    ASSERT_TRUE(coin.HitCheck(box)) << c.what;
    EXPECT_FLOAT_EQ(coin.x, c.want_x) << c.what;
    EXPECT_FLOAT_EQ(coin.y, c.want_y) << c.what;
    EXPECT_FLOAT_EQ(coin.vx, c.want_vx) << c.what;
    EXPECT_FLOAT_EQ(coin.vy, c.want_vy) << c.what;
  }
  CoinFall::CoinBuf far;
  far.x = far.bx = 5000;
  EXPECT_FALSE(far.HitCheck(box));
  // Payouts: a big coin with multiplier 2 adds 20; a normal one with 1 adds 1.
  Coin::ClearScore();
  CoinFall::CoinBuf big;
  big.bigcoin = true;
  // destroy both returns the payout and adds it to the score: 10 * 2 for the big coin and 1 for
  // the plain one make the 21 checked below.
  EXPECT_EQ(big.destroy(2), 20);
  CoinFall::CoinBuf plain;
  EXPECT_EQ(plain.destroy(1), 1);
  EXPECT_EQ(Coin::GetScore(), 21);
  // A wave: ten coins, the first `level` big, only into free slots.
  CoinFall f;
  f.Create();
  // Slots 0 to 59 are taken, so just four of the wave's ten coins fit, in slots 60 to 63. The big
  // ones come first and are therefore among them.
  for (int i = 0; i < 60; ++i) f.coinbuf_[static_cast<size_t>(i)].isActive = true;
  f.AddCoin(10, 0, 0, 2);
  int bigs = 0, n = 0;
  for (int i = 60; i < 64; ++i) {
    n += f.coinbuf_[static_cast<size_t>(i)].isActive;
    bigs += f.coinbuf_[static_cast<size_t>(i)].bigcoin;
    EXPECT_FLOAT_EQ(f.coinbuf_[static_cast<size_t>(i)].vy, 12.8f);
  }
  EXPECT_EQ(n, 4);
  EXPECT_EQ(bigs, 2);
}

TEST_F(RunObjects, PowerItemKinds) {
  Power p;
  p.Create();
  MainGame::AdLimitCount = 5;
  // 200 items are far more than the limiter's 5, so a limiter that ran down with each item made
  // would very likely show here.
  for (int i = 0; i < 200; ++i) {
    Power::PowerBuf b;
    b.Set(0, 0, false);
    ASSERT_EQ(b.Type, 0) << "while the limiter runs every item is a shadow item";
  }
  Power::PowerBuf t;
  t.Set(0, 0, true);
  EXPECT_EQ(t.Type, 1);
  EXPECT_EQ(MainGame::AdLimitCount, 3) << "a tutorial item restarts the limiter";
  MainGame::AdLimitCount = 0;
  int bonus = 0;
  // A bonus is a matter of chance, hence the repeated tries. The loop stops at the first one,
  // because that item sets the limiter back to 3.
  for (int i = 0; i < 100 && bonus == 0; ++i) {
    Power::PowerBuf b;
    b.Set(0, 0, false);
    bonus += b.Type;
  }
  EXPECT_EQ(bonus, 1);
  EXPECT_EQ(MainGame::AdLimitCount, 3);
  for (int i = 0; i < 65; ++i) p.AddPower(static_cast<float>(i), 0, false);
  int n = 0;
  for (const auto& s : p.powerbuf_) n += s.isActive;
  EXPECT_EQ(n, 64);
  // The limit is 1569 - 1568 = 1: the item at x 0 is left of it and goes, the one at x 1 stands on
  // it and stays.
  p.removeInvisibleBuf(1440 + 128 + 1);
  EXPECT_TRUE(p.powerbuf_[1].isActive);
  EXPECT_FALSE(p.powerbuf_[0].isActive);
}

TEST_F(RunObjects, BodyAgainstABoxTable) {
  const Qv::Rect box{0, 0, 1280, 384};
  const Qv::Rect rel{-50, -128, 100, 256};  // the body's box rectangle around its centre
  struct Case {
    float bx, by, x, y;
    bool reversal;
    ObjPlayer::HITTYPE want;
    bool ground;
    const char* what;
  };
  using H = ObjPlayer::HITTYPE;
  // The previous centre decides the side again. In the second row the body was both left of the
  // box (right edge -10) and above it (lower edge 392), and the top wins. A body overlapping
  // before and after has crossed no side and gives ETC, which still counts as a hit.
  const Case cases[] = {
      {600, 520, 600, 500, false, H::TOP, true, "lands from above"},
      {-60, 520, -40, 500, false, H::TOP, true, "a corner from above left lands"},
      {600, -140, 600, -120, false, H::BOTTOM, false, "hits the bottom"},
      {600, 520, 600, 500, true, H::TOP, false, "reversed: top stops, no landing"},
      {600, -140, 600, -120, true, H::BOTTOM, true, "reversed: bottom lands"},
      {-60, 200, -40, 200, false, H::LEFT, false, "pushes against the left side"},
      {1340, 200, 1320, 200, false, H::RIGHT, false, "right side"},
      {600, 200, 610, 200, false, H::ETC, false, "already inside"},
      {600, 600, 600, 520, false, H::NONE, false, "touching only"},
  };
  for (const Case& c : cases) {
    ObjPlayer p;
    // init runs before the fields are set, so that it cannot overwrite the row's values.
    p.init(MainGamePlayerData::TYPE::NONE);
    p._b_pos = {c.bx, c.by};
    p.x = c.x;
    p.y = c.y;
    p._vup = -5;
    const Qv::Rect prect{rel.X + p.x, rel.Y + p.y, rel.W, rel.H};
    const bool hit = p.HitCheck(prect, box, c.reversal);
    EXPECT_EQ(hit, c.want != H::NONE) << c.what;
    EXPECT_EQ(p.HitType, c.want) << c.what;
    EXPECT_EQ(p.is_ground, c.ground) << c.what;
    if (c.want == H::TOP) {
      // The extra 0.1 leaves the body's lower edge at 384.1, clear of the top, so a resting body
      // does not overlap the box by rounding.
      EXPECT_FLOAT_EQ(p.y, 384 + 128 + 0.1f) << c.what;
    }
    if (c.want == H::LEFT) {
      EXPECT_FLOAT_EQ(p.x, -50 - 0.1f) << c.what;
      EXPECT_TRUE(p.is_reduce_block);
    }
  }
}

TEST_F(RunObjects, BodyMotion) {
  ObjPlayer p;
  p.init(MainGamePlayerData::TYPE::NONE);
  // A fall is held at -18 per frame; gliding takes a tenth of the gravity.
  p._vup = -17.5f;
  // -17.5 less the gravity of 1.4 would be -18.9, which is held at -18. The checks in this test
  // share one body, so each sets the values it depends on.
  p.Update(0, 1, 1, false);
  EXPECT_FLOAT_EQ(p._vup, -18.0f);
  p._vup = -1;
  p.Update(0, 1, 0.5f, false);
  // 1.4 * 0.5 / 10 is 0.07, so the speed goes from -1 to -1.07.
  EXPECT_FLOAT_EQ(p._vup, -1 - 1.4f * 0.5f / 10);
  // A lower target speed is taken at once; a higher one is approached.
  p._rot = 5;
  p.Update(0, 1, 1, false);
  EXPECT_FLOAT_EQ(p._rot, 3.0f);
  p._rot = 1;
  p.Update(0, 1, 1, false);
  // The rise is 1 per second, and SetUp made the frame 1/60 second long.
  EXPECT_FLOAT_EQ(p._rot, 1 + 1.0f / 60);
  // A ground jump needs the ground and no jump under way.
  p.is_ground = true;
  p.is_jump = true;
  EXPECT_FALSE(p.jump());
  p.is_jump = false;
  EXPECT_TRUE(p.jump());
  // The jump grows with the rolling speed. _rot is still about 1.017 from the check above, which
  // gives roughly 32.03.
  EXPECT_FLOAT_EQ(p._vup, (p._rot + 15) * 2);
  // The dead line.
  p.y = -1620;
  p.chkDead();
  EXPECT_FALSE(p.IsDead());
  p.y = -1620.01f;
  p.chkDead();
  EXPECT_TRUE(p.IsDead());
  // Falling past the line makes the body dead without taking its hit point, so IsDead cannot be
  // replaced by a test of _hp.
  EXPECT_EQ(p._hp, 1);
}

TEST_F(RunObjects, TrailCorrectionKeepsSpacingAndSurvivesAZeroFrame) {
  ObjPlayer p;
  p.init(MainGamePlayerData::TYPE::NONE);
  for (int i = 0; i < 32; ++i) p.shadow_pos_[static_cast<size_t>(i)] = {-10.0f * (i + 1), 0};
  p.x = 0;
  auto copy = p.shadow_pos_;
  p.UpdateShadowPos(0.0f);
  EXPECT_EQ(p.shadow_pos_, copy) << "a zero-length frame leaves the trail alone";
  // Zero and negative lengths must not put an infinite or undefined value into the trail, since
  // each entry is worked out from the one before it and would pass the value on.
  for (float v : {0.0f, -0.01f}) {
    p.UpdateShadowPos(v);
    for (const auto& s : p.shadow_pos_) ASSERT_TRUE(std::isfinite(s.x));
  }
  // At 60 frames per second the trail stays as it is.
  p.UpdateShadowPos(0.016666668f);
  EXPECT_EQ(p.shadow_pos_, copy);
  // At 30 each entry is drawn halfway to the one before it, as already corrected.
  p.UpdateShadowPos(1.0f / 30);
  // The first entry is drawn to the body at 0: -10 becomes -5. The second goes halfway from -20 to
  // -5, giving -12.5, and the third from -30 to -12.5, giving -21.25. Working from the back to the
  // front would give other values.
  EXPECT_FLOAT_EQ(p.shadow_pos_[0].x, -5.0f);
  EXPECT_FLOAT_EQ(p.shadow_pos_[1].x, -12.5f);
  EXPECT_FLOAT_EQ(p.shadow_pos_[2].x, -21.25f);
}

TEST_F(RunObjects, CameraTable) {
  struct Case {
    float cam_y, body_y, vel_y, box_ypos;
    float want_y;
    const char* what;
  };
  // The limits apply in order. In the fourth row 95 + 18 * 10 / 18 would be 105, held at the
  // body's 100. In the last row the body is at 5000, but 2304 + 1080 = 3384 caps the camera.
  const Case cases[] = {
      {100, 50, -5, 2304, 50, "a body below the camera pulls it down at once"},
      {0, 200, 5, 2304, 50, "more than 150 below the body: held 150 below"},
      {0, 100, 9, 2304, 5, "within the band: follows at |vy| x 10/18"},
      {95, 100, 18, 2304, 100, "never past the body"},
      {-1000, -2000, -18, 2304, -1080, "the bottom bound"},
      {5000, 5000, 0, 2304, 3384, "the upper bound wins"},
  };
  for (const Case& c : cases) {
    ObjPlayer p;
    p.init(MainGamePlayerData::TYPE::NONE);
    p.x = 10;
    p.y = c.body_y;
    p._vel.y = c.vel_y;
    GCamera cam;
    cam.init(p);
    // The height is set after init, which places the camera by the body and would otherwise
    // replace the row's start value.
    cam._camera_pos.y = c.cam_y;
    cam.Update(p, c.box_ypos);
    EXPECT_FLOAT_EQ(cam._camera_pos.y, c.want_y) << c.what;
    EXPECT_FLOAT_EQ(cam._camera_pos.x, 10 + 128) << c.what;
  }
  // The lead stays in [-200, 400] however the speed changes.
  ObjPlayer p;
  p.init(MainGamePlayerData::TYPE::NONE);
  GCamera cam;
  cam.init(p);
  p._vel.x = 100000;
  cam.Update(p, 0);
  EXPECT_EQ(cam._acc_x, 400.0f);
  // The lead answers to the change of speed, not to the speed itself. With 200000 as the previous
  // speed the change is -100000, which drives the lead to its lower bound although the body still
  // moves forward.
  p._b_vel.x = 200000;
  cam.Update(p, 0);
  EXPECT_EQ(cam._acc_x, -200.0f);
}

}  // namespace
