// Golden runs of the run's second part: each skill used once, a hunter appearance with its snatch, a
// pause and its way back; and headless screenshots of the pause window, a skill in effect, the hunter
// and the result window. The HUD's texts and gauges are in every trace ("hud" lines).

#include <filesystem>
#include <string>

#include "framework/core/sys.h"
#include "run/hunter/option_hunter.h"
#include "run/run_fixture.h"
#include "run/skills/player_skill.h"
#include "run/ui/pause.h"
#include "run/ui/retry.h"
#include "tools/content/run2_content.h"

namespace {

using RunTest::Fixture;
using RunTest::Trace;
using SKILL = PlayerSkill::SKILL;

constexpr uint64_t kHunterSeed = 9;

// A finger at a layout box (virtual pixels) as a player would put it; source 2 so it is not the jump
// finger of the fixture.
void Press(const UiContent::Box& b, int src = 2) {
  Platform::Input::InjectDown(src, b.CenterX() + 960.0f, b.CenterY() + 540.0f);
}
void Release(const UiContent::Box& b, int src = 2) {
  Platform::Input::InjectUp(src, b.CenterX() + 960.0f, b.CenterY() + 540.0f);
}

class Run2GoldenTest : public Fixture {
 protected:
  void TearDown() override {
    // No finger stays down into the next test (a scenario may stop between a press and its release).
    Fixture::Up();
    Release(Run2Content::kSkillButton);
    Fixture::Advance(RunTest::kFrame60);
    PlayerStatus::Skill = SKILL::SUPER_JUMP;
    PlayerStatus::SkillLevel = 1;
    Fixture::TearDown();
  }
  // Frames until the countdown has handed over to the game.
  bool ToGame(MainGame& g, Trace& t, int& n) {
    for (int i = 0; i < 600 && g.Step() != MainGame::STEP::GAME; ++i) {
      Fixture::Advance(RunTest::kFrame60);
      t.Frame(n++);
      if (HasFatalFailure()) return false;
    }
    return g.Step() == MainGame::STEP::GAME;
  }
  static int Count(const Trace& t, const std::string& prefix) {
    int c = 0;
    for (const auto& l : t.Lines()) c += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return c;
  }
  // Draws a few frames for real, saves the last one, and goes back to counting only (drawing every
  // frame of a long run at full size would take minutes).
  void Shot(const std::string& name) {
    const std::string path = QvTest::OutPath(name);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    RunDraw::SetNullSink(false);
    Platform::Host::SetRenderHook(&Platform::Gfx::Render);
    QvTest::RunFrames(2, RunTest::kFrame60);
    Platform::Host::RequestScreenshot(path);
    Fixture::Advance(RunTest::kFrame60);
    RunDraw::SetNullSink(true);
    Platform::Host::SetRenderHook([] {});
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
};

struct SkillCase {
  const char* name;
  SKILL skill;
  int press;           // frame of the skill press, counted from the first game frame
  int release;         // frame of its release
  bool jump;           // a jump a few frames before (the glide needs the air)
  bool coins = false;  // coins laid in the body's way while the skill runs (the coin skills)
};

class Run2SkillGoldenTest : public Run2GoldenTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(Run2SkillGoldenTest, SkillUsedOnce) {
  const SkillCase& c = GetParam();
  PlayerStatus::Skill = c.skill;
  PlayerStatus::SkillLevel = 2;
  ASSERT_TRUE(Enter(RunContent::kStageBusy, 77));
  MainGame& g = *Game();
  Trace t(g);
  int n = 0;
  ASSERT_TRUE(ToGame(g, t, n));
  g.Skill().AddPower(1);  // a power item's worth, so the skill is usable at once
  int coins_laid = 0;
  for (int i = 0; i < 420; ++i) {
    if (c.jump && i == c.press - 6) Fixture::Down();
    if (c.jump && i == c.press - 2) Fixture::Up();
    if (i == c.press) Press(Run2Content::kSkillButton);
    if (i == c.release) Release(Run2Content::kSkillButton);
    if (c.coins && i > c.press && i <= c.press + 100 && (i - c.press) % 20 == 0) {
      // One plain coin on the body: taken in the next frame's collision pass.
      Coin::CoinBuf& coin = g.Coins().coinbuf_[static_cast<size_t>((i - c.press) / 20)];
      coin.Set(g.Player().x, g.Player().y + 80.0f);
      coin.Type = 0;
      ++coins_laid;
    }
    Fixture::Advance(RunTest::kFrame60);
    t.Frame(n++);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(Count(t, "  skill start " + std::to_string(static_cast<int>(c.skill))), 1) << "the skill ran once";
  EXPECT_GT(Count(t, "  hud "), 400);
  if (c.coins) {
    EXPECT_EQ(coins_laid, 5);
    EXPECT_EQ(Coin::GetScore(), coins_laid * static_cast<int>(g.Skill().SkillValue))
        << "each coin at the skill's rate";
  }
  RunTest::ExpectGolden(std::string("skill_") + c.name, t);
}

INSTANTIATE_TEST_SUITE_P(
    Skills, Run2SkillGoldenTest,
    ::testing::Values(SkillCase{"armed", SKILL::ARMED, 30, 36, false},
                      SkillCase{"barrier", SKILL::BARRIER, 30, 36, false},
                      SkillCase{"super_jump_early_release", SKILL::SUPER_JUMP, 30, 38, false},
                      SkillCase{"gliding", SKILL::GLIDING, 40, 100, true},
                      SkillCase{"coin_fall", SKILL::COIN_FALL, 30, 36, false},
                      SkillCase{"slow", SKILL::SLOW, 30, 36, false},
                      SkillCase{"gravity_reversal", SKILL::GRAVITY_REVERSAL, 30, 36, false},
                      SkillCase{"boost", SKILL::BOOST, 30, 36, false},
                      SkillCase{"invincible", SKILL::INVINCIBLE, 30, 36, false},
                      SkillCase{"coin_up", SKILL::COIN_UP, 30, 36, false, true},
                      SkillCase{"shadow_add", SKILL::SHADOW_ADD, 30, 36, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap every 45 frames, held 12 frames, from `from` on.
int Taps(int i, int from) {
  if (i < from) return 0;
  const int k = (i - from) % 45;
  return k == 0 ? 1 : k == 12 ? -1 : 0;
}

TEST_F(Run2GoldenTest, HunterComesAndSnatches) {
  PlayerStatus::ShadowLevel = 10;
  ASSERT_TRUE(Enter(RunContent::kStageLength, kHunterSeed));
  MainGame& g = *Game();
  Trace t(g);
  int n = 0;
  ASSERT_TRUE(ToGame(g, t, n));
  for (int i = 0; i < 3000 && Count(t, "  hunter snatch") == 0; ++i) {
    // Stakes take shadows too; the chain is topped up (as shadow items would) so there is one to take.
    while (g.Shadows().countShadow() < 4) g.Shadows().AddShadow();
    const int a = Taps(i, 20);
    if (a > 0) Fixture::Down();
    if (a < 0) Fixture::Up();
    Fixture::Advance(RunTest::kFrame60);
    t.Frame(n++);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(g.Step(), MainGame::STEP::GAME) << "the run ended before the hunter took a shadow";
  }
  EXPECT_GE(Count(t, "  hunter in"), 1);
  ASSERT_EQ(Count(t, "  hunter snatch"), 1);
  EXPECT_GE(g.Snatched().Count(), 1) << "the taken shadows follow the hunter";
  RunTest::ExpectGolden("hunter_snatch", t);
}

TEST_F(Run2GoldenTest, PauseHoldsTheRunAndBackResumesIt) {
  ASSERT_TRUE(Enter(RunContent::kStageLength, 8));
  MainGame& g = *Game();
  Trace t(g);
  int n = 0;
  ASSERT_TRUE(ToGame(g, t, n));
  float x_at_pause = 0;
  for (int i = 0; i < 200; ++i) {
    if (i == 40) Press(Run2Content::kPauseButton);
    if (i == 42) Release(Run2Content::kPauseButton);
    if (i == 43) x_at_pause = g.Player().x;
    if (i == 100) Press(Run2Content::kPauseBack);
    if (i == 102) Release(Run2Content::kPauseBack);
    Fixture::Advance(RunTest::kFrame60);
    t.Frame(n++);
    ASSERT_FALSE(HasFatalFailure());
    if (i > 43 && i < 100) {
      ASSERT_TRUE(g.IsPause()) << i;
      ASSERT_EQ(g.Player().x, x_at_pause) << "the body holds still while paused";
    }
  }
  EXPECT_FALSE(g.IsPause());
  EXPECT_GT(g.Player().x, x_at_pause);
  EXPECT_EQ(Count(t, "  pause open"), 1);
  EXPECT_EQ(Count(t, "  pause back"), 1);
  RunTest::ExpectGolden("pause_back", t);
}

// Headless screenshots, drawn for real.
TEST_F(Run2GoldenTest, ScreenshotsOfPauseSkillHunterAndResult) {
  PlayerStatus::Skill = SKILL::BARRIER;
  PlayerStatus::ShadowLevel = 10;
  ASSERT_TRUE(Enter(RunContent::kStageLength, kHunterSeed));
  MainGame& g = *Game();
  Trace t(g);
  int n = 0;
  ASSERT_TRUE(ToGame(g, t, n));
  for (int i = 0; i < 4 && g.Shadows().IsAdd(); ++i) g.Shadows().AddShadow();
  g.Skill().AddPower(1);
  Press(Run2Content::kSkillButton);
  QvTest::RunFrames(2, RunTest::kFrame60);
  Release(Run2Content::kSkillButton);
  QvTest::RunFrames(20, RunTest::kFrame60);
  EXPECT_TRUE(g.Skill().IsBarrier());
  Shot("run2_skill_barrier.png");

  // On to the hunter.
  bool seen = false;
  for (int i = 0; i < 3000 && !seen && g.Step() == MainGame::STEP::GAME; ++i) {
    while (g.Shadows().countShadow() < 4) g.Shadows().AddShadow();
    const int a = Taps(i, 0);
    if (a > 0) Fixture::Down();
    if (a < 0) Fixture::Up();
    Fixture::Advance(RunTest::kFrame60);
    seen = Count(t, "  hunter in") > 0;
  }
  ASSERT_TRUE(seen);
  QvTest::RunFrames(40, RunTest::kFrame60);  // well inside the screen
  Shot("run2_hunter.png");

  Press(Run2Content::kPauseButton);
  QvTest::RunFrames(2, RunTest::kFrame60);
  Release(Run2Content::kPauseButton);
  QvTest::RunFrames(10, RunTest::kFrame60);
  ASSERT_TRUE(g.IsPause());
  Shot("run2_pause.png");

  // End through the menu: the run ends as a death and the result window opens.
  Press(Run2Content::kPauseEnd);
  QvTest::RunFrames(2, RunTest::kFrame60);
  Release(Run2Content::kPauseEnd);
  for (int i = 0; i < 300 && g.Step() != MainGame::STEP::GAMESTATE_END; ++i) Fixture::Advance(RunTest::kFrame60);
  ASSERT_EQ(g.Step(), MainGame::STEP::GAMESTATE_END);
  QvTest::RunFrames(40, RunTest::kFrame60);
  EXPECT_TRUE(g.RetryDisp());
  Shot("run2_result.png");
}

}  // namespace
