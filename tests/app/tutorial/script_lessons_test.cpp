// The tutorial interpreter over the development content's windows, veil and highlights: the lesson
// windows' tap guard, the veil's commands and the Ae tap wait that shows before it checks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tutorial/event_script.h"
#include "app/tutorial/script_commands.h"
#include "app/tutorial/script_player.h"
#include "data/ids/ae_id.h"
#include "data/loader/loader_system.h"
#include "data/loader_test_fixture.h"
#include "data/master/master_data.h"
#include "data/master/master_text_system.h"
#include "data/tutorial/script_format.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/input/touch.h"
#include "framework/util/binary_reader.h"
#include "net/user/user_data.h"
#include "platform/input/input.h"
#include "support/touch.h"
#include "tools/content/master_content.h"
#include "tools/content/tutorial_content.h"
#include "tools/content/tutorial_script_asm.h"

namespace {

using Script::Player;
using Op = ScriptFormat::Op;

class ScriptLessonTest : public LoaderTest::Fixture {
 protected:
  void SetUp() override {
    LoaderTest::Fixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MasterData::InitForTest(MasterContent::BuildJson({.scale = 1, .run_rows = true}),
                                        Platform::SystemLanguage::JAPANESE))
        << MasterData::LastError();
    QvTest::ResetTouch();
    Popup::System::SetEnable(true);
    UserData::Init();
  }
  void TearDown() override {
    Player::End();
    UserData::OnDestroy();
    MasterData::OnDestroy();
    LoaderTest::Fixture::TearDown();
  }
  AssetPackContent::Pack MakePack() override {
    AssetPackContent::Pack pack = LoaderTest::Fixture::MakePack();
    std::string error;
    for (auto& f : TutorialContent::AssetFiles(&error))
      pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
    EXPECT_EQ(error, "");
    return pack;
  }

  void Run(const std::string& src) {
    const ScriptAsm::Result r = ScriptAsm::Assemble(src);
    ASSERT_TRUE(r.ok) << r.error;
    Player::StartReader(std::make_shared<Qv::BinaryReader>(r.bytes), nullptr, "lesson");
  }
  // One 1/60 s frame.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Step();
  }
  void TapAt(float vx, float vy) {
    QvTest::TapAt(vx, vy, [this] { Frame(); });
  }
  void Tap(const UiContent::Box& b) {
    QvTest::Tap(b, [this] { Frame(); });
  }
  // Frames until the script ends, at most max; the frames it took, or -1.
  int FramesToEnd(int max) {
    for (int i = 1; i <= max; ++i) {
      Frame();
      if (!Player::Active()) return i;
    }
    return -1;
  }
};

// A lesson window takes no tap in its first half second (a tap meant for the screen before must not
// close it unread); after that one tap anywhere closes it.
TEST_F(ScriptLessonTest, ALessonWindowIgnoresTapsForHalfASecond) {
  for (const char* command : {"TutorialText TUTO_MAINGAME01_01", "TutorialDescription 2"}) {
    SCOPED_TRACE(command);
    Run(std::string(command) + "\nFlagSet");
    ASSERT_TRUE(Until([] { return Player::NowOpcode() >= 0 && !Loader::System::Loading(); }));
    // From here on the window is up; its guard counts scaled frame time.
    Frame();
    for (int i = 0; i < 12; ++i) {  // taps of two frames each: 0.4 s in all
      TapAt(0, 0);
      ASSERT_TRUE(Player::Active()) << "a tap " << i << " frames in closed the window";
      EXPECT_FALSE(EventScript::Touch::Running());
    }
    Frame(8);  // past half a second: the tap wait begins
    EXPECT_TRUE(EventScript::Touch::Running());
    EXPECT_TRUE(Player::Active());
    TapAt(0, 0);
    EXPECT_GE(FramesToEnd(4), 1);
    EXPECT_FALSE(Player::Active());
    EXPECT_EQ(Player::LastError(), "");
  }
}

// FilterOn raises the veil and shows it, FilterOff hides it and keeps it, Clear takes it down.
TEST_F(ScriptLessonTest, TheVeilsThreeCommands) {
  Run("FilterOn\nTapWait\nFilterOff\nTapWait\nFilterOn\nTapWait\nClear\nTapWait");
  struct Stage {
    bool running, visible;
  };
  const Stage stages[] = {{true, true}, {true, false}, {true, true}, {false, false}};
  for (const Stage& s : stages) {
    ASSERT_TRUE(Until([] {
      return Player::NowOpcode() == static_cast<int32_t>(Op::TapWait) && EventScript::Touch::Running();
    }));
    EXPECT_EQ(EventScript::Filter::Running(), s.running);
    EXPECT_EQ(EventScript::Filter::Visible && EventScript::Filter::Running(), s.visible);
    if (s.running) {
      ASSERT_NE(EventScript::Filter::Ae(), nullptr);
      EXPECT_TRUE(EventScript::Filter::Ae()->Ready());
    } else {
      EXPECT_EQ(EventScript::Filter::Ae(), nullptr);
    }
    TapAt(0, 0);
    Frame();
  }
  EXPECT_GE(FramesToEnd(10), 1);
  EXPECT_FALSE(EventScript::Filter::Running());
}

// The gacha's tap wait shows its highlight at once but checks nothing until its text is in; while it
// is inactive a tap on the button is not taken.
TEST_F(ScriptLessonTest, TheAeTapWaitChecksOnlyOnceActive) {
  using TutorialContent::kGachaGoldDraw;
  Run("TutorialGachaTap TutoGachaSelect02 Tutorial\nFlagSet");
  Frame();
  ASSERT_TRUE(EventScript::TouchAe::Running());
  EXPECT_FALSE(EventScript::TouchAe::Active()) << "checking before the highlight has loaded";
  ASSERT_TRUE(Until([] { return EventScript::TouchAe::Active(); }));
  ASSERT_TRUE(EventScript::TouchAe::Ready());
  const MasterTextSystem* texts = MasterData::TextSystem();
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(EventScript::TouchAe::Ae()->Item("Text")->String(),
            std::string(texts->Item(Id::SYSTEM_TEXT::GACHA_FREE)));
  Frame(2);

  // Switched off again (the inactive phase): taps on the very button go unseen.
  EventScript::TouchAe::SetActive(false);
  for (int i = 0; i < 3; ++i) {
    Tap(kGachaGoldDraw);
    Frame();
    ASSERT_TRUE(Player::Active());
    EXPECT_FALSE(EventScript::TouchAe::Tap());
  }
  EventScript::TouchAe::SetActive(true);
  Tap(kGachaGoldDraw);
  EXPECT_GE(FramesToEnd(4), 1);
  EXPECT_FALSE(Player::Active());
  EXPECT_EQ(Player::LastError(), "");
}

// The home's run lesson and the run's first lessons read the flags: a tutorial run that began and is
// still not done fell short of the goal, and the player is told so at home before being sent off again,
// and the next run starts with the jumps once more. A first visit shows neither.
TEST_F(ScriptLessonTest, ARunThatFellShortIsToldBeforeTheLessonStartsAgain) {
  const auto texts = MasterData::TextSystem();
  ASSERT_NE(texts, nullptr);
  auto text = [&](int id) { return std::string(texts->Item(static_cast<Id::SYSTEM_TEXT>(id))); };
  struct Case {
    int script;                // Id::Bytes
    std::vector<int> flags;    // complete before the script starts
    std::vector<int> windows;  // the texts shown, in order, before the script's next command
    Op then;                   // that command (a flag already complete is passed over)
  };
  const Case cases[] = {
      {3, {103, 203}, {1200}, Op::FlagComplete},
      {3, {103, 203, 302, 401}, {MasterContent::kTextRunFellShort}, Op::AeAreaTap},
      {3, {103, 203, 302, 401, 402, 403}, {MasterContent::kTextRunFellShort}, Op::AeAreaTap},
      {4, {103, 203, 302, 401}, {MasterContent::kTextJumpsAgain, 1300, 1301}, Op::MainGameCheckPoint},
      {4, {103, 203, 302}, {}, Op::FlagComplete},
  };
  const auto sources = TutorialContent::Sources();
  for (const Case& c : cases) {
    SCOPED_TRACE("script " + std::to_string(c.script) + " after " + std::to_string(c.flags.size()) +
                 " flags");
    UserData::Tutorial()->FlagIdList.clear();
    UserData::Tutorial()->SetData(c.flags);
    std::string error;
    const std::vector<uint8_t> bytes = TutorialContent::Script(sources[c.script - 1], &error);
    ASSERT_FALSE(bytes.empty()) << error;
    Player::StartReader(std::make_shared<Qv::BinaryReader>(bytes), nullptr, sources[c.script - 1].name);
    std::vector<std::string> shown;
    for (size_t i = 0; i <= c.windows.size(); ++i) {
      ASSERT_TRUE(Until([] {
        const int32_t op = Player::NowOpcode();
        return !Player::Active() ||
               (op == static_cast<int32_t>(Op::TutorialText) && EventScript::Touch::Running()) ||
               op == static_cast<int32_t>(Op::FlagComplete) ||
               op == static_cast<int32_t>(Op::MainGameCheckPoint) ||
               op == static_cast<int32_t>(Op::AeAreaTap);
      }));
      ASSERT_TRUE(Player::Active()) << Player::LastError();
      if (Player::NowOpcode() != static_cast<int32_t>(Op::TutorialText)) break;
      auto window = Player::GetResources()->Load(Id::Ae::TutoWindow, Id::Atlas::Tutorial);
      shown.push_back(window->Item(AeId::TutoWindow::Text)->String());
      TapAt(0, 0);
      Frame();
    }
    std::vector<std::string> want;
    for (const int id : c.windows) want.push_back(text(id));
    EXPECT_EQ(shown, want);
    EXPECT_EQ(Player::NowOpcode(), static_cast<int32_t>(c.then));
    Player::End();
  }
}

}  // namespace
