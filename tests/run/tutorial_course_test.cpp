// The tutorial stage can be cleared by doing only what its lessons say: a tap before each small gap,
// the touch held before each wide one. Many courses (seeds), each played to its goal by the lesson
// player, which sees the floors ahead and nothing else.

#include "run/run_fixture.h"
#include "support/lesson_player.h"

namespace {

using RunTest::Fixture;

class TutorialCourseTest : public Fixture {
 protected:
  struct Outcome {
    bool cleared = false;
    bool dead = false;
    int frames = 0;
    uint64_t dist = 0;
    int taps = 0, holds = 0;
    std::string how;
  };

  // Plays the tutorial stage with seed `seed` until it is cleared, lost, or 5 minutes have passed.
  Outcome Play(uint64_t seed) {
    Outcome o;
    if (!Enter(RunContent::kStageTutorial, seed)) {
      o.how = "the run did not start";
      return o;
    }
    MainGame& g = *Game();
    E2e::LessonPlayer player(960, 540);
    for (int i = 0; i < 60 * 300; ++i) {
      player.Step(&g);
      Advance(RunTest::kFrame60);
      o.frames = i;
      o.dist = g.GetDist();
      if (g.Step() == MainGame::STEP::STAGE_CLEAR) {
        o.cleared = true;
        break;
      }
      if (g.Step() == MainGame::STEP::DEAD_ACT || g.Step() == MainGame::STEP::GAMESTATE_END) {
        o.dead = true;
        break;
      }
    }
    player.Release();
    const ObjPlayer& p = g.Player();
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "seed %llu: frame %d dist %llu x %.0f y %.0f hp %d, gaps (width/rise, T tap, H hold): ",
                  static_cast<unsigned long long>(seed), o.frames, static_cast<unsigned long long>(o.dist),
                  p.x, p.y, p._hp);
    o.how = buf + player.Describe();
    o.taps = player.Taps();
    o.holds = player.Holds();
    return o;
  }
};

TEST_F(TutorialCourseTest, TheLessonsAloneClearTheTutorialStage) {
  int taps = 0, holds = 0;
  for (const uint64_t seed : {1ull, 2ull, 3ull, 7ull, 42ull, 99ull, 1234ull, 2024ull, 31337ull, 65535ull}) {
    const Outcome o = Play(seed);
    EXPECT_TRUE(o.cleared) << o.how;
    EXPECT_FALSE(o.dead) << o.how;
    taps += o.taps;
    holds += o.holds;
    Platform::Scenes::LoadNow("A");
    Step();
  }
  // Both lessons are needed: the courses have small gaps and wide ones.
  EXPECT_GT(taps, 0);
  EXPECT_GT(holds, 0);
}

}  // namespace
