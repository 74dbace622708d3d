// Golden runs: fixed seeds, fixed frame time, scripted touches, every frame traced and checked.

#include "run/run_fixture.h"

#include "platform/io/files.h"

namespace {

using RunTest::Fixture;
using RunTest::Trace;

// Runs `frames` frames from the countdown on; `touch(frame)` returns +1 to press, -1 to release.
std::string Play(Fixture& f, MainGame& g, Trace& t, int frames, double dt,
                 const std::function<int(int)>& touch = nullptr) {
  // Within one frame the touch is injected first, then Advance runs the frame that sees it, then
  // the trace records the result. Swapping these steps would move each touch by a frame and change
  // the golden texts.
  for (int i = 0; i < frames; ++i) {
    if (touch) {
      const int a = touch(i);
      if (a > 0) Fixture::Down();
      if (a < 0) Fixture::Up();
    }
    Fixture::Advance(dt);
    t.Frame(i);
    // A failed ASSERT inside a called function only returns from that function, so the loop has to
    // ask for itself. The empty text returned then is no valid trace, which is why callers check
    // HasFatalFailure before using it.
    if (::testing::Test::HasFatalFailure()) return {};
  }
  return t.Text();
}

// A tap every 45 frames, held 12 frames.
int Taps(int i) {
  if (i < 150) return 0;
  // Counting starts at frame 150: presses fall on 150, 195, 240 and so on, releases on 162, 207,
  // 252. At frame 207, k is 57 % 45 = 12, so the touch is released.
  const int k = (i - 150) % 45;
  return k == 0 ? 1 : k == 12 ? -1 : 0;
}

class RunGoldenTest : public Fixture {};

TEST_F(RunGoldenTest, NoInputFallsAtTheFirstGap) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 11));
  MainGame& g = *Game();
  Trace t(g);
  bool dead = false;
  for (int i = 0; i < 1800 && !dead; ++i) {
    Advance(RunTest::kFrame60);
    t.Frame(i);
    ASSERT_FALSE(HasFatalFailure());
    // Both steps end the loop, because the game may already have moved on from DEAD_ACT by the
    // time a frame has been traced.
    dead = g.Step() == MainGame::STEP::DEAD_ACT || g.Step() == MainGame::STEP::GAMESTATE_END;
  }
  // The end of the trace is printed before the ASSERT leaves the test. The size check keeps the
  // unsigned subtraction from wrapping when there are 30 lines or fewer.
  if (!dead) {
    const auto& l = t.Lines();
    for (size_t i = l.size() > 30 ? l.size() - 30 : 0; i < l.size(); ++i) std::printf("%s\n", l[i].c_str());
  }
  ASSERT_TRUE(dead);
  // A fall gives no death pause: the result is handed over in the first death frame.
  Advance(RunTest::kFrame60);
  // The frame after the death lies outside the loop's count, so it carries -1 as its number in the
  // golden text.
  t.Frame(-1);
  EXPECT_EQ(g.Step(), MainGame::STEP::GAMESTATE_END);
  EXPECT_TRUE(g.RetryDisp());
  // Death by falling leaves the hit points alone, unlike ending the run from the pause window,
  // where IsHp0 is expected to be true.
  EXPECT_FALSE(g.Player().IsHp0());
  EXPECT_LT(g.Player().y, MainGame::PLAYER_DEAD_LINE);
  RunTest::ExpectGolden("no_input_fall", t);
}

TEST_F(RunGoldenTest, ScriptedRunPastWorldShiftsRepeatsExactly) {
  std::string first;
  // The first pass is held against the golden text and the second against the first, so a run that
  // depends on leftovers of an earlier one fails even when the golden text matches.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Enter(RunContent::kStageNone, 2024));
    MainGame& g = *Game();
    Trace t(g);
    const std::string text = Play(*this, g, t, 1200, RunTest::kFrame60, Taps);
    ASSERT_FALSE(HasFatalFailure());
    int shifts = 0, boxes = 0;
    for (const auto& l : t.Lines()) {
      // rfind with position 0 can match only at the start of the line, and the comparison adds 1
      // or 0 to the count.
      shifts += l.rfind("  shift", 0) == 0;
      boxes += l.rfind("  box", 0) == 0;
    }
    EXPECT_GE(shifts, 3) << "the run should pass several world shifts";
    EXPECT_GE(boxes, 2);
    if (pass == 0) {
      first = text;
      RunTest::ExpectGolden("scripted_run", t);
    } else {
      EXPECT_EQ(text, first) << "the same seed and script gave another run";
    }
    // The scene is left only after the last use of g and t, which belong to the run of this pass.
    Platform::Scenes::LoadNow("A");
    Step();
  }
}

TEST_F(RunGoldenTest, HalfFrameRatePinsTheFrameRateDependentMotions) {
  ASSERT_TRUE(Enter(RunContent::kStageLength, 2024));
  MainGame& g = *Game();
  Trace t(g);
  // 600 frames of 1/30 second cover 20 seconds, with one press held from frame 100 to frame 110, a
  // third of a second.
  Play(*this, g, t, 600, 1.0 / 30.0, [](int i) { return i == 100 ? 1 : i == 110 ? -1 : 0; });
  ASSERT_FALSE(HasFatalFailure());
  RunTest::ExpectGolden("half_rate", t);
}

TEST_F(RunGoldenTest, LengthGoalClearsAndAnEqualDistanceIsNoRecord) {
  uint64_t clear_dist = 0;
  for (int pass = 0; pass < 2; ++pass) {
    // The stored best is 0 on the first pass and the first run's own result on the second. The
    // same seed without touches repeats the distance, so the second run meets its record exactly.
    UserData::Player()->MaxDistance = clear_dist;
    ASSERT_TRUE(Enter(RunContent::kStageShort, 5));
    MainGame& g = *Game();
    Trace t(g);
    bool cleared = false;
    for (int i = 0; i < 2400 && g.Step() != MainGame::STEP::GAMESTATE_END; ++i) {
      Advance(RunTest::kFrame60);
      t.Frame(i);
      ASSERT_FALSE(HasFatalFailure());
      cleared = cleared || g.Step() == MainGame::STEP::STAGE_CLEAR;
      // Checked on each frame, so a lost run is reported where it dies and not as a missing clear
      // after the loop.
      ASSERT_NE(g.Step(), MainGame::STEP::DEAD_ACT) << "the short stage should be cleared, not lost";
    }
    ASSERT_TRUE(cleared);
    ASSERT_EQ(g.Step(), MainGame::STEP::GAMESTATE_END);
    bool record = false, result = false;
    for (const auto& l : t.Lines()) {
      // The trace writes a sound as its id number, and the whole line is compared, so an id that
      // merely begins with the same digits does not count.
      record = record || l == "  se " + std::to_string(static_cast<int>(Id::Se::me001_new_record));
      result = result || l == "  se " + std::to_string(static_cast<int>(Id::Se::me002_result));
    }
    if (pass == 0) {
      EXPECT_TRUE(record);
      EXPECT_GE(g.GetDist() / 100, 20u);
      clear_dist = g.BestScore();
      RunTest::ExpectGolden("length_clear", t);
    } else {
      EXPECT_EQ(g.BestScore(), clear_dist);
      EXPECT_FALSE(record) << "an equal distance is not a new record";
      EXPECT_TRUE(result);
    }
    Platform::Scenes::LoadNow("A");
    Step();
  }
}

}  // namespace

namespace {

// A tap at a virtual point (the HUD and the pause window are laid out around the centre, y up).
void TapAt(float vx, float vy, int frames_between, double dt) {
  // Virtual (0, 0) becomes (960, 540). The release is injected after the last Advance made here,
  // so the game can see it only in the caller's next frame; with frames_between at 0 the touch
  // lasts one frame.
  Platform::Input::InjectDown(2, 960 + vx, 540 + vy);
  Fixture::Advance(dt);
  for (int i = 0; i < frames_between; ++i) Fixture::Advance(dt);
  Platform::Input::InjectUp(2, 960 + vx, 540 + vy);
}

TEST_F(RunGoldenTest, PauseThenEndTakesTheLastHitPoint) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 31));
  MainGame& g = *Game();
  Trace t(g);
  for (int i = 0; i < 200; ++i) {
    Advance(RunTest::kFrame60);
    t.Frame(i);
  }
  ASSERT_EQ(g.Step(), MainGame::STEP::GAME);
  const auto& pb = Run2Content::kPauseButton;
  // The frame run inside TapAt is not traced. The trace therefore goes from 199 to 200 with one
  // unrecorded frame between them, and likewise from 239 to 240 at the second tap.
  TapAt(pb.CenterX(), pb.CenterY(), 0, RunTest::kFrame60);
  for (int i = 0; i < 40; ++i) {
    Advance(RunTest::kFrame60);
    t.Frame(200 + i);
  }
  EXPECT_TRUE(g.IsPause());
  const float x_paused = g.Player().x;
  const auto& end = Run2Content::kPauseEnd;
  TapAt(end.CenterX(), end.CenterY(), 0, RunTest::kFrame60);
  for (int i = 0; i < 90 && g.Step() != MainGame::STEP::GAMESTATE_END; ++i) {
    Advance(RunTest::kFrame60);
    t.Frame(240 + i);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(g.Player().x, x_paused) << "the body did not move while paused or after its last hit point";
  EXPECT_TRUE(g.Player().IsHp0());
  EXPECT_EQ(g.Step(), MainGame::STEP::GAMESTATE_END);
  bool dead = false;
  for (const auto& l : t.Lines()) dead = dead || l == "  dead hp=0";
  EXPECT_TRUE(dead);
  RunTest::ExpectGolden("pause_end", t);
}

TEST_F(RunGoldenTest, RetryStartsAgainFromTheFirstBoxWithTheRetryLevel) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 11));
  MainGame& g = *Game();
  Trace t(g);
  int n = 0;
  // n lives outside the loop because the second run goes on with the numbering after the restart.
  for (; n < 1800 && g.Step() != MainGame::STEP::GAMESTATE_END; ++n) {
    Advance(RunTest::kFrame60);
    t.Frame(n);
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_EQ(g.Step(), MainGame::STEP::GAMESTATE_END);
  g.RetryResetForTest();
  // The trace is restarted directly after the game's reset, before a frame of the new run is
  // recorded.
  t.Restart();
  EXPECT_EQ(g.Step(), MainGame::STEP::FIN);
  EXPECT_EQ(g.LastBlockY(), 3840.0f);
  EXPECT_EQ(g.Player().x, 0.0f);
  EXPECT_EQ(g.Player().xx, 0u);
  EXPECT_EQ(Coin::GetScore(), 0);
  EXPECT_EQ(g.PlayTime(), 0.0f);
  EXPECT_EQ(g.Shadows().countShadow(), 2);
  int boxes = 0;
  for (const auto& b : g.Boxes().boxbuf_) boxes += b.isActive;
  EXPECT_EQ(boxes, 1);
  // Countdown again, then the second run.
  for (int i = 0; i < 400; ++i, ++n) {
    Advance(RunTest::kFrame60);
    t.Frame(n);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(g.Step(), MainGame::STEP::GAME);
  RunTest::ExpectGolden("retry", t);
}

// Headless pictures of the countdown, the run a few seconds in and the clear banner.
TEST_F(RunGoldenTest, Screenshots) {
  ASSERT_TRUE(Enter(RunContent::kStageShort, 5, /*null_sink=*/false));
  MainGame& g = *Game();
  // Only the frames pictured are rendered; the others run with the renderer left out.
  Platform::Host::SetRenderHook([] {});
  auto shot = [](const std::string& name) {
    const std::string path = QvTest::OutPath(name);
    // An old picture is removed first, so that finding the file afterwards proves this run wrote
    // it.
    Platform::Files::RemoveFile(path);
    // Rendering has to be switched on before the one frame that takes the picture, and goes off
    // again straight after it.
    Platform::Host::SetRenderHook(&Platform::Gfx::Render);
    Platform::Host::RequestScreenshot(path);
    Fixture::Advance(RunTest::kFrame60);
    Platform::Host::SetRenderHook([] {});
    EXPECT_TRUE(Platform::Files::IsFile(path)) << path;
  };
  for (int i = 0; i < 40; ++i) Advance(RunTest::kFrame60);
  shot("run_countdown.png");
  while (g.Step() == MainGame::STEP::READY) Advance(RunTest::kFrame60);
  for (int i = 0; i < 180; ++i) Advance(RunTest::kFrame60);
  shot("run_game.png");
  for (int i = 0; i < 3000 && g.Step() != MainGame::STEP::STAGE_CLEAR; ++i) Advance(RunTest::kFrame60);
  ASSERT_EQ(g.Step(), MainGame::STEP::STAGE_CLEAR);
  for (int i = 0; i < 30; ++i) Advance(RunTest::kFrame60);
  shot("run_stage_clear.png");
}

}  // namespace
