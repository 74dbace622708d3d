// The game's error UI: the system windows with the built-in texts, and server text shown as plain text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "api_test_server.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/settings/user_text.h"
#include "net/client/result_code.h"
#include "net/endpoints/api_tutorial.h"
#include "net/client/server_text.h"
#include "framework/draw/fade.h"
#include "framework/draw/graphic.h"
#include "framework/core/scene_manager.h"
#include "framework/core/sys.h"
#include "framework/input/touch.h"
#include "platform/io/files.h"
#include "platform/input/input.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"
#include "support/wait.h"

namespace {

using Network::ErrorUi;
using Network::ServerText;

// Input and output are std::string, so a case can give its length explicitly and hold control
// bytes. The name becomes part of the test's name and may contain only letters, digits and
// underscores.
struct PlainCase {
  const char* name;
  std::string in;
  std::string out;
};

class ServerTextTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(ServerTextTest, ShowsOnlyPlainText) {
  EXPECT_EQ(ServerText::Plain(GetParam().in), GetParam().out);
}

// "#" would start a colour escape, so it is replaced by the full-width sign U+FF03 (EF BC 83).
// Control characters, tab and DEL are dropped while the line feed stays. A broken UTF-8 sequence
// goes without taking the next character along: the "y" after E3 81 survives. The expected
// literals are split because "\x83ff0000b" would be read as one long hex escape.
INSTANTIATE_TEST_SUITE_P(Cases, ServerTextTest,
                         ::testing::Values(PlainCase{"plain", "残高が足りません", "残高が足りません"},
                                           PlainCase{"colourEscape", "a#ff0000b#r",
                                                     "a\xEF\xBC\x83"
                                                     "ff0000b\xEF\xBC\x83r"},
                                           PlainCase{"controls", std::string("a\x01\tb\nc\x7F", 7), "ab\nc"},
                                           PlainCase{"brokenUtf8", "x\xE3\x81y\xFFz", "xyz"},
                                           PlainCase{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The input is 3000 bytes of three-byte characters. A size divisible by 3 shows that no character
// was split, and a size above kMaxBytes - 3 shows that no more was cut than the last character
// that did not fit.
TEST(ServerTextLimitTest, LongTextIsCutOnACharacterBoundary) {
  std::string in;
  for (int i = 0; i < 1000; ++i) in += "あ";  // 3 bytes each
  const std::string out = ServerText::Plain(in);
  EXPECT_LE(out.size(), ServerText::kMaxBytes);
  EXPECT_EQ(out.size() % 3, 0u);
  EXPECT_GT(out.size(), ServerText::kMaxBytes - 3);
}

// Runs the game's own error UI against a small package folder that holds nothing but the user
// texts; no server or host is started by the fixture.
class GameErrorUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    dir_ = Platform::Files::DataFolder() + "/net_error_ui_pkg";
    fs::create_directories(dir_ + "/PkgBytes");
    fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes",
                  dir_ + "/PkgBytes/UserText.bytes", fs::copy_options::overwrite_existing);
    // The asset folder comes from the environment, and the reset makes the file layer look it up
    // again. Both have to come before UserText::Init, which reads the copied file.
    setenv("QV_ASSETS_DIR", dir_.c_str(), 1);
    Platform::Files::ResetPathsForTest();
    ASSERT_TRUE(UserText::Init());
    Popup::System::Init();
    ui_ = ErrorUi::MakeGame();
  }
  void TearDown() override {
    Popup::System::OnDestroy();
    UserText::OnDestroy();
    // The variable goes before the second reset, otherwise the paths would be resolved to this
    // test's folder again.
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
  }
  std::string dir_;
  std::unique_ptr<ErrorUi> ui_;
};

// Pairs one error text with the built-in body and button texts its window has to show.
struct TextCase {
  ErrorUi::Text text;
  Id::USER_TEXT body;
  Id::USER_TEXT button;
};

TEST_F(GameErrorUiTest, OneButtonWindowsCarryTheirBuiltInTexts) {
  const TextCase cases[] = {
      {ErrorUi::Text::NORMAL_ERROR, Id::USER_TEXT::WEB_NORMAL_ERROR_TEXT,
       Id::USER_TEXT::WEB_NORMAL_ERROR_BTN},
      {ErrorUi::Text::MAINTENANCE, Id::USER_TEXT::START_UP_MAINTENANCE, Id::USER_TEXT::OK},
      {ErrorUi::Text::RESTART, Id::USER_TEXT::WEB_RESTART_TEXT, Id::USER_TEXT::OK},
      {ErrorUi::Text::RETRY_ERROR, Id::USER_TEXT::WEB_RETRY_ERROR_TEXT, Id::USER_TEXT::OK},
      {ErrorUi::Text::USER_ERROR, Id::USER_TEXT::WEB_USER_ERROR_TEXT, Id::USER_TEXT::OK},
  };
  for (const TextCase& c : cases) {
    // Clears the window of the previous round, so that Head() is the one opened next.
    Popup::System::ReStart();
    auto handle = ui_->OpenErrorWindow(c.text);
    auto* win = dynamic_cast<Popup::ErrorWindow*>(Popup::System::Head().get());
    ASSERT_NE(win, nullptr);
    // Without this, a missing text would compare equal to an equally empty window text and pass.
    EXPECT_FALSE(UserText::Get(c.body).empty());
    EXPECT_EQ(win->Text(), UserText::Get(c.body));
    EXPECT_EQ(win->Button(), UserText::Get(c.button));
    EXPECT_FALSE(handle->Done());
    // Stands in for the tap. The handle follows the window's own state, so it reports done only
    // from here on.
    win->SetDone(true);
    EXPECT_TRUE(handle->Done());
  }
}

// The server's text is appended to the built-in one after passing through the plain-text filter,
// so its "#" arrives as the full-width sign and cannot colour the window. Until a button is
// pressed both Done() and Result() are false; a caller has to look at Done() first, since false is
// also a real answer.
TEST_F(GameErrorUiTest, ApiErrorWindowAppendsTheServerTextAsPlainText) {
  auto handle = ui_->OpenApiErrorWindow("#ff0000赤");
  // The kind that can be answered behind a touch wait.
  auto* win = dynamic_cast<Popup::ErrorTwoWindow*>(Popup::System::Head().get());
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Text(), UserText::WEB_API_ERROR_TEXT() +
                             "\xEF\xBC\x83"
                             "ff0000赤");
  EXPECT_EQ(win->Button(), UserText::WEB_API_ERROR_BTN1());
  EXPECT_EQ(win->Button2(), UserText::WEB_API_ERROR_BTN2());
  EXPECT_FALSE(handle->Done());
  EXPECT_FALSE(handle->Result());
}

// Passing nullptr as error UI makes the client use the game's windows instead of a scripted one.
// Address and UI are set before Init, and the request then runs against the loopback server until
// its API error opens a window.
TEST_F(GameErrorUiTest, ARequestWithoutAScriptedUiOpensTheRealWindow) {
  using namespace NetTest;
  Platform::Preferences::SetPathForTest(Platform::Files::DataFolder() + "/net_prefs_error_ui.json");
  Server::Get().Reset();
  Server::Get().SetScript([](const Posted&) {
    Reply r;
    r.result = static_cast<int32_t>(Network::ResultCode::ERROR_API);
    r.error = "x";
    return r;
  });
  Network::ServerAddress::SetApiUrlForTest(Server::Get().Base());
  Network::System::SetErrorUi(nullptr);
  Network::System::Init();
  auto api = Network::Api::Create<Network::ApiTutorialList>(false);
  // RunUntil gives a positive count once the condition has come true, which is why the tests
  // compare it with 0.
  ASSERT_GT(RunUntil([] { return Popup::System::QueuedCount() > 0; }), 0);
  // The kind that can be answered behind a touch wait.
  auto* win = dynamic_cast<Popup::ErrorTwoWindow*>(Popup::System::Head().get());
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Text(), UserText::WEB_API_ERROR_TEXT() + "x");
  EXPECT_EQ(api->GetState(), Network::Api::State::ERROR_API);
  // The client is stopped first, while the server and the address it may still be using exist; the
  // HTTP layer is shut down last.
  Network::System::OnDestroy();
  Network::ServerAddress::SetApiUrlForTest(std::nullopt);
  Server::Get().Reset();
  Platform::Http::Shutdown();
}

}  // namespace

namespace {

// The whole fatal path on a headless host with the game's own windows, fade and scene manager.
class GameRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    dir_ = QvTest::OutPath("net_restart_pkg");
    // Leftovers of an earlier run would mix with the package written here, so the folder is
    // emptied first.
    fs::remove_all(dir_);
    std::string error;
    ASSERT_TRUE(UiContent::WritePackage(dir_, &error)) << error;
    ASSERT_TRUE(LoaderContent::WritePackage(dir_));
    fs::create_directories(dir_ + "/PkgBytes");
    fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes",
                  dir_ + "/PkgBytes/UserText.bytes", fs::copy_options::overwrite_existing);
    // Comes after the files are written and before the first service that reads them; the layer,
    // texts and popups below are all created with the new paths in force.
    setenv("QV_ASSETS_DIR", dir_.c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Qv::Sys::Create();
    Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
    ASSERT_TRUE(UserText::Init());
    Popup::System::Init();
    // The client asks for the restart scene by name; the game registers it in a layer above this one,
    // and the scene manager refuses names nobody registered.
    Platform::Scenes::Register("Restart", [] { Platform::SceneObject::Create("Restart"); });
    Platform::Preferences::SetPathForTest(Platform::Files::DataFolder() + "/net_prefs_restart.json");
    NetTest::Server::Get().Reset();
    Network::ServerAddress::SetApiUrlForTest(NetTest::Server::Get().Base());
    Network::System::SetErrorUi(nullptr);
    Network::System::Init();
  }
  // The network client goes before the popup system, since a reply handled in between could still
  // open a window. The paths are reset only after the variable is gone.
  void TearDown() override {
    Network::System::OnDestroy();
    Network::ServerAddress::SetApiUrlForTest(std::nullopt);
    NetTest::Server::Get().Reset();
    Popup::System::OnDestroy();
    UserText::OnDestroy();
    Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
    Platform::Http::Shutdown();
  }
  // Runs at least one frame before the first check and at most max frames in total. The pause of a
  // millisecond gives the socket and pool threads time to make progress between frames.
  static bool Frames(const std::function<bool()>& pred, int max) {
    for (int i = 0; i < max; ++i) {
      QvTest::RunFrames(1);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  std::string dir_;
};

TEST_F(GameRestartTest, FatalResultShowsTheWindowFadesAndLoadsRestart) {
  NetTest::Server::Get().SetScript([](const NetTest::Posted&) {
    NetTest::Reply r;
    r.result = static_cast<int32_t>(Network::ResultCode::RESTART);
    return r;
  });
  auto api = Network::Api::Create<Network::ApiTutorialList>(false);
  // The reply comes from a socket, and the window's animation is parsed on the pool: wall-clock bounds.
  ASSERT_GE(QvTest::StepUntil([] { return Popup::System::QueuedCount() > 0; }, [] { QvTest::RunFrames(1); }),
            0);
  auto* win = dynamic_cast<Popup::ErrorWindow*>(Popup::System::Head().get());
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Text(), UserText::WEB_RESTART_TEXT());
  EXPECT_EQ(win->Button(), UserText::OK());
  // Twenty frames without input: the window alone must start neither the fade nor the scene
  // change.
  QvTest::RunFrames(20);
  EXPECT_NE(Qv::SceneManager::SceneName(), "Restart");  // nothing happens before the tap
  EXPECT_FALSE(Qv::Fade::Check());

  // The player taps OK.
  ASSERT_GE(QvTest::StepUntil([win] { return win->GetState() == Popup::OneWindow::State::MAIN; },
                              [] { QvTest::RunFrames(1); }),
            0);
  // The button's centre is relative to the middle of a 1920x1080 screen, while input counts from a
  // corner; adding half the size converts it, so (0, 0) becomes (960, 540).
  const float x = UiContent::kButtonOk.CenterX() + 960.0f, y = UiContent::kButtonOk.CenterY() + 540.0f;
  Platform::Input::InjectDown(1, x, y);
  QvTest::RunFrames(1);
  // No frame is run here: the first one inside Frames picks up the release.
  Platform::Input::InjectUp(1, x, y);
  ASSERT_TRUE(Frames([] { return Qv::Fade::Check(); }, 5));
  EXPECT_TRUE(api->Error());
  EXPECT_NE(Qv::SceneManager::SceneName(), "Restart");  // still fading
  ASSERT_TRUE(Frames([] { return Qv::SceneManager::SceneName() == "Restart"; }, 120));
  // The fade has finished but its opacity stays at 1, so the new scene starts with the screen
  // still covered and has to uncover it itself.
  EXPECT_FALSE(Qv::Fade::Check());
  EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 1.0f);
  EXPECT_FALSE(Network::System::Active());
}

}  // namespace
