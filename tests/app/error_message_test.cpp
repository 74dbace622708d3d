// The download-error prompt: one window per raised latch, the latch cleared once when it closes.

#include "app/start/error_message.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_test_support.h"
#include "data/asset/asset_error.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/settings/user_text.h"
#include "framework/draw/graphic.h"
#include "framework/core/sys.h"

namespace {

using Popup::OneWindow;

// The latch, the popup queue and the prompt are reached through static calls, so what one test
// leaves behind would show in the next. SetUp and TearDown therefore both lower the latch, and
// each test starts with the prompt initialised and no failure pending.
class ErrorMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    AppTest::ResetInput();
    AppTest::WritePackage("error_message", false);
    Qv::Sys::SetEntry({});
    Qv::Sys::Create();
    Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
    // The tests compare the window's text with these strings, so they must be loaded first. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_TRUE(UserText::Init());
    Popup::System::Init();
    // Lowers a latch that an earlier test may have left raised, before the prompt starts watching
    // it.
    Asset::Error::Retry();
    ErrorMessage::Init();
  }
  void TearDown() override {
    // The prompt is torn down while the popup system still exists, the reverse of the order in
    // SetUp.
    ErrorMessage::OnDestroy();
    Asset::Error::Retry();
    Popup::System::OnDestroy();
    UserText::OnDestroy();
    Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    QvTest::ResetWorld();
    AppTest::ResetInput();
    AppTest::ClearPackage();
  }

  // Null both when there is no window and when the window is of another type.
  std::shared_ptr<OneWindow> Shown() { return std::dynamic_pointer_cast<OneWindow>(ErrorMessage::Window()); }
  // Tolerates a window that does not exist yet, so a test may call it straight after raising the
  // latch. The tests that tap OK call it first.
  bool WaitMain() {
    return AppTest::RunUntil([this] { return Shown() && Shown()->GetState() == OneWindow::State::MAIN; });
  }
  void TapOk() { AppTest::Tap(UiContent::kButtonOk); }
};

TEST_F(ErrorMessageTest, NothingIsShownWhileNoDownloadFailed) {
  QvTest::RunFrames(10);
  EXPECT_FALSE(ErrorMessage::Window());
  EXPECT_EQ(Popup::System::QueuedCount(), 0);
}

TEST_F(ErrorMessageTest, ShowsTheBuiltInTextNotTheLatchTextAndRetriesWhenClosed) {
  Asset::Error::Set("list.bin: 404");
  QvTest::RunFrames(1);
  auto win = Shown();
  ASSERT_TRUE(win);
  EXPECT_TRUE(std::dynamic_pointer_cast<Popup::ErrorWindow>(ErrorMessage::Window()));
  EXPECT_EQ(win->Text(), UserText::WEB_NORMAL_ERROR_TEXT());
  EXPECT_EQ(win->Button(), UserText::WEB_NORMAL_ERROR_BTN());
  // Two empty strings would compare equal, so without this a missing text would pass the checks
  // above.
  EXPECT_FALSE(UserText::WEB_NORMAL_ERROR_TEXT().empty());
  EXPECT_NE(win->Text(), "list.bin: 404");
  EXPECT_EQ(Popup::System::QueuedCount(), 1);

  ASSERT_TRUE(WaitMain());
  EXPECT_TRUE(Asset::Error::Active()) << "the latch waits for the player";
  TapOk();
  ASSERT_TRUE(AppTest::RunUntil([] { return !Asset::Error::Active(); }, 5));
  EXPECT_FALSE(ErrorMessage::Window());
  // Extra frames in which a latch still raised would queue another window.
  QvTest::RunFrames(5);
  EXPECT_EQ(Popup::System::QueuedCount(), 0) << "no second window after the retry";
}

TEST_F(ErrorMessageTest, ErrorsRaisedWhileTheWindowIsOpenShareIt) {
  struct Case {
    int extra_sets;  // further failures while the window is open
  };
  // The cases run in one fixture, so each has to end with the latch down and the queue empty. With
  // 3 extra failures the latch is set four times, yet one tap on OK settles them.
  for (const Case c : {Case{0}, Case{1}, Case{3}}) {
    Asset::Error::Set("first");
    ASSERT_TRUE(WaitMain());
    auto first = ErrorMessage::Window();
    for (int i = 0; i < c.extra_sets; ++i) {
      Asset::Error::Set("again");
      QvTest::RunFrames(2);
    }
    EXPECT_EQ(ErrorMessage::Window(), first) << c.extra_sets;
    EXPECT_EQ(Popup::System::QueuedCount(), 1) << c.extra_sets;
    TapOk();
    ASSERT_TRUE(AppTest::RunUntil([] { return !Asset::Error::Active(); }, 5)) << c.extra_sets;
    QvTest::RunFrames(3);
    EXPECT_FALSE(ErrorMessage::Window()) << c.extra_sets;
    EXPECT_EQ(Popup::System::QueuedCount(), 0) << c.extra_sets;
  }
}

TEST_F(ErrorMessageTest, ALaterFailureOpensAFreshWindow) {
  Asset::Error::Set("a");
  ASSERT_TRUE(WaitMain());
  // Holding the old window keeps its object alive, so the new one cannot reuse its address and the
  // pointer comparison below means something.
  auto first = ErrorMessage::Window();
  TapOk();
  ASSERT_TRUE(AppTest::RunUntil([] { return !Asset::Error::Active(); }, 5));
  Asset::Error::Set("b");
  QvTest::RunFrames(1);
  ASSERT_TRUE(ErrorMessage::Window());
  EXPECT_NE(ErrorMessage::Window(), first);
  EXPECT_FALSE(ErrorMessage::Window()->Done());
}

TEST_F(ErrorMessageTest, AWindowEmptiedOutByARestartIsShownAgain) {
  Asset::Error::Set("a");
  ASSERT_TRUE(WaitMain());
  auto first = ErrorMessage::Window();
  Popup::System::ReStart();  // the restart empties the queue; the download still waits
  QvTest::RunFrames(1);
  ASSERT_TRUE(ErrorMessage::Window());
  EXPECT_NE(ErrorMessage::Window(), first);
  EXPECT_EQ(Popup::System::QueuedCount(), 1);
  // The restart took the window away without an answer, so the latch must still be up.
  EXPECT_TRUE(Asset::Error::Active());
  ASSERT_TRUE(WaitMain());
  TapOk();
  EXPECT_TRUE(AppTest::RunUntil([] { return !Asset::Error::Active(); }, 5));
}

TEST_F(ErrorMessageTest, TornDownItShowsNothingAndIsSafeTwice) {
  ErrorMessage::OnDestroy();
  ErrorMessage::OnDestroy();
  EXPECT_FALSE(ErrorMessage::Initialized());
  // The latch can be raised without the prompt, and it stays up through these frames. The later
  // Init finds it and opens one window, so the count goes from 0 to 1.
  Asset::Error::Set("a");
  QvTest::RunFrames(5);
  EXPECT_EQ(Popup::System::QueuedCount(), 0);
  ErrorMessage::Init();
  ErrorMessage::Init();  // a second Init makes no second task
  QvTest::RunFrames(3);
  EXPECT_EQ(Popup::System::QueuedCount(), 1);
}

// A data folder that is read-only or full is no bad connection: the prompt says it is the storage, and
// its retry clears the latch as the other one does.
TEST_F(ErrorMessageTest, AStorageFailureSaysItIsTheStorage) {
  struct Case {
    Asset::Error::Kind kind;
    std::string text;
  };
  const Case cases[] = {{Asset::Error::Kind::STORAGE, ErrorMessage::STORAGE_ERROR_TEXT},
                        {Asset::Error::Kind::DOWNLOAD, UserText::WEB_NORMAL_ERROR_TEXT()}};
  for (const Case& c : cases) {
    // Both cases pass the same message, so only the kind can account for the different text.
    Asset::Error::Set("cannot write data.bin (Title.atlas)", c.kind);
    QvTest::RunFrames(1);
    auto win = Shown();
    ASSERT_TRUE(win);
    EXPECT_EQ(win->Text(), c.text);
    EXPECT_EQ(win->Button(), UserText::WEB_NORMAL_ERROR_BTN());
    ASSERT_TRUE(WaitMain());
    TapOk();
    ASSERT_TRUE(AppTest::RunUntil([] { return !Asset::Error::Active(); }, 5));
    EXPECT_EQ(Asset::Error::What(), Asset::Error::Kind::DOWNLOAD) << "the kind goes with the latch";
    QvTest::RunFrames(2);
  }
  // If the two texts were equal, the cases above could not tell the kinds apart.
  EXPECT_NE(std::string(ErrorMessage::STORAGE_ERROR_TEXT), UserText::WEB_NORMAL_ERROR_TEXT());
}

}  // namespace
