// End to end: a draw the development server refuses (not enough gold) opens the game's API-error window
// over the real popups; the player resends or gives up by tapping its buttons.

#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture.h"
#include "framework/draw/fade.h"
#include "framework/core/scene_manager.h"
#include "net/endpoints/api_gacha.h"
#include "net/client/result_code.h"
#include "net/wire/common_send_data.h"

namespace {

using namespace Network;

// The gold gacha's eleven-draw button: 10000 gold, more than a new account has.
constexpr int32_t kGoldGacha = 1;
constexpr int32_t kGoldElevenButton = 12;
constexpr const char* kRefusal = "ゴールドが足りません";

struct GiveUpCase {
  const char* name;
  int resends;        // taps on the left button before giving up
  bool with_handler;  // the caller gave an error handler; without one the game restarts
};

class E2eApiErrorTest : public E2e::Fixture, public ::testing::WithParamInterface<GiveUpCase> {
 protected:
  // Waits for the API-error window of the current request and returns it once it takes taps.
  Popup::TwoWindow* WaitForWindow() {
    Popup::TwoWindow* win = nullptr;
    const bool shown = RunUntil([&win] {
      win = dynamic_cast<Popup::TwoWindow*>(Popup::System::Head().get());
      return win != nullptr && win->GetState() == Popup::OneWindow::State::MAIN;
    });
    EXPECT_TRUE(shown) << "no API-error window";
    return shown ? win : nullptr;
  }
};

TEST_P(E2eApiErrorTest, RefusedDrawShowsTheWindowAndGivingUpEndsAsAsked) {
  const GiveUpCase& c = GetParam();
  ASSERT_FALSE(SignUp("びんぼう").empty());
  ASSERT_TRUE(Login());
  ASSERT_LT(UserData::Player()->Credit, 10000);

  auto api = Network::Api::Create<ApiGachaPlay>(kGoldGacha, kGoldElevenButton, false);
  int ends = 0, errors = 0;
  std::function<void()> on_error;
  if (c.with_handler) on_error = [&errors] { ++errors; };
  WebUtility::Connect<ApiGachaPlay>(
      api, [&ends](ApiGachaPlay&) { ++ends; }, on_error);

  for (int attempt = 0; attempt <= c.resends; ++attempt) {
    SCOPED_TRACE(attempt);
    Popup::TwoWindow* win = WaitForWindow();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->Text(), UserText::WEB_API_ERROR_TEXT() + kRefusal);
    EXPECT_EQ(win->Button(), UserText::WEB_API_ERROR_BTN1());
    EXPECT_EQ(win->Button2(), UserText::WEB_API_ERROR_BTN2());
    EXPECT_EQ(api->GetState(), Api::State::ERROR_API);
    EXPECT_EQ(server_->Calls(ApiGachaPlay::method), attempt + 1);
    // Nothing moves while the window waits for the player.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(server_->Calls(ApiGachaPlay::method), attempt + 1);
    EXPECT_FALSE(api->Done());
    if (attempt < c.resends) {
      Tap(UiContent::kButtonNo);  // resend: the same request goes out again, its retry count raised
      ASSERT_TRUE(RunUntil([&] { return server_->Calls(ApiGachaPlay::method) == attempt + 2; }));
      EXPECT_EQ(api->Send().retry, attempt + 1);
    } else {
      Tap(UiContent::kButtonYes);  // give up
    }
  }

  if (c.with_handler) {
    ASSERT_TRUE(RunUntil([&] { return errors > 0; }));
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(api->Error());
    EXPECT_FALSE(api->Done());
    ASSERT_TRUE(Settle());
    EXPECT_NE(Qv::SceneManager::SceneName(), "Restart");
    // The session goes on, and the server kept nothing of the refused draw.
    ResetUserData();
    ASSERT_TRUE(Login());
    EXPECT_EQ(UserData::Player()->Credit, 1000);
    EXPECT_EQ(UserData::Chara()->Count(), 0);
  } else {
    ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::SceneName() == "Restart"; }));
    EXPECT_TRUE(api->Error());
    EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 1.0f);
    EXPECT_FALSE(Network::System::Active());
    EXPECT_EQ(WebUtility::PendingCount(), 0u);
  }
  EXPECT_EQ(ends, 0) << "a refused request never reports success";
  EXPECT_EQ(server_->Calls(ApiGachaPlay::method), c.resends + 1);
}

INSTANTIATE_TEST_SUITE_P(E2e, E2eApiErrorTest,
                         ::testing::Values(GiveUpCase{"GiveUpAtOnce", 0, true},
                                           GiveUpCase{"ResendTwiceThenGiveUp", 2, true},
                                           GiveUpCase{"GiveUpWithoutHandlerRestarts", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
