// The tutorial interpreter over hand-written scripts (assembled from text): the frame rules of the
// player, the commands that need no animation, the checks that end a bad script cleanly, and the touch
// gates a script must give back however it ends.

#include <gtest/gtest.h>

#include "data/loader/loader_system.h"

#include <memory>
#include <string>
#include <vector>

#include "app/tutorial/event_script.h"
#include "app/tutorial/script_commands.h"
#include "app/tutorial/script_player.h"
#include "app/tutorial/tutorial_manager.h"
#include "data/tutorial/script_format.h"
#include "data/ui/popup_system.h"
#include "framework/core/sys.h"
#include "framework/draw/fade.h"
#include "framework/input/touch.h"
#include "framework/util/binary_builder.h"
#include "framework/util/binary_reader.h"
#include "net/client/network_system.h"
#include "net/endpoints/api_tutorial.h"
#include "net/user/user_data.h"
#include "platform/host/scenes.h"
#include "platform/input/input.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/tutorial_script_asm.h"

namespace {

using Script::Player;

class ScriptPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    // The player waits while the loader has work: nothing an earlier test queued may hold it.
    Loader::System::OnDestroy();
    Platform::Scenes::Register("A", [] {});
    Platform::Scenes::LoadNow("A");
    Qv::Sys::Create();
    QvTest::ResetTouch();
    Popup::System::SetEnable(true);
    UserData::Init();
    ends_ = 0;
  }
  void TearDown() override {
    Player::End();
    Script::GachaEndPlay = nullptr;
    Network::System::ClearApi();
    UserData::OnDestroy();
    Loader::System::OnDestroy();  // frees the requests ended outside a loader walk
    QvTest::ResetWorld();
  }

  static std::vector<uint8_t> Asm(const std::string& src) {
    const ScriptAsm::Result r = ScriptAsm::Assemble(src);
    EXPECT_TRUE(r.ok) << r.error;
    return r.bytes;
  }
  void Run(const std::vector<uint8_t>& bytes) {
    Player::StartReader(std::make_shared<Qv::BinaryReader>(bytes), [this] { ++ends_; }, "test");
  }
  void Run(const std::string& src) { Run(Asm(src)); }
  static void Frame(int n = 1) { QvTest::RunFrames(n); }
  // Frames until the script ends, at most max; the frames it took, or -1.
  static int FramesToEnd(int max) {
    for (int i = 1; i <= max; ++i) {
      Frame();
      if (!Player::Active()) return i;
    }
    return -1;
  }
  static void Tap(float x = 960, float y = 540) {
    Platform::Input::InjectDown(1, x, y);
    Frame();
    Platform::Input::InjectUp(1, x, y);
  }

  int ends_ = 0;
};

TEST_F(ScriptPlayerTest, FlagSetAloneEndsInItsFirstFrameWithCallbackAndTouch) {
  Run("FlagSet");
  EXPECT_TRUE(Player::Active());
  EXPECT_FALSE(Qv::Touch::Enable);  // a running script holds touch
  EXPECT_EQ(FramesToEnd(5), 1);
  EXPECT_EQ(ends_, 1);
  EXPECT_TRUE(Qv::Touch::Enable);
  EXPECT_EQ(Player::LastError(), "");
}

TEST_F(ScriptPlayerTest, CommandsTakeTheirFrames) {
  struct Case {
    const char* src;
    int frames;
  };
  const Case cases[] = {
      {"Wait 0\nWait 0", 2},                    // at most one command finishes per frame
      {"Jump end\nWait 600\nend:", 1},          // a jump to the end ends the script
      {"Jump skip\nWait 600\nskip:\nFlagSet", 2},
      {"FilterOff\nClear", 2},
      {"MainGamePause\nMainGameResume", 2},      // outside the run: nothing to pause
  };
  for (const Case& c : cases) {
    Run(c.src);
    EXPECT_EQ(FramesToEnd(200), c.frames) << c.src;
  }
  // One second of 1/60 s frames; the single-precision count may need the 61st to reach zero.
  Run("Wait 60");
  const int frames = FramesToEnd(200);
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 61);
}

TEST_F(ScriptPlayerTest, FlagCheckJumpsOnlyForACompleteFlag) {
  const char* src = "FlagCheck FIRST_HOME_END done\nWait 600\ndone:\nFlagSet";
  Run(src);
  EXPECT_EQ(FramesToEnd(20), -1);  // flag open: the wait runs
  Player::End();
  UserData::Tutorial()->AddData(103);
  Run(src);
  EXPECT_EQ(FramesToEnd(20), 2);
}

// Files from outside are checked whole; a bad one ends at once with the reason, touch back on, and no
// command of it run.
TEST_F(ScriptPlayerTest, BadFilesEndWithAClearErrorAndTouchRestored) {
  auto file = [](std::vector<int32_t> words, std::vector<uint8_t> tail = {}) {
    Qv::BinaryBuilder b;
    for (const int32_t w : words) b.Add(w);
    std::vector<uint8_t> v = b.GetArray();
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty", {}, "shorter than its header"},
      {"header only", file({1, 0}), "no command"},
      {"table past the end", file({1, 5, 19}), "does not fit"},
      {"negative table", file({1, -1, 19}), "does not fit"},
      {"opcode 24", file({1, 0, 24}), "opcode 24"},
      {"negative opcode", file({1, 0, 19, -3}), "opcode -3"},
      {"cut-short operand", file({1, 0, 19, 0}), "cut short"},
      {"half an opcode", file({1, 0, 19}, {1, 0}), "cut short"},
      {"jump into the header", file({1, 0, 1, 4}), "starts no command"},
      {"jump into an operand", file({1, 0, 0, 5, 1, 12}), "starts no command"},
      {"negative jump", file({1, 0, 1, -8}), "starts no command"},
      {"flag check into the middle", file({1, 0, 13, 103, 9}), "starts no command"},
      {"unterminated string", file({1, 0, 9}, {'H', 0, 'o', 0}), "string runs past"},
  };
  for (const Case& c : cases) {
    Popup::System::SetEnable(false);
    Run(c.bytes);
    EXPECT_EQ(FramesToEnd(3), 1) << c.name;
    EXPECT_NE(Player::LastError().find(c.error), std::string::npos) << c.name << ": " << Player::LastError();
    EXPECT_TRUE(Qv::Touch::Enable) << c.name;
    EXPECT_TRUE(Popup::System::Enable()) << c.name;
    EXPECT_FALSE(EventScript::Filter::Running()) << c.name;
    EXPECT_EQ(ends_, 0) << c.name;  // an error is not a finished tutorial
  }
}

TEST_F(ScriptPlayerTest, AFileThatNeverFillsHoldsThePlayer) {
  Player::StartReader(std::make_shared<Qv::BinaryReader>(), nullptr, "pending");
  Frame(30);
  EXPECT_TRUE(Player::Active());  // no loader runs here, so the read may still come
  EXPECT_EQ(Player::LastError(), "");
}

// Ending mid-command (a scene end, a restart) gives both gates back, the popup queue's included.
TEST_F(ScriptPlayerTest, EndInTheMiddleOfAWaitRestoresTouchAndThePopupGate) {
  Run("TapWait\nFlagSet");
  Frame(3);
  ASSERT_TRUE(EventScript::Touch::Running());
  Popup::System::SetEnable(false);  // as an Ae wait leaves it while it checks
  Qv::Touch::Enable = false;
  Player::End();
  EXPECT_TRUE(Qv::Touch::Enable);
  EXPECT_TRUE(Popup::System::Enable());
  EXPECT_FALSE(EventScript::Touch::Running());
}

TEST_F(ScriptPlayerTest, PopupRestartResetsTheGate) {
  Popup::System::SetEnable(false);
  Popup::System::ReStart();
  EXPECT_TRUE(Popup::System::Enable());
  EXPECT_TRUE(Qv::Touch::Enable);
}

// The replacing file starts at its first command (its header and table skipped), and the running
// command's touch wait ends.
TEST_F(ScriptPlayerTest, AReplacingScriptSkipsItsHeaderAndEndsTheRunningWait) {
  Run("TapWait\nFlagSet");
  Frame(2);
  ASSERT_TRUE(EventScript::Touch::Running());
  Player::StartReader(std::make_shared<Qv::BinaryReader>(Asm(".table 7 8 9\nWait 2\nFlagSet")), nullptr, "second");
  EXPECT_FALSE(EventScript::Touch::Running());
  EXPECT_EQ(FramesToEnd(10), 3);  // Wait 2 (two frames), FlagSet
  EXPECT_EQ(Player::LastError(), "");
  EXPECT_EQ(ends_, 1);  // the running script's end callback stays
}

TEST_F(ScriptPlayerTest, TapWaitEndsOnATapAnywhere) {
  Run("TapWait");
  Frame(5);
  EXPECT_TRUE(Player::Active());
  EXPECT_FALSE(Qv::Touch::Enable);
  Tap(100, 100);
  // The release is seen by the wait's check (priority 3), after the interpreter (2) of that frame.
  EXPECT_EQ(FramesToEnd(3), 2);
}

// A tap that ended one full-screen wait must not end the next one too.
TEST_F(ScriptPlayerTest, ATapWaitAfterATapWaitNeedsItsOwnTap) {
  Run("TapWait\nTapWait\nFlagSet");
  Frame(2);
  Tap();
  Frame(10);
  ASSERT_TRUE(Player::Active());
  EXPECT_EQ(Player::NowOpcode(), static_cast<int32_t>(ScriptFormat::Op::TapWait));
  Tap();
  EXPECT_EQ(FramesToEnd(4), 3);
}

// ApiWait counts the requests of its own step: one over before it started (sent while the command
// before it ran) does not end it; one that begins and ends between two of its frames does, and so does
// one still on the wire when it starts.
TEST_F(ScriptPlayerTest, ApiWaitCountsOnlyTheRequestsOfItsOwnStep) {
  Run("Wait 3\nApiWait\nFlagSet");
  Frame();
  ASSERT_EQ(Player::NowOpcode(), static_cast<int32_t>(ScriptFormat::Op::Wait));
  {
    auto earlier = Network::Api::Create<Network::ApiTutorialList>(true);
    ASSERT_TRUE(Network::System::Active());
    Network::System::ClearApi();
  }
  EXPECT_EQ(FramesToEnd(20), -1) << "a request over before the wait began ended it";
  ASSERT_EQ(Player::NowOpcode(), static_cast<int32_t>(ScriptFormat::Op::ApiWait));
  auto quick = Network::Api::Create<Network::ApiTutorialList>(true);
  Network::System::ClearApi();   // came and went between two frames
  EXPECT_EQ(FramesToEnd(5), 2);  // ApiWait, FlagSet

  Run("Wait 3\nApiWait\nFlagSet");
  Frame();
  auto running = Network::Api::Create<Network::ApiTutorialList>(true);  // still on the wire at the wait
  EXPECT_EQ(FramesToEnd(20), -1);
  ASSERT_EQ(Player::NowOpcode(), static_cast<int32_t>(ScriptFormat::Op::ApiWait));
  Network::System::ClearApi();
  EXPECT_EQ(FramesToEnd(5), 2);
}

// A load stands in the queue until the test ends it (the loader serves it but it never finishes).
class HeldLoad : public Loader::System::Request {};

// While anything loads the interpreter starts no command: a load queued between two commands holds the
// script until it is over.
TEST_F(ScriptPlayerTest, NoCommandStartsWhileSomethingLoads) {
  Run("Wait 0\nWait 0\nFlagSet");
  Frame();
  ASSERT_TRUE(Player::Active());
  auto* held = new HeldLoad();  // the queue owns it
  ASSERT_TRUE(Loader::System::Loading());
  for (int i = 0; i < 10; ++i) {
    Frame();
    ASSERT_TRUE(Player::Active());
    EXPECT_EQ(Player::NowOpcode(), -1) << "a command started while a load was queued";
  }
  held->Delete();
  EXPECT_EQ(FramesToEnd(5), 2);  // Wait 0, FlagSet
}

TEST_F(ScriptPlayerTest, ApiWaitWaitsForTheRequestToEnd) {
  Run("ApiWait\nFlagSet");
  Frame(5);
  EXPECT_TRUE(Player::Active());  // nothing sent yet
  auto api = Network::Api::Create<Network::ApiTutorialList>(true);
  Network::System::ClearApi();
  auto api2 = Network::Api::Create<Network::ApiTutorialList>(true);  // a second one still on the wire
  Frame(5);
  EXPECT_TRUE(Player::Active());
  Network::System::ClearApi();
  EXPECT_EQ(FramesToEnd(5), 2);
}

TEST_F(ScriptPlayerTest, FadesUseWholeSecondsOfFrames) {
  struct Case {
    const char* src;
    bool covered;
  };
  const Case cases[] = {
      {"FadeOut 30", true},  // 30 / 60 = 0 s: black at once
      {"FadeIn 30", false},  // uncovered at once
      {"FadeOut 59", true},
      {"FadeIn 59", false},
  };
  for (const Case& c : cases) {
    Run(c.src);
    Frame();
    EXPECT_FALSE(Qv::Fade::Check()) << c.src;
    EXPECT_EQ(Qv::Fade::Displaying(), c.covered) << c.src;
    if (c.covered) {
      EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 1.0f) << c.src;
    }
  }
  Run("FadeIn 120\nFadeWait");
  EXPECT_GT(FramesToEnd(200), 110);  // two seconds, then FadeWait sees it done
}

TEST_F(ScriptPlayerTest, GachaCheckPointOutsideTheGachaIsAnError) {
  Run("GachaCheckPoint Point01");
  EXPECT_EQ(FramesToEnd(3), 1);
  EXPECT_NE(Player::LastError().find("gacha"), std::string::npos);
  EXPECT_TRUE(Qv::Touch::Enable);

  bool end_play = false;
  Script::GachaEndPlay = [&]() -> std::optional<bool> { return end_play; };
  Run("GachaCheckPoint Point01");
  EXPECT_EQ(FramesToEnd(5), -1);
  end_play = true;
  EXPECT_EQ(FramesToEnd(3), 1);
  Run("GachaCheckPoint Point02");  // any other point never finishes
  EXPECT_EQ(FramesToEnd(10), -1);
}

TEST_F(ScriptPlayerTest, SceneChangeWaitEndsOnTheSceneAskedFor) {
  Platform::Scenes::Register("B", [] {});
  Run("SceneChangeLoad \"B\"\nSceneChangeWait \"B\"");
  EXPECT_EQ(FramesToEnd(10), 2);
}

TEST_F(ScriptPlayerTest, FlagCompleteOfACompleteFlagSendsNothing) {
  UserData::Tutorial()->AddData(803);
  const uint64_t before = Network::System::RequestCount();
  Run("FlagComplete LAST_HOME_END");
  EXPECT_EQ(FramesToEnd(3), 1);
  EXPECT_EQ(Network::System::RequestCount(), before);
}

TEST_F(ScriptPlayerTest, RunCheckPointsOutsideTheRunNeverFinishAndOpenTouch) {
  for (const char* point : {"Point01", "Point04", "Point05"}) {
    SCOPED_TRACE(point);
    Run(std::string("MainGameCheckPoint ") + point);
    for (int i = 0; i < 5; ++i) {
      Qv::Touch::Enable = false;  // as any other command leaves it
      Frame();
      ASSERT_TRUE(Player::Active());
      EXPECT_TRUE(Qv::Touch::Enable) << "the run's touch is not open during the wait";
    }
    EXPECT_EQ(TutorialMainGame::GetDist(), 0u);
    Player::End();
  }
}

TEST(TutorialCommandRules, DescriptionPictures) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 19}, {8, 27}, {4, 23}, {9, 19}, {12, 19}, {-1, 19}, {-100, 19}};
  for (const auto& [index, atlas] : cases) EXPECT_EQ(Script::TutorialDescription::AtlasIdOf(index), atlas) << index;
}

TEST(TutorialCommandRules, RunCheckPoints) {
  struct Case {
    int32_t point;
    float dist;
    bool result;
    bool reached;
  };
  const Case cases[] = {
      {0, 1875.0f, false, false}, {0, 1876.0f, false, true},  {1, 4375.0f, false, false}, {1, 4376.0f, false, true},
      {2, 6875.0f, false, false}, {2, 6876.0f, false, true},  {3, 9375.0f, false, false}, {3, 9376.0f, false, true},
      {4, 99999.0f, false, false}, {4, 0.0f, true, true},     {5, 99999.0f, true, false}, {-1, 99999.0f, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Script::MainGameCheckPoint::Reached(c.point, c.dist, c.result, 2000), c.reached)
        << "point " << c.point << " at " << c.dist;
}

}  // namespace
