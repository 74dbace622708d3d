// Every post gets an envelope the game can act on: text that is not UTF-8 gets the endpoint's refusal,
// numbers past their range the API error, totals are held where the wire can carry them, large forms
// get the API error, and records without fields travel as the empty array. A frame's date is the one the
// game writes, a post to no endpoint or a fetch of one gets the envelope too, and a transfer password
// that is not text is refused wherever it comes.

#include <gtest/gtest.h>

#include <httplib.h>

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
    return DevPeer::Record<ApiLogin::ResultData>(login.Post(server_->Port()), login)
        .value_or(ApiLogin::ResultData{});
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
  std::vector<uint8_t> record = {0x81, 0xA9, 'c', 'h', 'a', 'r', 'a', '_', 'u', 'i',
                                 'd',  0xCF, 0,   0,   1,   0,   0,   0,   0,   0};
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
      "iv=" + ok.frame.iv + "&hash=" + hash_ + "&date=" + ok.frame.date +
          "&retry=abc&body=AAAA",  // retry not a number
      "iv=" + ok.frame.iv + "&hash=" + hash_ + "&date=" + ok.frame.date +
          "&retry=-1&body=AAAA",                           // retry below 0
      form + "&pad=" + std::string(200 * 1024, 'x'),       // past the game's largest
      form + "&pad=" + std::string(3 * 1024 * 1024, 'x'),  // past what is read at all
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

// The date is part of the resend key: only "yyyyMMddHHmmssfff" of a real day and time, as the game writes
// its local time, makes a frame; a request without it would rest on its iv alone.
TEST_F(DevServerInputTest, OnlyADateAsTheGameWritesItMakesAFrame) {
  struct Case {
    const char* date;  // nullptr: no "date" field at all
    bool frame;
  };
  const Case cases[] = {
      {nullptr, false},
      {"", false},
      {"1", false},
      {"2024030507080904", false},    // 16 digits
      {"202403050708090451", false},  // 18 digits
      {"2024030507080904a", false},
      {"+0240305070809045", false},
      {" 2024030507080904", false},
      {"20241305070809045", false},  // month 13
      {"20240005070809045", false},  // month 0
      {"20240300070809045", false},  // day 0
      {"20240230070809045", false},  // 30 February
      {"20230229070809045", false},  // 29 February of a common year
      {"20240305240809045", false},  // hour 24
      {"20240305076009045", false},  // minute 60
      {"20240305070861045", false},  // second 61
      {"20240305070809045", true},
      {"20240229235960999", true},  // a leap day and a leap second
      {"00000101000000000", true},  // the year wraps at four digits
  };
  int frames = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date ? std::string("\"") + c.date + "\"" : std::string("no date"));
    Request login(ApiLogin::method, hash_, Bytes(ApiLogin::SendData{}));
    if (c.date) login.frame.date = c.date;
    ASSERT_EQ(login.frame.SetBody(login.record, login.type), AESManager::Error::NONE);
    std::string form = login.frame.FormBody();
    if (!c.date) {
      const size_t at = form.find("&date=");
      ASSERT_NE(at, std::string::npos);
      form.erase(at, form.find('&', at + 1) - at);
      ASSERT_EQ(form.find("date="), std::string::npos) << form;
    }
    const auto answer = DevPeer::PostForm(server_->Port(), ApiLogin::method, form);
    ASSERT_TRUE(answer.connected);
    EXPECT_EQ(answer.status, 200);
    if (c.frame) {
      ++frames;
      EXPECT_EQ(DevPeer::Result(answer), 0);
    } else {
      EXPECT_EQ(DevPeer::Result(answer), 1004);
      EXPECT_FALSE(DevPeer::Envelope(answer).value_or(Api::CommonResultData{}).error.value_or("").empty());
    }
    EXPECT_EQ(server_->Runs(ApiLogin::method), frames);
  }
}

TEST_F(DevServerInputTest, APostToNoEndpointOrAFetchOfOneGetsTheApiError) {
  Request login(ApiLogin::method, hash_, Bytes(ApiLogin::SendData{}));
  ASSERT_EQ(login.frame.SetBody(login.record, login.type), AESManager::Error::NONE);
  const std::string form = login.frame.FormBody();
  httplib::Client client("127.0.0.1", server_->Port());
  struct Case {
    const char* verb;
    const char* path;
  };
  const Case cases[] = {
      {"POST", "/user/logni"},       {"POST", "/"},
      {"POST", "/user/login/extra"}, {"GET", "/user/login"},
      {"GET", "/game/stage_result"}, {"PUT", "/user/login"},
      {"DELETE", "/user/login"},     {"PUT", "/no/such/thing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + c.path);
    const std::string verb = c.verb;
    const auto res = verb == "POST"  ? client.Post(c.path, form, "application/x-www-form-urlencoded")
                     : verb == "PUT" ? client.Put(c.path, form, "application/x-www-form-urlencoded")
                     : verb == "GET" ? client.Get(c.path)
                                     : client.Delete(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    DevPeer::RawAnswer answer;
    answer.body = res->body;
    EXPECT_EQ(DevPeer::Result(answer), 1004);
    EXPECT_FALSE(DevPeer::Envelope(answer).value_or(Api::CommonResultData{}).error.value_or("").empty());
  }
  EXPECT_EQ(server_->Runs(ApiLogin::method), 0);
  // A fetch of something that is no endpoint is no API call: a missing file stays a plain 404.
  for (const char* path : {"/resource/no_such.bin", "/no/such/thing"}) {
    const auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
}

// One rule for a transfer password wherever it comes from: made for the account, or typed with a
// transfer id at sign-up. A password the next phone could not type again is refused by both.
TEST_F(DevServerInputTest, ATransferPasswordThatIsNotTextIsRefusedByBothWaysIn) {
  const std::string bad[] = {"", "\xff\xfe", "ab\xc0\xaf", "\xed\xa0\x80", "\xe3\x81", "\xf4\x90\x80\x80"};
  int id = 0;
  for (const std::string& pass : bad) {
    SCOPED_TRACE(::testing::PrintToString(pass));
    ApiQvUserChangePass::SendData change;
    change.pass = pass;
    Request make(ApiQvUserChangePass::method, hash_, Bytes(change));
    const auto answer = make.Post(server_->Port());
    EXPECT_EQ(DevPeer::Result(answer), 1004);
    EXPECT_FALSE(DevPeer::Envelope(answer).value_or(Api::CommonResultData{}).error.value_or("").empty());
    EXPECT_FALSE(Login().qv_pass_set);

    ApiCreate::SendData create;
    create.name = "ひきつぎ";
    create.qv_id = "77700000" + std::to_string(id++);
    create.pass = pass;
    Request signup(ApiCreate::method, "", Bytes(create));
    const auto r = DevPeer::Record<ApiCreate::ResultData>(signup.Post(server_->Port()), signup);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->state, ApiCreate::State::LOGIN_ERROR);
  }
  // Text of every length class is a password.
  ApiQvUserChangePass::SendData change;
  change.pass = "aé雲😀";
  Request make(ApiQvUserChangePass::method, hash_, Bytes(change));
  EXPECT_EQ(DevPeer::Result(make.Post(server_->Port())), 0);
  EXPECT_TRUE(Login().qv_pass_set);
}

}  // namespace
