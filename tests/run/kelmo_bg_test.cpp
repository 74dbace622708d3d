// The background: the weighted draw, when a change starts, the cross-fade in engine seconds, and the
// scroll range.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "framework/draw/atlas.h"
#include "platform/host/random.h"
#include "run/background/kelmo_bg.h"
#include "run/run2_test_support.h"

namespace {

using Row = MasterAtlasListBg::Items;
using A = Id::Atlas;

// Checks how the background picks its next atlas set, when a change begins, how the fade ends and
// how the layers scroll. A change passes from MAIN through NEXTLOAD and CROSSFADE, where
// NextBgCreate starts it by distance and Update moves it on by time. The argument of Update is
// true while the game runs, the reverse of the pause flag used by the hunter and the effects. The
// loader is replaced by one that returns an atlas at once.
class KelmoBgTest : public Run2Test::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The fixed seed makes the draws below the same in each run.
    Platform::Random::Seed(Platform::Random::DEFAULT_SEED);
  }
  std::vector<Row> rows_ = {{1, A::Bg_kelmo, 40}, {2, A::Bg_forest, 30}, {3, A::Bg_castle, 20}};
};

TEST_F(KelmoBgTest, DrawIsWeightedAndAvoidsTheShownSet) {
  std::map<A, int> seen;
  for (int i = 0; i < 3000; ++i) seen[KelmoBg::GetBGAtlas(rows_, A::UNDEFINE, 10)]++;
  // The weights add up to 90, so the expected shares are about 0.444 and 0.222. Over 3000 draws
  // the spread is near 0.01, well inside the tolerance.
  EXPECT_NEAR(seen[A::Bg_kelmo] / 3000.0, 40.0 / 90.0, 0.04);
  EXPECT_NEAR(seen[A::Bg_castle] / 3000.0, 20.0 / 90.0, 0.04);
  for (int i = 0; i < 200; ++i) EXPECT_NE(KelmoBg::GetBGAtlas(rows_, A::Bg_kelmo, 10), A::Bg_kelmo);
}

TEST_F(KelmoBgTest, TablesWithNothingToChooseFrom) {
  const std::vector<Row> one = {{1, A::Bg_city, 5}};
  const std::vector<Row> zero = {{1, A::Bg_city, 0}, {2, A::Bg_kelmo, 0}};
  struct Case {
    std::span<const Row> rows;
    A old;
    A expect;
  } cases[] = {
      {one, A::Bg_city, A::Bg_city},   // ten equal picks, then the first row
      {one, A::UNDEFINE, A::Bg_city},
      {{}, A::UNDEFINE, A::UNDEFINE},  // no range to draw from
      {zero, A::UNDEFINE, A::UNDEFINE},
  };
  for (const Case& c : cases) EXPECT_EQ(KelmoBg::GetBGAtlas(c.rows, c.old, 10), c.expect);
}

TEST_F(KelmoBgTest, ChangeStartsAtEachMarkAndNotDuringAnother) {
  KelmoBg bg;
  bg.SetLoader([](Id::Atlas) { return Qv::Atlas::Create(); });
  bg.SetRows(rows_);
  bg.Create();
  // Set before Clear, so that the first change mark is 1000.
  bg.BG_CHANGE_DIST = 1000;
  bg.Clear();
  bg.NextBgCreate(999);
  EXPECT_EQ(bg.State(), KelmoBg::BG_STATE::MAIN);
  bg.NextBgCreate(1000);
  EXPECT_EQ(bg.State(), KelmoBg::BG_STATE::NEXTLOAD);
  EXPECT_EQ(bg.NextDist(), 2000u);
  EXPECT_NE(bg.BgId(1), bg.BgId(0));
  // 5000 is past the mark of 2000, but the running change keeps it from being used up.
  bg.NextBgCreate(5000);
  EXPECT_EQ(bg.NextDist(), 2000u) << "no change while one runs";
}

TEST_F(KelmoBgTest, EmptyTableKeepsTheSetAndTheMark) {
  KelmoBg bg;
  bg.SetLoader([](Id::Atlas) { return Qv::Atlas::Create(); });
  bg.SetRows({});
  bg.Create();
  bg.BG_CHANGE_DIST = 1000;
  bg.Clear();
  bg.NextBgCreate(1000);
  EXPECT_EQ(bg.State(), KelmoBg::BG_STATE::MAIN);
  // With nothing to draw no change starts, so the mark is not moved to 2000.
  EXPECT_EQ(bg.NextDist(), 1000u);
}

TEST_F(KelmoBgTest, CrossFadeRunsFiveUnpausedSecondsThenSwapsInThatFrame) {
  KelmoBg bg;
  bg.SetLoader([](Id::Atlas) { return Qv::Atlas::Create(); });
  bg.SetRows(rows_);
  bg.Create();
  bg.BG_CHANGE_DIST = 1000;
  bg.Clear();
  bg.NextBgCreate(1000);
  bg.Update(true);  // no load is queued here: the fade starts at once
  ASSERT_EQ(bg.State(), KelmoBg::BG_STATE::CROSSFADE);
  // The update that enters the fade takes no time from it, so the full five seconds remain.
  EXPECT_EQ(bg.CrossFadeCount(), 5.0f);
  for (int i = 0; i < 100; ++i) bg.Update(false);
  EXPECT_EQ(bg.CrossFadeCount(), 5.0f) << "paused: the fade holds";
  int frames = 0;
  while (bg.State() == KelmoBg::BG_STATE::CROSSFADE && frames < 1000) {
    bg.Update(true);
    ++frames;
  }
  // Five seconds at 60 frames a second are 300 updates, with one frame allowed for float rounding.
  EXPECT_NEAR(frames, 300, 1);
  EXPECT_EQ(bg.ActiveBg(), 1);
}

TEST_F(KelmoBgTest, LayersScrollAtThreeSpeedsAndStayInRange) {
  KelmoBg bg;
  bg.SetLoader([](Id::Atlas) { return Qv::Atlas::Create(); });
  bg.SetRows(rows_);
  bg.Create();
  bg.Update(true);
  EXPECT_NEAR(bg.Scroll(0), -0.20645161f, 1e-5);
  // Layer 2 moves three times as fast as layer 0.
  EXPECT_NEAR(bg.Scroll(2), -0.61935484f, 1e-5);
  // Long enough to wrap: layer 2 covers about 12387 pixels, more than six widths of 1920.
  for (int i = 0; i < 20000; ++i) {
    bg.Update(true);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GT(bg.Scroll(k), -1920.0f);
      ASSERT_LE(bg.Scroll(k), 0.0f);
    }
  }
  const float s = bg.Scroll(1);
  bg.Update(false);
  EXPECT_EQ(bg.Scroll(1), s) << "no scroll while paused";
}

}  // namespace
