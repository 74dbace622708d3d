// The development server's endpoints behave as the game expects of its server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net/endpoints/api_account.h"
#include "net/endpoints/api_project_url.h"
#include "net/endpoints/api_tutorial.h"
#include "net/endpoints/api_version_check.h"
#include "tools/dev_client.h"
#include "tools/dev_server/handlers.h"
#include "tools/dev_server/user_state.h"

namespace {

using namespace Network;

// Gives each test its own running server with all handlers registered. Tests reach it through
// DevTest::CallApi, passing the hash from SignUp as the caller's identity.
class DevHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Wire::RegisterDefaultResolver();
    DevServer::Options options;
    // Port 0 lets the system pick a free port, so test processes running side by side don't
    // collide. The real address has to be asked of the server after Start.
    options.port = 0;
    // Both versions differ from each other and from the "1" used as fallback, so a swapped or
    // defaulted value shows up in the version check.
    options.resource_version = "7";
    options.master_version = "3";
    server_ = std::make_unique<DevServer::Server>(options);
    DevServer::RegisterAll(*server_);
    // A fatal failure here skips the test body, but gtest still runs TearDown, which relies on
    // server_ being set already.
    ASSERT_TRUE(server_->Start()) << server_->Error();
  }
  void TearDown() override {
    // The client side is shut down before the server it talks to.
    Platform::Http::Shutdown();
    server_->Stop();
  }

  // Creates an account and returns its hash, or "" when sign-up didn't succeed. The checks are
  // EXPECTs because gtest's ASSERT can't be used in a function that returns a value, so callers
  // that need the account must test for the empty string themselves.
  std::string SignUp(const std::string& name, std::optional<std::string> qv_id = std::nullopt,
                     std::optional<std::string> pass = std::nullopt) {
    ApiCreate::SendData send;
    send.name = name;
    send.language = 22;
    send.qv_id = qv_id;
    send.pass = pass;
    auto a = DevTest::CallApi<ApiCreate>(*server_, send);
    EXPECT_EQ(a.result, 0);
    // A refused name or a taken id still brings a record, only with another state, so having a
    // record is not enough.
    if (!a.record || a.record->state != ApiCreate::State::SUCCESS) return "";
    return a.record->hash.value_or("");
  }

  std::unique_ptr<DevServer::Server> server_;
};

TEST_F(DevHandlersTest, StartUpAnswersTheConfiguredVersions) {
  ApiGetProjectUrl::SendData lookup;
  lookup.project = "kelmo2";
  lookup.version = "1.0";
  // This lookup uses the PROJECT_MANAGER key type, unlike the other calls here, which keep the
  // default. The hash is empty because no account exists yet.
  auto l = DevTest::CallApi<ApiGetProjectUrl>(*server_, lookup, "", AESManager::AESType::PROJECT_MANAGER);
  ASSERT_TRUE(l.record);
  EXPECT_EQ(l.record->result, 0);
  // The reply must carry the port chosen at start, not the configured 0.
  EXPECT_EQ(l.record->api_url.value_or(""), server_->BaseUrl());

  ApiCheckVersion::SendData check;
  check.os = "Android";
  check.hash = "";
  auto v = DevTest::CallApi<ApiCheckVersion>(*server_, check);
  ASSERT_TRUE(v.record);
  EXPECT_EQ(v.record->check, 0);
  EXPECT_EQ(v.record->resver.value_or(""), "7");
  // The fixture sets no package version, so this value comes from outside its options.
  EXPECT_EQ(v.record->pkgver.value_or(""), "1.0");
  EXPECT_EQ(v.record->master_version.value_or(""), "3");
}

// Without a configured resource version the server announces the one its content names, so a rebuilt
// content with other packs is announced under another version; a missing or unusable name gives "1".
TEST(DevServerContentVersion, AnnouncesTheVersionTheContentNames) {
  Wire::RegisterDefaultResolver();
  // The process id keeps two runs on the same machine from deleting each other's folder.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qv_content_version_" + std::to_string(::getpid()));
  struct Case {
    const char* file;  // resource/version, or null for none
    // Empty means not configured, which lets the content's own version through.
    const char* configured;
    const char* announced;
  };
  // The trailing newline is dropped from the announced version, and dot, underscore and hyphen are
  // accepted. A name with a slash falls back to "1", as do an empty and an absent file. In the
  // last row the configured "9" wins over a usable file.
  const Case cases[] = {
      {"0123abcdef45\n", "", "0123abcdef45"},
      {"2.5_b-1", "", "2.5_b-1"},
      {nullptr, "", "1"},
      {"", "", "1"},
      {"../up\n", "", "1"},
      {"a/b", "", "1"},
      {"0123abcdef45\n", "9", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file != nullptr ? c.file : "(none)");
    // Start from nothing, or the row without a file would read the version left by the row before
    // it.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "resource");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server is built.
    if (c.file != nullptr) std::ofstream(root / "resource" / "version", std::ios::binary) << c.file;
    DevServer::Options options;
    options.port = 0;
    options.content_root = root.string();
    options.resource_version = c.configured;
    DevServer::Server server(options);
    DevServer::RegisterAll(server);
    ASSERT_TRUE(server.Start()) << server.Error();
    ApiCheckVersion::SendData check;
    check.os = "Android";
    check.hash = "";
    auto v = DevTest::CallApi<ApiCheckVersion>(server, check);
    ASSERT_TRUE(v.record);
    EXPECT_EQ(v.record->resver.value_or(""), c.announced);
    // Each row starts its own server, so the shutdown that TearDown does for the fixture is
    // repeated here, in the same order.
    Platform::Http::Shutdown();
    server.Stop();
  }
  std::filesystem::remove_all(root);
}

TEST_F(DevHandlersTest, SignUpThenLoginShowsTheNewProfile) {
  const std::string hash = SignUp("りく");
  ASSERT_FALSE(hash.empty());
  auto login = DevTest::CallApi<ApiLogin>(*server_, {}, hash);
  ASSERT_TRUE(login.record);
  EXPECT_EQ(login.record->name.value_or(""), "りく");
  // No transfer id was sent at sign-up, yet the account has one of nine characters. It has no
  // password until one is set.
  EXPECT_EQ(login.record->qv_id.value_or("").size(), 9u);
  EXPECT_FALSE(login.record->qv_pass_set);
  EXPECT_GT(login.record->chara_max, 0);
  // An unknown or missing hash is a user error.
  EXPECT_EQ(DevTest::CallApi<ApiLogin>(*server_, {}, "nobody").result, DevServer::kUserError);
  EXPECT_EQ(DevTest::CallApi<ApiLogin>(*server_, {}, "").result, DevServer::kUserError);
}

TEST_F(DevHandlersTest, NamesAreCheckedAtSignUpAndOnChange) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The limit counts characters, not bytes: ten kana pass although they take thirty bytes in
  // UTF-8, and eleven are refused. The accepted "Runner" must stay last, because the login after
  // the loop expects it.
  const Case cases[] = {{"", false}, {"あいうえおかきくけこ", true}, {"あいうえおかきくけこさ", false}, {"Runner", true}};
  const std::string hash = SignUp("start");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApiCreate::SendData send;
    send.name = c.name;
    auto a = DevTest::CallApi<ApiCreate>(*server_, send);
    ASSERT_TRUE(a.record);
    // Sign-up and name change must agree on every name, though one answers with a state and the
    // other with a flag.
    EXPECT_EQ(a.record->state, c.ok ? ApiCreate::State::SUCCESS : ApiCreate::State::NG_NAME);
    ApiUserNameChange::SendData change;
    change.name = c.name;
    auto n = DevTest::CallApi<ApiUserNameChange>(*server_, change, hash);
    ASSERT_TRUE(n.record);
    EXPECT_EQ(n.record->success, c.ok);
  }
  auto login = DevTest::CallApi<ApiLogin>(*server_, {}, hash);
  EXPECT_EQ(login.record->name.value_or(""), "Runner");
}

TEST_F(DevHandlersTest, TransferMovesTheAccountOnceWithTheRightPassword) {
  const std::string hash = SignUp("move me");
  ApiQvUserChangePass::SendData pass;
  pass.pass = "secret12";
  auto p = DevTest::CallApi<ApiQvUserChangePass>(*server_, pass, hash);
  ASSERT_TRUE(p.record);
  // Setting a password answers with the transfer id, the other half of what a move needs.
  const std::string qv_id = p.record->qv_id.value_or("");
  ASSERT_FALSE(qv_id.empty());
  EXPECT_TRUE(DevTest::CallApi<ApiLogin>(*server_, {}, hash).record->qv_pass_set);

  struct Case {
    std::string id, pass;
    ApiUserTransferCheck::QvLoginState state;
  };
  // A wrong password and an unknown id are told apart. The matching pair comes last, and checking
  // it doesn't use up the password, since the real transfer below still succeeds.
  const Case cases[] = {{qv_id, "wrong", ApiUserTransferCheck::QvLoginState::LOGIN_ERROR},
                        {"000000000", "secret12", ApiUserTransferCheck::QvLoginState::USER_NOT_EXIST},
                        {qv_id, "secret12", ApiUserTransferCheck::QvLoginState::SUCCESS}};
  for (const Case& c : cases) {
    ApiUserTransferCheck::SendData check;
    check.qv_id = c.id;
    check.pass = c.pass;
    auto a = DevTest::CallApi<ApiUserTransferCheck>(*server_, check);
    ASSERT_TRUE(a.record);
    EXPECT_EQ(a.record->state, c.state) << c.id << " " << c.pass;
  }
  // The password is stored only as a digest.
  const auto stored = server_->Db().LoadUser(hash);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->dump().find("secret12"), std::string::npos);

  ApiUserTransfer::SendData move;
  move.qv_id = qv_id;
  move.pass = "secret12";
  // Sent without a hash: the id and password alone identify the account.
  auto t = DevTest::CallApi<ApiUserTransfer>(*server_, move);
  ASSERT_TRUE(t.record);
  const std::string new_hash = t.record->hash.value_or("");
  ASSERT_FALSE(new_hash.empty());
  // The move gives the account a new hash and keeps its name, while the old hash stops working.
  EXPECT_NE(new_hash, hash);
  EXPECT_EQ(DevTest::CallApi<ApiLogin>(*server_, {}, new_hash).record->name.value_or(""), "move me");
  EXPECT_EQ(DevTest::CallApi<ApiLogin>(*server_, {}, hash).result, DevServer::kUserError);
  // The password was used up by the move.
  EXPECT_NE(DevTest::CallApi<ApiUserTransfer>(*server_, move).result, 0);
}

TEST_F(DevHandlersTest, SignUpWithATypedTransferIdRefusesATakenOne) {
  ASSERT_FALSE(SignUp("first", std::string("123456789"), std::string("pw")).empty());
  ApiCreate::SendData again;
  again.name = "second";
  // The id and password are the same as the first account's, so even the right password doesn't
  // make sign-up open an existing account.
  again.qv_id = "123456789";
  again.pass = "pw";
  auto a = DevTest::CallApi<ApiCreate>(*server_, again);
  ASSERT_TRUE(a.record);
  EXPECT_EQ(a.record->state, ApiCreate::State::USER_EXIST);
}

TEST_F(DevHandlersTest, TutorialFlagsAccumulateOnce) {
  const std::string hash = SignUp("tuto");
  // The repeated 101 must be answered with success too, without being stored twice.
  for (int32_t flag : {101, 102, 101}) {
    ApiTutorialComplete::SendData send;
    send.tutorial_flag_id = flag;
    EXPECT_EQ(DevTest::CallApi<ApiTutorialComplete>(*server_, send, hash).result, 0);
  }
  ApiTutorialCompleteMulti::SendData multi;
  // One new flag and one already held: 101, 102 plus {201, 102} leaves 101, 102, 201.
  multi.tutorial_flag_ids = {201, 102};
  EXPECT_EQ(DevTest::CallApi<ApiTutorialCompleteMulti>(*server_, multi, hash).result, 0);
  auto list = DevTest::CallApi<ApiTutorialList>(*server_, {}, hash);
  ASSERT_TRUE(list.record);
  // The comparison is exact, so both a duplicate and a changed order fail.
  EXPECT_EQ(list.record->flag_ids, (std::vector<int32_t>{101, 102, 201}));
}

}  // namespace
