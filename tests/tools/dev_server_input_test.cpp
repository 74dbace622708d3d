// Every post gets an envelope the game can act on: text that is not UTF-8 gets the endpoint's refusal,
// numbers past their range the API error, totals are held where the wire can carry them, large forms
// get the API error, and records without fields travel as the empty array.

#include <gtest/gtest.h>

#include <limits>

#include "dev_server_peer.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/api_tutorial.h"
#include "tools/dev_server/user_state.h"

namespace {

using namespace Network;
using DevPeer::Bytes;
using DevPeer::Request;

class DevServerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = DevPeer::StartServer();
    hash_ = SignUp("ふつう");
    ASSERT_FALSE(hash_.empty());
  }
  void TearDown() override { server_->Stop(); }

  std::string SignUp(const std::string& name, ApiCreate::State* state = nullptr) {
    ApiCreate::SendData create;
    create.name = name;
    Request signup(ApiCreate::method, "", Bytes(create));
    auto r = DevPeer::Record<ApiCreate::ResultData>(signup.Post(server_->Port()), signup);
    EXPECT_TRUE(r);
    if (!r) return "";
    if (state) *state = r->state;
    return r->hash.value_or("");
  }

  ApiLogin::ResultData Login() {
    Request login(ApiLogin::method, hash_, Bytes(ApiLogin::SendData{}));
    return DevPeer::Record<ApiLogin::ResultData>(login.Post(server_->Port()), login).value_or(ApiLogin::ResultData{});
  }

  int32_t Run(uint64_t score, int32_t gold, int32_t time, std::string* error = nullptr) {
    ApiStageResult::SendData s;
    s.stage_id = 1;
    s.score = score;
    s.gold = gold;
    s.time = time;
    Request run(ApiStageResult::method, hash_, Bytes(s));
    const auto answer = run.Post(server_->Port());
    EXPECT_EQ(answer.status, 200);
    if (error) *error = DevPeer::Envelope(answer).value_or(Api::CommonResultData{}).error.value_or("");
    return DevPeer::Result(answer);
  }

  std::unique_ptr<DevServer::Server> server_;
  std::string hash_;
};

TEST_F(DevServerInputTest, NamesThatAreNotUtf8AreRefusedByTheEndpoint) {
  const char* bad[] = {"\xff\xfe", "ab\xc0\xaf", "\xed\xa0\x80", "\xe3\x81", "\xf4\x90\x80\x80"};
  const int users = static_cast<int>(server_->Db().Snapshot()["users"].size());
  for (const char* name : bad) {
    SCOPED_TRACE(::testing::PrintToString(std::string(name)));
    ApiCreate::State state = ApiCreate::State::SUCCESS;
    EXPECT_EQ(SignUp(name, &state), "");
    EXPECT_EQ(state, ApiCreate::State::NG_NAME);

    ApiUserNameChange::SendData change;
    change.name = name;
    Request rename(ApiUserNameChange::method, hash_, Bytes(change));
    const auto r = DevPeer::Record<ApiUserNameChange::ResultData>(rename.Post(server_->Port()), rename);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->success);
  }
  EXPECT_EQ(static_cast<int>(server_->Db().Snapshot()["users"].size()), users);
  EXPECT_EQ(Login().name.value_or(""), "ふつう");
  // Well-formed text of every length class still passes.
  ApiCreate::State state = ApiCreate::State::NG_NAME;
  EXPECT_NE(SignUp("aé雲😀", &state), "");
  EXPECT_EQ(state, ApiCreate::State::SUCCESS);
}

TEST_F(DevServerInputTest, TotalsAreHeldInsteadOfWrapping) {
  constexpr int32_t kLong = std::numeric_limits<int32_t>::max();
  constexpr uint64_t kFar = std::numeric_limits<uint64_t>::max();
  EXPECT_EQ(Run(kFar, kLong, kLong), 0);
  EXPECT_EQ(Run(1, kLong, kLong), 0);
  const ApiLogin::ResultData profile = Login();
  EXPECT_EQ(profile.total_play_time, kLong);
  EXPECT_EQ(profile.high_score, kFar);
  EXPECT_EQ(profile.money, 99999999);
  EXPECT_EQ(profile.total_money, 99999999);
}

TEST_F(DevServerInputTest, NumbersOutOfRangeGetTheApiErrorWithAText) {
  std::string error;
  EXPECT_EQ(Run(1, -1, 10, &error), 1004);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Run(1, 10, -1, &error), 1004);
  EXPECT_FALSE(error.empty());
  // "chara_uid" as a 64-bit number: no int of the record holds it.
  std::vector<uint8_t> record = {0x81, 0xA9, 'c', 'h', 'a', 'r', 'a', '_', 'u', 'i', 'd', 0xCF, 0, 0, 1, 0, 0, 0, 0, 0};
  Request run(ApiStageResult::method, hash_, record);
  const auto answer = run.Post(server_->Port());
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(DevPeer::Result(answer), 1004);
  EXPECT_FALSE(DevPeer::Envelope(answer)->error.value_or("").empty());
  EXPECT_EQ(Login().total_play_time, 0);
}

TEST_F(DevServerInputTest, BadFramesAndLargeFormsGetTheApiErrorNotABareStatus) {
  Request ok(ApiTutorialComplete::method, hash_, Bytes(ApiTutorialComplete::SendData{}));
  ASSERT_EQ(ok.frame.SetBody(ok.record, ok.type), AESManager::Error::NONE);
  const std::string form = ok.frame.FormBody();
  const std::string cases[] = {
      "iv=" + ok.frame.iv + "&hash=" + hash_ + "&date=1&retry=abc&body=AAAA",             // retry not a number
      "iv=" + ok.frame.iv + "&hash=" + hash_ + "&date=1&retry=-1&body=AAAA",              // retry below 0
      form + "&pad=" + std::string(200 * 1024, 'x'),                                      // past the game's largest
      form + "&pad=" + std::string(3 * 1024 * 1024, 'x'),                                 // past what is read at all
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c.substr(0, 80));
    const auto answer = DevPeer::PostForm(server_->Port(), ApiTutorialComplete::method, c);
    ASSERT_TRUE(answer.connected);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(DevPeer::Result(answer), 1004);
  }
  EXPECT_EQ(server_->Runs(ApiTutorialComplete::method), 0);
}

TEST_F(DevServerInputTest, ARecordWithoutFieldsTravelsAsTheEmptyArray) {
  ApiTutorialComplete::SendData s;
  s.tutorial_flag_id = 101;
  Request step(ApiTutorialComplete::method, hash_, Bytes(s));
  const std::vector<uint8_t> plain = DevPeer::Plain(step.Post(server_->Port()), step);
  ASSERT_EQ(plain.size(), 32u);  // one block
  EXPECT_EQ(plain[0], 0x90);
  for (size_t i = 1; i < plain.size(); ++i) EXPECT_EQ(plain[i], 0) << i;
}

}  // namespace
