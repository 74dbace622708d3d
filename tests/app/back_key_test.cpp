// System bars and the back key: the bar state machine, the modes per bar type, the quit dialog.

#include "app/start/back_key.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/start/user_update.h"
#include "app_test_support.h"
#include "data/loader/loader_system.h"
#include "data/settings/user_text.h"
#include "framework/core/sys.h"
#include "framework/draw/graphic.h"
#include "framework/input/text_entry_gui.h"
#include "framework/input/touch.h"
#include "platform/device/system_bars.h"
#include "platform/host/clock.h"
#include "platform/input/input.h"

namespace {

using Util::AndroidSupport;
using BarType = Util::AndroidSupport::BAR_TYPE;
using BarState = Util::AndroidSupport::BAR_STATE;
using Mode = Platform::SystemBars::Mode;

class BarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AndroidSupport::ResetForTest();
    Platform::SystemBars::ResetForTest();
  }
  void TearDown() override {
    AndroidSupport::ResetForTest();
    Platform::SystemBars::ResetForTest();
  }
};

TEST_F(BarTest, FirstFramesApplyTheRequestThenReassertFullScreen) {
  // Process start: nothing applied yet, so the first request (hidden bars) always differs.
  struct Step {
    BarState state_after;
    int set_count;
    int full_screen_count;
  };
  const std::vector<Step> steps = {
      {BarState::IDLE, 0, 0},  // NONE -> IDLE
      {BarState::SET, 0, 0},   // IDLE sees NONE != MAX
      {BarState::WAIT, 1, 0},  // SET applies the bars
      {BarState::IDLE, 1, 1},  // WAIT: full screen, applied
      {BarState::IDLE, 1, 1},  // nothing new
      {BarState::IDLE, 1, 1},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    AndroidSupport::BarUpdate();
    EXPECT_EQ(AndroidSupport::BarState(), steps[i].state_after) << "step " << i;
    EXPECT_EQ(Platform::SystemBars::SetCount(), steps[i].set_count) << "step " << i;
    EXPECT_EQ(Platform::SystemBars::FullScreenCount(), steps[i].full_screen_count) << "step " << i;
  }
  EXPECT_EQ(AndroidSupport::AppliedBarType(), BarType::NONE);
  EXPECT_EQ(Platform::SystemBars::StatusBar(), Mode::HIDDEN);
  EXPECT_EQ(Platform::SystemBars::NavigationBar(), Mode::HIDDEN);
}

TEST_F(BarTest, EachBarTypeSetsBothBars) {
  struct Case {
    BarType type;
    Mode status;
    Mode navigation;
  };
  const Case cases[] = {
      {BarType::FULL, Mode::TRANSLUCENT, Mode::TRANSLUCENT},
      {BarType::UPONLY, Mode::TRANSLUCENT, Mode::HIDDEN},
      {BarType::DOWNONLY, Mode::HIDDEN, Mode::TRANSLUCENT},
      {BarType::NONE, Mode::HIDDEN, Mode::HIDDEN},
  };
  AndroidSupport::BarUpdate();  // NONE -> IDLE
  for (const Case& c : cases) {
    // Start every case from the opposite look so a mode that does nothing is caught.
    Platform::SystemBars::Set(c.status == Mode::HIDDEN ? Mode::TRANSLUCENT : Mode::HIDDEN,
                              c.navigation == Mode::HIDDEN ? Mode::TRANSLUCENT : Mode::HIDDEN);
    const int sets = Platform::SystemBars::SetCount();
    AndroidSupport::BarType = c.type;
    for (int i = 0; i < 3; ++i) AndroidSupport::BarUpdate();  // IDLE -> SET -> WAIT -> IDLE
    EXPECT_EQ(Platform::SystemBars::StatusBar(), c.status) << static_cast<int>(c.type);
    EXPECT_EQ(Platform::SystemBars::NavigationBar(), c.navigation) << static_cast<int>(c.type);
    EXPECT_EQ(Platform::SystemBars::SetCount(), sets + 1) << static_cast<int>(c.type);
    EXPECT_EQ(AndroidSupport::AppliedBarType(), c.type);
    EXPECT_EQ(AndroidSupport::BarState(), BarState::IDLE);
  }
}

TEST_F(BarTest, RequestingTheAppliedModeAgainDoesNothing) {
  for (int i = 0; i < 4; ++i) AndroidSupport::BarUpdate();
  const int sets = Platform::SystemBars::SetCount();
  const int full = Platform::SystemBars::FullScreenCount();
  AndroidSupport::BarType = BarType::NONE;
  for (int i = 0; i < 10; ++i) AndroidSupport::BarUpdate();
  EXPECT_EQ(Platform::SystemBars::SetCount(), sets);
  EXPECT_EQ(Platform::SystemBars::FullScreenCount(), full);
}

TEST_F(BarTest, MaxLeavesTheBarsAsTheyAre) {
  for (int i = 0; i < 4; ++i) AndroidSupport::BarUpdate();  // hidden, applied
  AndroidSupport::BarType = BarType::MAX;
  for (int i = 0; i < 3; ++i) AndroidSupport::BarUpdate();
  EXPECT_EQ(Platform::SystemBars::StatusBar(), Mode::HIDDEN);
  EXPECT_EQ(Platform::SystemBars::NavigationBar(), Mode::HIDDEN);
  EXPECT_EQ(AndroidSupport::AppliedBarType(), BarType::MAX);
}

// --- back key through the persistent per-frame object ---------------------------------------------

class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    AppTest::ResetInput();
    AppTest::WritePackage("back_key", false);
    ASSERT_TRUE(UserText::Init());
    AndroidSupport::ResetForTest();
    Platform::SystemBars::ResetForTest();
    Platform::NativeDialog::ResetForTest();
    UserUpdate::Create();
    QvTest::RunFrames(1);
  }
  void TearDown() override {
    loading_ = nullptr;
    Loader::System::OnDestroy();  // frees the test's request, queued or ended
    UserUpdate::Destroy();
    Platform::NativeDialog::ResetForTest();
    UserText::OnDestroy();
    QvTest::ResetWorld();
    AppTest::ResetInput();
    AppTest::ClearPackage();
    ASSERT_TRUE(QvTest::StartHeadlessHost());  // takes back a quit the test asked for
  }

  // A queued load as the loaders make one: Loader::System::Loading holds while it exists.
  struct Pending : Loader::System::Request {};
  Loader::System::Request* loading_ = nullptr;
};

TEST_F(BackKeyTest, BackKeyOpensTheQuitDialogWithTheBuiltInTexts) {
  AppTest::PressBackKey();
  QvTest::RunFrames(1);
  ASSERT_TRUE(Platform::NativeDialog::Open());
  EXPECT_EQ(Platform::NativeDialog::ShowCount(), 1);
  EXPECT_EQ(Platform::NativeDialog::Message(), UserText::QUIT_TEXT());
  EXPECT_EQ(Platform::NativeDialog::DecideLabel(), UserText::QUIT_YES());
  EXPECT_EQ(Platform::NativeDialog::CancelLabel(), UserText::QUIT_NO());
  EXPECT_EQ(Platform::NativeDialog::CloseLabel(), UserText::QUIT_CLOSE());
  EXPECT_FALSE(UserText::QUIT_TEXT().empty());
  QvTest::RunFrames(3);
  EXPECT_EQ(Platform::NativeDialog::ShowCount(), 1) << "one press, one dialog";
}

TEST_F(BackKeyTest, TheAnswerDecidesWhetherTheGameQuits) {
  struct Case {
    bool answer;
    bool quits;
  };
  // The quitting answer last: a quit once asked stays asked.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    AppTest::PressBackKey();
    QvTest::RunFrames(1);
    ASSERT_TRUE(Platform::NativeDialog::Open());
    Platform::NativeDialog::Answer(c.answer);
    EXPECT_FALSE(Platform::NativeDialog::Open());
    EXPECT_EQ(Platform::Host::QuitRequested(), c.quits) << "answer " << c.answer;
  }
}

TEST_F(BackKeyTest, IgnoredWhileALoadRunsAndAnsweredAfterwards) {
  loading_ = new Pending();
  ASSERT_TRUE(Loader::System::Loading());
  AppTest::PressBackKey();
  QvTest::RunFrames(3);
  EXPECT_FALSE(Platform::NativeDialog::Open());
  EXPECT_EQ(Platform::NativeDialog::ShowCount(), 0);
  const BarState during = AndroidSupport::BarState();
  QvTest::RunFrames(3);
  EXPECT_EQ(AndroidSupport::BarState(), during) << "bars wait for the load too";

  loading_->End();
  loading_ = nullptr;
  ASSERT_FALSE(Loader::System::Loading());
  AppTest::PressBackKey();
  QvTest::RunFrames(1);
  EXPECT_TRUE(Platform::NativeDialog::Open());
  EXPECT_EQ(Platform::NativeDialog::ShowCount(), 1);
}

TEST_F(BackKeyTest, EveryPressOpensADialog) {
  for (int i = 1; i <= 3; ++i) {
    AppTest::PressBackKey();
    QvTest::RunFrames(1);
    EXPECT_EQ(Platform::NativeDialog::ShowCount(), i);
    Platform::NativeDialog::Answer(true);
    QvTest::RunFrames(1);
  }
  EXPECT_FALSE(Platform::Host::QuitRequested());
}

// --- the quit question as the game draws it ------------------------------------------------------

class QuitWindowTest : public BackKeyTest {
 protected:
  void SetUp() override {
    BackKeyTest::SetUp();
    if (HasFatalFailure()) return;
    Qv::Sys::SetEntry({});
    Qv::Sys::Create();  // the task list, where the window is drawn
    QvTest::RunFrames(1);
  }

  // The labelled widget of the window's last pass, in design units (top left, y down).
  const Qv::TextEntryGui::Command* Find(const std::string& label) const {
    for (const auto& c : AndroidSupport::DialogGui().Commands()) {
      if (c.kind == Qv::TextEntryGui::Command::Kind::LABEL && c.text == label) return &c;
    }
    return nullptr;
  }
  // Press in one frame, release in the next, on the centre of a widget.
  void TapOn(const std::string& label) {
    const Qv::TextEntryGui::Command* c = Find(label);
    ASSERT_NE(c, nullptr) << label;
    const Qv::TextEntryGui& gui = AndroidSupport::DialogGui();
    const float x = (c->rect.X + c->rect.W / 2.0f) * gui.ScaleX();
    const float y =
        static_cast<float>(Platform::Host::ScreenHeight()) - (c->rect.Y + c->rect.H / 2.0f) * gui.ScaleY();
    Platform::Input::InjectDown(7, x, y);
    QvTest::RunFrames(1);
    Platform::Input::InjectUp(7, x, y);
    QvTest::RunFrames(1);
  }
};

TEST_F(QuitWindowTest, TheWindowShowsTheQuestionAndItsButtonsAnswerIt) {
  struct Case {
    const char* button;
    bool quits;
  };
  // The quitting answer last: a quit once asked stays asked.
  for (const Case c : {Case{"cancel", false}, Case{"decide", true}}) {
    SCOPED_TRACE(c.button);
    AppTest::PressBackKey();
    QvTest::RunFrames(2);
    ASSERT_TRUE(Platform::NativeDialog::Open());
    // Readable text: the built-in UTF-8 strings themselves, drawn by the game's own text.
    ASSERT_NE(Find(UserText::QUIT_TEXT()), nullptr) << "the question is not on the window";
    ASSERT_NE(Find(UserText::QUIT_YES()), nullptr);
    ASSERT_NE(Find(UserText::QUIT_NO()), nullptr);
    TapOn(c.quits ? UserText::QUIT_YES() : UserText::QUIT_NO());
    EXPECT_FALSE(Platform::NativeDialog::Open());
    EXPECT_EQ(Platform::Host::QuitRequested(), c.quits);
    QvTest::RunFrames(2);
    EXPECT_TRUE(AndroidSupport::DialogGui().Commands().empty()) << "the window stays after its answer";
  }
}

TEST_F(QuitWindowTest, TheGameGoesOnUnderTheWindowButSeesNoFinger) {
  AppTest::PressBackKey();
  QvTest::RunFrames(2);
  ASSERT_TRUE(Platform::NativeDialog::Open());
  const int64_t before = Platform::GetClock().FrameCount();
  const uint64_t drawn = Qv::Graphic::FrameNo();
  // A tap beside the window, where a button of the screen beneath could be.
  Platform::Input::InjectDown(3, 100.0f, 100.0f);
  QvTest::RunFrames(1);
  EXPECT_FALSE(Qv::Touch::Push(0));
  EXPECT_EQ(Qv::Touch::Count(), 0);
  Platform::Input::InjectUp(3, 100.0f, 100.0f);
  QvTest::RunFrames(1);
  EXPECT_FALSE(Qv::Touch::End(0));
  EXPECT_EQ(Platform::GetClock().FrameCount(), before + 2);
  EXPECT_EQ(Qv::Graphic::FrameNo(), drawn + 2) << "the framework's frames stopped under the window";
  EXPECT_TRUE(Platform::NativeDialog::Open()) << "a tap beside the window answers nothing";
  // Answered, the game has its fingers back.
  TapOn(UserText::QUIT_NO());
  ASSERT_FALSE(Platform::NativeDialog::Open());
  Platform::Input::InjectDown(3, 100.0f, 100.0f);
  QvTest::RunFrames(1);
  EXPECT_TRUE(Qv::Touch::Push(0));
  Platform::Input::InjectUp(3, 100.0f, 100.0f);
  QvTest::RunFrames(1);
  EXPECT_FALSE(Platform::Host::QuitRequested());
}

}  // namespace
