// The account flow of the title screen against the development server: new game, refused and
// withdrawn names, a saved account, and the transfer from another phone with its three outcomes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/title/login.h"
#include "app/title/login_panels.h"
#include "data/settings/config.h"
#include "data/master/master_data.h"
#include "data/ui/popup_wrapper.h"
#include "app/title_test_support.h"
#include "e2e_fixture.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/core/task.h"
#include "net/endpoints/api_account.h"
#include "net/client/network_system.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"
#include "platform/io/preferences.h"
#include "tools/content/app_title_content.h"

namespace {

// The tests compare popup texts as exact strings, so these entries have to match the literals in
// the tests to the character. {0} takes the name: entry 19 with ルナ gives 「ルナ」でよろしいですか？. Every "en"
// is just "x", so picking the wrong language makes the waits for Japanese text time out.
constexpr const char* kTexts = R"({
  "Constants": [{"id": 2, "value": 8}],
  "TextSystem": [
    {"id": 13, "ja": "未入力の項目があります", "en": "x"},
    {"id": 14, "ja": "入力内容に誤りがあります", "en": "x"},
    {"id": 19, "ja": "「{0}」でよろしいですか？", "en": "x"},
    {"id": 20, "ja": "{0}のデータを引き継ぎますか？", "en": "x"},
    {"id": 21, "ja": "ユーザーが見つかりません", "en": "x"},
    {"id": 29, "ja": "戻る", "en": "x"},
    {"id": 30, "ja": "確認", "en": "x"}
  ]})";

using TitleTest::GiveContent;
using TitleTest::HeadPopupText;

class AppTitleLoginTest : public E2e::Fixture {
 protected:
  void SetUp() override {
    E2e::Fixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this check the
    // set-up would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MasterData::InitForTest(kTexts, Platform::SystemLanguage::JAPANESE));
    PopupWrapper::Init();
  }
  void TearDown() override {
    // The task goes first because its lambda holds a raw pointer to the login and would otherwise
    // still be able to update it while the popups and the base fixture are taken down.
    task_.reset();
    PopupWrapper::OnDestroy();
    E2e::Fixture::TearDown();
  }

  // The flow as the title runs it, with the panels' files given directly (the packs of this program do
  // not carry the title's items).
  ::Login* StartFlow() {
    ::Login* login = ::Login::Create();
    // The panels get their items before the task is created and before Open(), so the flow never
    // runs on a panel that has nothing to tap.
    GiveContent(login->UISelectCreateMenuInst(), AppTitleContent::UserSettingAe());
    GiveContent(login->UIUserCreateInst(), AppTitleContent::SignUpAe());
    GiveContent(login->UIInheritInst(), AppTitleContent::TakeOverAe());
    // The task drives UpdateMain() as frames run. It stays alive only as long as task_ holds it,
    // so a login whose task is dropped stops advancing.
    task_ = std::make_unique<Qv::Task>([login] { login->UpdateMain(); }, Qv::USER_SCENE_MAIN);
    login->Open();
    return login;
  }
  // The waits pair this with the flow's own state: the state tells which step the flow is on, this
  // tells that the step's panel has reached Main and can be used.
  static bool InMain(UIBaseInOut* p) { return p->GetState() == UIBaseInOut::BaseState::Main; }
  void Answer(const std::string& text, const UiContent::Box& button) {
    // The tap goes to a fixed place on the screen, whatever is shown there, so the exact text is
    // awaited first. If it never comes, the assertion leaves only this helper: nothing is tapped
    // and the calling test carries on to its next step with a failure recorded.
    ASSERT_TRUE(RunUntil([&] { return HeadPopupText() == text; })) << "no popup \"" << text << "\"";
    Tap(button);
  }
  // A new game up to the name confirmation.
  void TypeName(::Login* login, const std::string& name) {
    // Works only from the select menu, so it can serve once per flow; a flow that has returned to
    // the name panel must set the name there itself.
    ASSERT_TRUE(RunUntil([&] { return InMain(login->UISelectCreateMenuInst()); }));
    Tap(AppTitleContent::kSelectSignUp);
    ASSERT_TRUE(RunUntil(
        [&] { return login->GetState() == ::Login::State::SignUp && InMain(login->UIUserCreateInst()); }));
    login->UIUserCreateInst()->SetUsernameStr(name);
    Tap(AppTitleContent::kPanelYes);
  }
  // A transfer up to the check's reply.
  void TypeTransfer(::Login* login, const std::string& id, const std::string& pass) {
    ASSERT_TRUE(RunUntil([&] { return InMain(login->UISelectCreateMenuInst()); }));
    Tap(AppTitleContent::kSelectTakeOver);
    ASSERT_TRUE(RunUntil(
        [&] { return login->GetState() == ::Login::State::Inherit && InMain(login->UIInheritInst()); }));
    login->UIInheritInst()->SetInheritIdStr(id);
    login->UIInheritInst()->SetInheritPassStr(pass);
    Tap(AppTitleContent::kPanelYes);
  }
  // An account on the server with a transfer password; the device then forgets it.
  std::string AccountWithPassword(const std::string& name, const std::string& pass) {
    // The order matters: the account has to exist and be logged in before its password can be set,
    // and the transfer id is read from that reply. Only then are the preferences, the network user
    // id and the user data cleared, which leaves the account on the server alone. A reply without
    // an id gives an empty string.
    SignUp(name);
    EXPECT_TRUE(Login());
    std::string qv_id;
    Send<Network::ApiQvUserChangePass>(
        [&qv_id](Network::ApiQvUserChangePass& a) { qv_id = a.Result().qv_id.value_or(""); }, pass, false);
    Platform::Preferences::DeleteAll();
    Platform::Preferences::Save();
    Network::System::SetUserId("");
    ResetUserData();
    return qv_id;
  }

  std::unique_ptr<Qv::Task> task_;
};

TEST_F(AppTitleLoginTest, NewGameStoresTheAccountAndLogsIn) {
  ::Login* login = StartFlow();
  TypeName(login, "ルナ");
  Answer("「ルナ」でよろしいですか？", UiContent::kButtonYes);
  ASSERT_TRUE(RunUntil([&] { return login->Done; }));
  // The stored hash is the key to the account, so it has to be the same one the network layer now
  // uses.
  const std::string hash = Platform::Preferences::GetString(Config::USER_ID_KEY);
  EXPECT_EQ(hash.size(), 32u);
  EXPECT_EQ(Network::System::UserId(), hash);
  EXPECT_EQ(UserData::Player()->UserName, "ルナ");
  EXPECT_FALSE(UserData::Player()->QvID.empty());
  EXPECT_EQ(Platform::Preferences::GetString(Config::QV_ID_KEY), UserData::Player()->QvID);
  // Written out at once: a fresh read of the file finds both.
  Platform::Preferences::ReloadForTest();
  EXPECT_EQ(Platform::Preferences::GetString(Config::USER_ID_KEY), hash);
  EXPECT_EQ(login->GetState(), ::Login::State::None);
}

TEST_F(AppTitleLoginTest, WithdrawnOrRefusedNameReturnsToAnEmptyNameField) {
  struct Case {
    const char* name;
    bool refused_by_server;
  };
  // The first name, 7 characters, is withdrawn by answering No. The second, 13 characters, is
  // confirmed with Yes and only then refused, so it takes two popups.
  const Case cases[] = {{"はじめのなまえ", false}, {"とてもながいなまえですよね", true}};
  ::Login* login = StartFlow();
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases run on one login. The second starts where the first ended, on the reopened name
    // panel, and TypeName would wait in vain for the select menu.
    if (first) {
      TypeName(login, c.name);
      first = false;
    } else {
      ASSERT_TRUE(RunUntil(
          [&] { return login->GetState() == ::Login::State::SignUp && InMain(login->UIUserCreateInst()); }));
      login->UIUserCreateInst()->SetUsernameStr(c.name);
      Tap(AppTitleContent::kPanelYes);
    }
    const std::string confirm = std::string("「") + c.name + "」でよろしいですか？";
    if (c.refused_by_server) {
      Answer(confirm, UiContent::kButtonYes);
      Answer("入力内容に誤りがあります", UiContent::kButtonOk);
    } else {
      Answer(confirm, UiContent::kButtonNo);
    }
    ASSERT_TRUE(RunUntil(
        [&] { return login->GetState() == ::Login::State::SignUp && InMain(login->UIUserCreateInst()); }));
    EXPECT_EQ(login->UIUserCreateInst()->UsernameStr(), "");
    EXPECT_FALSE(
        Platform::Preferences::HasKey(Config::USER_ID_KEY));  // nothing stored before an account exists
  }
}

TEST_F(AppTitleLoginTest, SavedAccountSkipsEveryPanel) {
  const std::string hash = SignUp("Saved");
  ASSERT_FALSE(hash.empty());
  // Only the user data in memory is cleared; the stored hash stays. The name checked at the end
  // therefore has to come from the login.
  ResetUserData();
  ::Login* login = ::Login::Create();
  // StartFlow is not used here because it asks for all three panels, while this test expects that
  // none of them exists.
  task_ = std::make_unique<Qv::Task>([login] { login->UpdateMain(); }, Qv::USER_SCENE_MAIN);
  login->Open();
  ASSERT_TRUE(RunUntil([&] { return login->Done; }));
  EXPECT_EQ(UserData::Player()->UserName, "Saved");
  EXPECT_EQ(Network::System::UserId(), hash);
  for (const char* panel : {"UISelectCreateMenu", "UIUserCreate", "UIInherit"})
    EXPECT_EQ(Platform::ObjectWorld::FindByPath(panel), nullptr) << panel;
}

TEST_F(AppTitleLoginTest, TransferBindsTheOldAccount) {
  const std::string qv_id = AccountWithPassword("Alice", "pass1234");
  // An empty id would turn this into a different test, so it stops here.
  ASSERT_FALSE(qv_id.empty());
  ::Login* login = StartFlow();
  TypeTransfer(login, qv_id, "pass1234");
  // The device has forgotten the account, so the name in this question shows that the server found
  // it by id and password.
  Answer("Aliceのデータを引き継ぎますか？", UiContent::kButtonYes);
  ASSERT_TRUE(RunUntil([&] { return login->Done; }));
  EXPECT_FALSE(Platform::Preferences::GetString(Config::USER_ID_KEY).empty());
  EXPECT_EQ(UserData::Player()->UserName, "Alice");
  // The transfer itself stores only the hash; the login that follows brings the transfer id.
  EXPECT_EQ(Platform::Preferences::GetString(Config::QV_ID_KEY), qv_id);
}

TEST_F(AppTitleLoginTest, TransferWithAWrongPasswordIsRefused) {
  const std::string qv_id = AccountWithPassword("Bob", "rightpass");
  ::Login* login = StartFlow();
  TypeTransfer(login, qv_id, "wrongpass");
  Answer("ユーザーが見つかりません", UiContent::kButtonOk);
  ASSERT_TRUE(RunUntil(
      [&] { return login->GetState() == ::Login::State::Inherit && InMain(login->UIInheritInst()); }));
  // The helper wiped the preferences, so a key found here could only have been written by the
  // refused transfer.
  EXPECT_FALSE(Platform::Preferences::HasKey(Config::USER_ID_KEY));
  EXPECT_EQ(login->UIInheritInst()->InheritPassStr(), "");  // reopened with empty fields
}

TEST_F(AppTitleLoginTest, UnknownTransferIdOffersANewAccountBoundToIt) {
  ::Login* login = StartFlow();
  TypeTransfer(login, "123456789", "mypass");
  // An id the server does not know is not refused like a wrong password: the flow goes on to ask
  // for a name, on the same panel as a new game but in a state of its own.
  ASSERT_TRUE(RunUntil([&] {
    return login->GetState() == ::Login::State::InheritNewUserName && InMain(login->UIUserCreateInst());
  }));
  login->UIUserCreateInst()->SetUsernameStr("Carol");
  Tap(AppTitleContent::kPanelYes);
  Answer("「Carol」でよろしいですか？", UiContent::kButtonYes);
  ASSERT_TRUE(RunUntil([&] { return login->Done; }));
  // The account takes the id that was typed, both in the preferences and in the player data.
  EXPECT_EQ(Platform::Preferences::GetString(Config::QV_ID_KEY), "123456789");
  EXPECT_EQ(UserData::Player()->QvID, "123456789");
  // The typed password was sent with the sign-up: a transfer check with it now finds the account.
  std::string name;
  Send<Network::ApiUserTransferCheck>(
      [&name](Network::ApiUserTransferCheck& a) {
        // The name is filled only on SUCCESS, so the one comparison below fails for a refused
        // check as well as for a wrong or missing name.
        if (a.Result().state == Network::ApiUserTransferCheck::QvLoginState::SUCCESS)
          name = a.Result().name.value_or("");
      },
      "123456789", "mypass", false);
  EXPECT_EQ(name, "Carol");
}

}  // namespace
