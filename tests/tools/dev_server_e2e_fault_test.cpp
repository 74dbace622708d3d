// End to end through the fault switches: the game's own client meets a server that fails the way real
// networks and servers fail. Transport failures get the retry window and the same frame again; fatal
// results the restart; an API error its two-button window; and a reply lost after the effect is
// answered by the kept reply, so the player sees the draw or the gold once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e_fixture.h"
#include "framework/core/scene_manager.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/api_version_check.h"
#include "net/wire/common_send_data.h"
#include "platform/io/http.h"

namespace {

using namespace Network;
using Kind = DevServer::Fault::Kind;

constexpr int32_t kGoldGacha = 1;
constexpr int32_t kGoldSingle = 11;  // 1000 gold: all a new account has

DevServer::Fault F(Kind kind, int count, int32_t result = 1004, std::string text = {}, int status = 500) {
  DevServer::Fault f;
  f.kind = kind;
  f.count = count;
  f.result = result;
  f.text = std::move(text);
  f.status = status;
  return f;
}

class E2eFaultFixture : public E2e::Fixture {
 protected:
  // The window at the head of the popup queue once it takes taps; `two` selects the API-error window.
  Popup::OneWindow* WaitForWindow(bool two) {
    Popup::OneWindow* win = nullptr;
    const bool shown = RunUntil([&] {
      win = dynamic_cast<Popup::OneWindow*>(Popup::System::Head().get());
      if (win == nullptr || win->GetState() != Popup::OneWindow::State::MAIN) return false;
      return (dynamic_cast<Popup::TwoWindow*>(win) != nullptr) == two;
    });
    EXPECT_TRUE(shown) << "no " << (two ? "API-error" : "one-button") << " window";
    return shown ? win : nullptr;
  }

  void SignUpAndLogin() {
    ASSERT_FALSE(SignUp("ふぉると").empty());
    ASSERT_TRUE(Login());
    ASSERT_EQ(UserData::Player()->Credit, 1000);
  }

  // What the server holds, as a fresh login sees it.
  void Relogin() {
    ResetUserData();
    ASSERT_TRUE(Login());
  }

  // A gold single draw under `fault`, its ends counted by the caller's screen.
  struct Draw {
    std::shared_ptr<ApiGachaPlay> api;
    int ends = 0;
    size_t drawn = 0;
  };
  std::unique_ptr<Draw> StartDraw(const DevServer::Fault& fault) {
    server_->SetFault(ApiGachaPlay::method, fault);
    auto draw = std::make_unique<Draw>();
    draw->api = Network::Api::Create<ApiGachaPlay>(kGoldGacha, kGoldSingle, false);
    WebUtility::Connect<ApiGachaPlay>(draw->api, [d = draw.get()](ApiGachaPlay& a) {
      ++d->ends;
      d->drawn = a.Result().charas.size();
    });
    return draw;
  }

  // The draw ended once, from `sends` requests of one frame (`iv`), carried out once and paid once.
  void ExpectDrawnOnce(const Draw& draw, const std::string& iv, int sends) {
    EXPECT_EQ(draw.ends, 1);
    EXPECT_EQ(draw.drawn, 1u);
    EXPECT_EQ(draw.api->Send().retry, sends - 1);
    EXPECT_EQ(draw.api->Send().iv, iv);
    EXPECT_EQ(server_->Calls(ApiGachaPlay::method), sends);
    EXPECT_EQ(server_->Runs(ApiGachaPlay::method), 1);
    Relogin();
    EXPECT_EQ(UserData::Player()->Credit, 0) << "the draw was paid more than once";
    EXPECT_EQ(UserData::Chara()->Count(), 1);
  }
};

struct TransportCase {
  const char* name;
  DevServer::Fault fault;
};

class E2eTransportFaultTest : public E2eFaultFixture, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(E2eTransportFaultTest, TheRetryWindowResendsTheSameFrameUntilTheDrawGoesThroughOnce) {
  SignUpAndLogin();
  const auto draw = StartDraw(GetParam().fault);
  const std::string iv = [&] {
    EXPECT_TRUE(RunUntil([&] { return server_->Calls(ApiGachaPlay::method) > 0; }));
    return draw->api->Send().iv;
  }();
  for (int attempt = 0; attempt < GetParam().fault.count; ++attempt) {
    SCOPED_TRACE(attempt);
    Popup::OneWindow* win = WaitForWindow(false);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->Text(), UserText::WEB_NORMAL_ERROR_TEXT());
    EXPECT_EQ(win->Button(), UserText::WEB_NORMAL_ERROR_BTN());
    EXPECT_EQ(draw->ends, 0);
    Tap(UiContent::kButtonOk);
  }
  ASSERT_TRUE(RunUntil([&] { return draw->ends > 0; }));
  ASSERT_TRUE(Settle());
  ExpectDrawnOnce(*draw, iv, GetParam().fault.count + 1);
}

INSTANTIATE_TEST_SUITE_P(E2e, E2eTransportFaultTest,
                         ::testing::Values(TransportCase{"Status500", F(Kind::HTTP_STATUS, 2)},
                                           TransportCase{"Status503", F(Kind::HTTP_STATUS, 1, 0, {}, 503)},
                                           TransportCase{"EmptyBody", F(Kind::EMPTY_BODY, 1)},
                                           TransportCase{"Junk", F(Kind::JUNK, 1)},
                                           TransportCase{"Undecipherable", F(Kind::UNDECIPHERABLE, 1)},
                                           TransportCase{"DroppedBefore", F(Kind::DROP_BEFORE, 2)},
                                           TransportCase{"DroppedAfterTheDraw", F(Kind::DROP_AFTER, 1)},
                                           TransportCase{"DroppedAfterTheDrawTwice", F(Kind::DROP_AFTER, 2)},
                                           TransportCase{"TransError", F(Kind::RESULT_CODE, 1, 1003)},
                                           TransportCase{"MessageError", F(Kind::RESULT_CODE, 1, 9000)},
                                           TransportCase{"UnknownCode", F(Kind::RESULT_CODE, 1, 4321)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply held back past the client's stall limit: the client gives up, the retry window resends the
// same frame, and the draw is carried out once, whichever of the two requests reaches the draw first.
// The limit is shortened for the test (a minute on the phone); the server holds the first reply for as
// long as its fault allows and lets it go only when the test says so, so nothing here waits on a clock
// (libcurl judges the stall on the speed of its last five seconds: it gives up some 6 s in).
TEST_F(E2eFaultFixture, AReplyDelayedPastTheClientsLimitIsResentAndTheDrawRunsOnce) {
  SignUpAndLogin();
  Platform::Http::SetStallSecondsForTest(1);
  struct RestoreStall {
    ~RestoreStall() { Platform::Http::SetStallSecondsForTest(60); }
  } restore;
  DevServer::Fault delay = F(Kind::DELAY, 1);
  delay.delay_ms = 60000;
  const auto draw = StartDraw(delay);
  ASSERT_TRUE(RunUntil([&] { return server_->Delayed() == 1; }));
  const std::string iv = draw->api->Send().iv;
  Popup::OneWindow* win = WaitForWindow(false);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(server_->Delayed(), 1) << "the client waited for the delayed reply instead of giving up";
  EXPECT_EQ(win->Text(), UserText::WEB_NORMAL_ERROR_TEXT());
  EXPECT_EQ(draw->ends, 0);
  Tap(UiContent::kButtonOk);
  ASSERT_TRUE(RunUntil([&] { return draw->ends > 0; }));
  ASSERT_TRUE(Settle());
  // The held-back request goes on inside the server: let it finish before looking at the account.
  server_->EndDelays();
  ASSERT_TRUE(RunUntil([&] { return server_->Delayed() == 0; }));
  ExpectDrawnOnce(*draw, iv, 2);
}

struct FatalCase {
  int32_t result;
  const std::string& (*text)();
};

class E2eFatalResultTest : public E2eFaultFixture, public ::testing::WithParamInterface<FatalCase> {};

// The restart scene itself is another screen's; here the client must ask for it, with nothing done.
TEST_P(E2eFatalResultTest, AFatalResultShowsItsTextAndAsksForTheRestart) {
  SignUpAndLogin();
  server_->SetFault(ApiGachaPlay::method, F(Kind::RESULT_CODE, 1, GetParam().result, "ignored"));
  auto api = Network::Api::Create<ApiGachaPlay>(kGoldGacha, kGoldSingle, false);
  int ends = 0;
  WebUtility::Connect<ApiGachaPlay>(api, [&](ApiGachaPlay&) { ++ends; });
  Popup::OneWindow* win = WaitForWindow(false);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Text(), GetParam().text());
  EXPECT_EQ(win->Button(), UserText::OK());
  Tap(UiContent::kButtonOk);
  // The game's restart scene runs (it drops the user data the relogin below makes again).
  ASSERT_TRUE(RunUntil([] {
    return Qv::SceneManager::SceneName() == "Restart" && Qv::SceneManager::ActiveSceneName() == "Restart";
  }));
  EXPECT_TRUE(api->Error());
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(Network::System::Active());
  EXPECT_EQ(server_->Calls(ApiGachaPlay::method), 1);
  EXPECT_EQ(server_->Runs(ApiGachaPlay::method), 0);
  Relogin();
  EXPECT_EQ(UserData::Player()->Credit, 1000);
  EXPECT_EQ(UserData::Chara()->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(E2e, E2eFatalResultTest,
                         ::testing::Values(FatalCase{1, &UserText::START_UP_MAINTENANCE},
                                           FatalCase{2, &UserText::WEB_RESTART_TEXT},
                                           FatalCase{3, &UserText::WEB_RESTART_TEXT},
                                           FatalCase{4, &UserText::WEB_RESTART_TEXT},
                                           FatalCase{1000, &UserText::WEB_RETRY_ERROR_TEXT},
                                           FatalCase{1001, &UserText::WEB_USER_ERROR_TEXT},
                                           FatalCase{1002, &UserText::WEB_USER_ERROR_TEXT}),
                         [](const auto& info) { return "Result" + std::to_string(info.param.result); });

struct ApiErrorCase {
  const char* name;
  bool give_up;
};

class E2eApiErrorFaultTest : public E2eFaultFixture, public ::testing::WithParamInterface<ApiErrorCase> {};

TEST_P(E2eApiErrorFaultTest, TheChosenTextShowsAndTheButtonsResendOrGiveUp) {
  SignUpAndLogin();
  server_->SetFault(ApiGachaPlay::method, F(Kind::RESULT_CODE, 1, 1004, "ただいま試験中です"));
  auto api = Network::Api::Create<ApiGachaPlay>(kGoldGacha, kGoldSingle, false);
  int ends = 0, errors = 0;
  WebUtility::Connect<ApiGachaPlay>(
      api, [&](ApiGachaPlay&) { ++ends; }, [&] { ++errors; });
  Popup::OneWindow* win = WaitForWindow(true);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Text(), UserText::WEB_API_ERROR_TEXT() + "ただいま試験中です");
  Tap(GetParam().give_up ? UiContent::kButtonYes : UiContent::kButtonNo);
  ASSERT_TRUE(RunUntil([&] { return ends + errors > 0; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ends, GetParam().give_up ? 0 : 1);
  EXPECT_EQ(errors, GetParam().give_up ? 1 : 0);
  EXPECT_EQ(server_->Runs(ApiGachaPlay::method), GetParam().give_up ? 0 : 1);
  Relogin();
  EXPECT_EQ(UserData::Player()->Credit, GetParam().give_up ? 1000 : 0);
  EXPECT_EQ(UserData::Chara()->Count(), GetParam().give_up ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(E2e, E2eApiErrorFaultTest,
                         ::testing::Values(ApiErrorCase{"Resend", false}, ApiErrorCase{"GiveUp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(E2eFaultFixture, ARunWhoseReplyWasLostPaysItsGoldOnce) {
  SignUpAndLogin();
  server_->SetFault(ApiStageResult::method, F(Kind::DROP_AFTER, 1));
  auto api = Network::Api::Create<ApiStageResult>(0, 1, uint64_t{4200}, 250, 95, true, false);
  int ends = 0;
  WebUtility::Connect<ApiStageResult>(api, [&](ApiStageResult&) { ++ends; });
  Popup::OneWindow* win = WaitForWindow(false);
  ASSERT_NE(win, nullptr);
  Tap(UiContent::kButtonOk);
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(api->Send().retry, 1);
  EXPECT_EQ(server_->Runs(ApiStageResult::method), 1);
  Relogin();
  EXPECT_EQ(UserData::Player()->Credit, 1250);
  EXPECT_EQ(UserData::Player()->PlayTime, 95);
}

TEST_F(E2eFaultFixture, AnEndlessRetryRequestResendsWithRetryZeroAndGetsTheKeptReply) {
  server_->SetFault(ApiCheckVersion::method, F(Kind::DROP_AFTER, 2));
  auto api = Network::Api::Create<ApiCheckVersion>(false);
  int ends = 0;
  std::string resver;
  WebUtility::Connect<ApiCheckVersion>(api, [&](ApiCheckVersion& a) {
    ++ends;
    resver = a.Result().resver.value_or("");
  });
  for (int i = 0; i < 2; ++i) {
    Popup::OneWindow* win = WaitForWindow(false);
    ASSERT_NE(win, nullptr);
    Tap(UiContent::kButtonOk);
  }
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }));
  EXPECT_EQ(resver, E2e::kResourceVersion);
  EXPECT_EQ(api->Send().retry, 0);
  EXPECT_EQ(server_->Calls(ApiCheckVersion::method), 3);
  EXPECT_EQ(server_->Runs(ApiCheckVersion::method), 1);
}

}  // namespace
