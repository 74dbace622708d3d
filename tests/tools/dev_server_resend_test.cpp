// A resend of the game (the same frame: hash, date and iv, with its retry raised or, for endless-retry
// requests, left at 0) gets the reply that was sent the first time, byte for byte, and nothing is done
// again: for every endpoint with an effect, the first post and its resends leave the state of one post.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "dev_server_peer.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_quest.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/api_tutorial.h"
#include "net/endpoints/debug_api.h"
#include "tools/dev_server/user_state.h"

namespace {

using namespace Network;
using DevPeer::Bytes;
using DevPeer::Request;

// MakeAccount sets this as the transfer password, and both transfer requests send it, so the two
// must stay equal. The TransferPassword case sends a different word so that its post changes
// something.
constexpr const char* kPass = "pass1234";

// An account with something of everything: gold, premium coins, three characters, a finished run
// (quests reached, an advert bonus open), a present box and a transfer password.
struct Account {
  std::string hash;
  std::string qv_id;
  // In the order of creation: uid[0] is the character made with id 1, uid[2] the one made with id
  // 3.
  int32_t uid[3] = {};
};

// Sign-up, password and present list go through the endpoints like real posts; the rest is written
// straight into the store. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value. A failed sign-up gives back an empty hash, which the parameterised test checks
// before going on.
Account MakeAccount(DevServer::Server& server) {
  Account a;
  ApiCreate::SendData create;
  create.name = "ためし";
  Request signup(ApiCreate::method, "", Bytes(create));
  auto r = DevPeer::Record<ApiCreate::ResultData>(signup.Post(server.Port()), signup);
  EXPECT_TRUE(r && r->hash);
  if (!r || !r->hash) return a;
  a.hash = *r->hash;
  a.qv_id = r->qv_id.value_or("");
  ApiQvUserChangePass::SendData pass;
  pass.pass = kPass;
  Request set_pass(ApiQvUserChangePass::method, a.hash, Bytes(pass));
  EXPECT_EQ(DevPeer::Result(set_pass.Post(server.Port())), 0);
  // Posted before the player is loaded below: a change made by a post between that load and the
  // save could be overwritten by the older copy.
  Request presents(ApiUserPresentList::method, a.hash, Bytes(ApiUserPresentList::SendData{}));
  EXPECT_EQ(DevPeer::Result(presents.Post(server.Port())), 0);

  // The values set here are tied to the cases: last_log_id 7 is the log_id that ResultAdvert
  // sends, and the balances have to cover the draws, since a case must succeed on its first post.
  DevServer::Store& store = server.Db();
  auto player = store.LoadUser(a.hash);
  EXPECT_TRUE(player);
  (*player)["money"] = 20000;
  (*player)["qv_coin"] = {{"pay", 0}, {"ads", 0}, {"free", 1000}};
  (*player)["runs"] = 3;
  (*player)["last_log_id"] = 7;
  for (int i = 0; i < 3; ++i) {
    // A reference, so the kp set through it lands in the player that is saved after the loop.
    nlohmann::json& c = DevServer::AddChara(*player, store, i + 1);
    c["kp"] = 1000;  // enough for a power-up step of any of them
    a.uid[i] = static_cast<int32_t>(DevServer::Int(c, "uid"));
  }
  // Until this save the edits exist in the local copy alone; the requests and the snapshots work
  // on what the store holds.
  EXPECT_TRUE(store.SaveUser(a.hash, *player));
  return a;
}

// One request to be posted and resent. To add an endpoint, add a row whose post succeeds on a
// fresh account from MakeAccount and changes the stored state; the test fails on a row that does
// neither.
struct Case {
  // Becomes the test's suffix, so it must be unique in the table and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  const char* method;
  bool signed_in;  // the frame carries the account's hash; sign-up and transfer come from a new phone
  // A function and not ready bytes, because the uids and the qv_id exist only once MakeAccount has
  // run. It is called once per test, so the resends carry the same record.
  std::function<std::vector<uint8_t>(const Account&)> record;
};

// Rows cannot disturb one another: the fixture starts a server for each test and the test makes
// its own account on it. Two rows may share a method, as the three ApiGachaPlay rows do.
const Case kCases[] = {
    {"SignUp", ApiCreate::method, false,
     [](const Account&) {
       ApiCreate::SendData s;
       s.name = "あたらしい";
       return Bytes(s);
     }},
    {"Transfer", ApiUserTransfer::method, false,
     [](const Account& a) {
       ApiUserTransfer::SendData s;
       s.qv_id = a.qv_id;
       s.pass = kPass;
       return Bytes(s);
     }},
    {"TransferPassword", ApiQvUserChangePass::method, true,
     [](const Account&) {
       ApiQvUserChangePass::SendData s;
       s.pass = "another1";
       return Bytes(s);
     }},
    {"Name", ApiUserNameChange::method, true,
     [](const Account&) {
       ApiUserNameChange::SendData s;
       // Differs from the name MakeAccount signed up with, otherwise the post would leave the name
       // as it was.
       s.name = "かえで";
       return Bytes(s);
     }},
    {"PushSetting", ApiChangePushSetting::method, true,
     [](const Account&) {
       ApiChangePushSetting::SendData s;
       s.push_enabled = true;
       return Bytes(s);
     }},
    {"TutorialStep", ApiTutorialComplete::method, true,
     [](const Account&) {
       ApiTutorialComplete::SendData s;
       s.tutorial_flag_id = 101;
       return Bytes(s);
     }},
    {"TutorialSteps", ApiTutorialCompleteMulti::method, true,
     [](const Account&) {
       ApiTutorialCompleteMulti::SendData s;
       s.tutorial_flag_ids = {201, 202};
       return Bytes(s);
     }},
    {"TutorialDraw", ApiTutorialGachaPlay::method, true,
     [](const Account&) {
       ApiTutorialGachaPlay::SendData s;
       s.gacha_id = 2;
       s.button_id = 91;
       return Bytes(s);
     }},
    {"GoldDraw", ApiGachaPlay::method, true,
     [](const Account&) {
       ApiGachaPlay::SendData s;
       s.gacha_id = 1;
       s.button_id = 11;
       return Bytes(s);
     }},
    {"GoldElevenDraw", ApiGachaPlay::method, true,
     [](const Account&) {
       ApiGachaPlay::SendData s;
       s.gacha_id = 1;
       s.button_id = 12;
       return Bytes(s);
     }},
    {"PremiumDraw", ApiGachaPlay::method, true,
     [](const Account&) {
       ApiGachaPlay::SendData s;
       s.gacha_id = 2;
       s.button_id = 21;
       return Bytes(s);
     }},
    {"StageResult", ApiStageResult::method, true,
     [](const Account& a) {
       ApiStageResult::SendData s;
       // A repeated run would show in the balance: 20000 + 120 = 20120 after the first post, 20240
       // if a resend were carried out too.
       s.chara_uid = a.uid[0];
       s.stage_id = 1;
       s.score = 5000;
       s.gold = 120;
       s.time = 60;
       s.is_clear = true;
       return Bytes(s);
     }},
    {"ResultAdvert", ApiGameResultAds::method, true,
     [](const Account&) {
       ApiGameResultAds::SendData s;
       s.log_id = 7;
       return Bytes(s);
     }},
    {"Select", ApiCharaSelect::method, true,
     [](const Account& a) {
       ApiCharaSelect::SendData s;
       s.chara_uid = a.uid[1];
       return Bytes(s);
     }},
    {"PowerUp", ApiCharaPowerUp::method, true,
     [](const Account& a) {
       ApiCharaPowerUp::SendData s;
       s.chara_uid = a.uid[0];
       s.place_id = 2;
       return Bytes(s);
     }},
    {"Combine", ApiCharaMix::method, true,
     [](const Account& a) {
       ApiCharaMix::SendData s;
       // The base and the two materials are different characters, which is why the account needs
       // three.
       s.base_uid = a.uid[0];
       s.material_uids = {a.uid[1], a.uid[2]};
       return Bytes(s);
     }},
    {"Slots", ApiCharaMaxExtension::method, true,
     [](const Account&) { return Bytes(ApiCharaMaxExtension::SendData{}); }},
    {"NewMark", ApiCharaNewFlagDown::method, true,
     [](const Account& a) {
       ApiCharaNewFlagDown::SendData s;
       s.chara_uids = {a.uid[0]};
       return Bytes(s);
     }},
    {"Lock", ApiCharaLock::method, true,
     [](const Account& a) {
       ApiCharaLock::SendData s;
       s.chara_uid = a.uid[2];
       s.is_lock = true;
       return Bytes(s);
     }},
    {"Present", ApiPresentReceive::method, true,
     [](const Account&) {
       ApiPresentReceive::SendData s;
       // The present has to be in the box already; MakeAccount has asked for the list by then.
       s.box_uid = 1;
       return Bytes(s);
     }},
    {"AllPresents", ApiPresentReceiveAll::method, true,
     [](const Account&) { return Bytes(ApiPresentReceiveAll::SendData{}); }},
    {"QuestReward", ApiGetQuestReward::method, true,
     [](const Account&) {
       ApiGetQuestReward::SendData s;
       s.quest_id = 1;
       return Bytes(s);
     }},
    {"AllQuestRewards", ApiGetQuestRewardAll::method, true,
     [](const Account&) { return Bytes(ApiGetQuestRewardAll::SendData{}); }},
    {"Title", ApiTitleSelect::method, true,
     [](const Account&) {
       ApiTitleSelect::SendData s;
       s.title_id = 1;
       return Bytes(s);
     }},
#if QV_DEVELOP  // the debug endpoints exist in development builds only, on both sides
    {"DebugMoney", DebugApiChangeMoney::method, true,
     [](const Account&) {
       DebugApiChangeMoney::SendData s;
       s.money = 5;
       return Bytes(s);
     }},
    {"DebugCoins", DebugApiChangeQvCoin::method, true,
     [](const Account&) {
       DebugApiChangeQvCoin::SendData s;
       // Three values that differ from the stored 0, 0 and 1000, so the post changes the whole
       // balance.
       s.pay = 1;
       s.ads = 2;
       s.free = 3;
       return Bytes(s);
     }},
    {"DebugChara", DebugApiCharaCreate::method, true,
     [](const Account&) {
       DebugApiCharaCreate::SendData s;
       s.chara_id = 4;
       return Bytes(s);
     }},
    {"DebugAllCharas", DebugApiAllCharaCreate::method, true,
     [](const Account&) { return Bytes(DebugApiAllCharaCreate::SendData{}); }},
    {"DebugPower", DebugApiCharaKPChange::method, true,
     [](const Account& a) {
       DebugApiCharaKPChange::SendData s;
       s.chara_uid = a.uid[0];
       s.kp = 777;
       return Bytes(s);
     }},
#endif
};

// Also the fixture of the two TEST_F cases below, which must not call GetParam: it has a value
// only inside a TEST_P.
class DevServerResendTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { server_ = DevPeer::StartServer(); }
  void TearDown() override { server_->Stop(); }
  std::unique_ptr<DevServer::Server> server_;
};

TEST_P(DevServerResendTest, AResendGetsTheKeptReplyAndDoesNothingAgain) {
  const Case& c = GetParam();
  const Account account = MakeAccount(*server_);
  ASSERT_FALSE(account.hash.empty());
  const nlohmann::json before = server_->Db().Snapshot();
  // Counts are compared as differences because MakeAccount has already posted some of the methods
  // under test: for SignUp, its own sign-up is in both numbers before the first post here.
  const int runs = server_->Runs(c.method), calls = server_->Calls(c.method);  // the account's own set-up

  // Built once and posted five times. The hash, date and iv stay in request.frame, so changing
  // retry or the record below leaves the key of the request the same.
  Request request(c.method, c.signed_in ? account.hash : "", c.record(account));
  const DevPeer::RawAnswer first = request.Post(server_->Port());
  ASSERT_EQ(DevPeer::Result(first), 0) << DevPeer::Envelope(first).value_or(Api::CommonResultData{}).error.value_or("");
  const nlohmann::json once = server_->Db().Snapshot();
  // A guard for the checks that follow: if the first post changed nothing, an unchanged state
  // after a resend would prove nothing.
  ASSERT_NE(once, before) << "the request had no effect to repeat";
  EXPECT_EQ(server_->Runs(c.method), runs + 1);

  // After a lost reply: the same frame with retry 1, then 2; an endless-retry request posts retry 0 again.
  for (const int32_t retry : {1, 2, 0}) {
    SCOPED_TRACE(retry);
    request.frame.retry = retry;
    // Compared as raw bytes, without decoding, so even a reply with equal contents but a different
    // encoding or cipher text would fail.
    const DevPeer::RawAnswer again = request.Post(server_->Port());
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body) << "the resend's reply differs from the first";
    EXPECT_EQ(server_->Db().Snapshot(), once) << "the resend was carried out again";
  }
  EXPECT_EQ(server_->Runs(c.method), runs + 1);
  // Runs counts the times the handler was carried out, Calls the posts that arrived: one first
  // post and three resends make four calls but one run. Both are checked before the clash below
  // adds another post.
  EXPECT_EQ(server_->Calls(c.method), calls + 4);

  // The key taken by a different request is refused, and nothing happens.
  std::vector<uint8_t> other = request.record;
  other.push_back(0xC0);  // one more value after the record: another body under the same key
  request.record = other;
  // Set back to a first try, so that the refusal comes from the changed body and not from the
  // retry number.
  request.frame.retry = 0;
  const DevPeer::RawAnswer clash = request.Post(server_->Port());
  EXPECT_EQ(DevPeer::Result(clash), 1004);
  EXPECT_FALSE(DevPeer::Envelope(clash)->error.value_or("").empty());
  // Still the state after the first post: the refused request neither ran nor disturbed what was
  // stored.
  EXPECT_EQ(server_->Db().Snapshot(), once);
}

INSTANTIATE_TEST_SUITE_P(Endpoints, DevServerResendTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases the lost reply hurt most: the account moved and the tutorial draw.
TEST_F(DevServerResendTest, ATransferResendGivesTheSameNewHashAndTheAccountStaysReachable) {
  const Account account = MakeAccount(*server_);
  ApiUserTransfer::SendData s;
  s.qv_id = account.qv_id;
  s.pass = kPass;
  Request transfer(ApiUserTransfer::method, "", Bytes(s));
  // Record needs the request as well as the answer, since the reply is deciphered with the
  // request's own frame.
  const auto first = DevPeer::Record<ApiUserTransfer::ResultData>(transfer.Post(server_->Port()), transfer);
  transfer.frame.retry = 1;
  const auto resend = DevPeer::Record<ApiUserTransfer::ResultData>(transfer.Post(server_->Port()), transfer);
  ASSERT_TRUE(first && first->hash && resend && resend->hash);
  EXPECT_EQ(*resend->hash, *first->hash);
  EXPECT_NE(*first->hash, account.hash);
  // Logging in with the hash from the resend shows that it leads to the moved account. The 20000
  // gold tells that account from a new one, and the old hash must no longer load.
  Request login(ApiLogin::method, *resend->hash, Bytes(ApiLogin::SendData{}));
  const auto profile = DevPeer::Record<ApiLogin::ResultData>(login.Post(server_->Port()), login);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->money, 20000);
  EXPECT_FALSE(server_->Db().LoadUser(account.hash));
}

TEST_F(DevServerResendTest, TheTutorialDrawIsRefusedOnlyForANewRequest) {
  const Account account = MakeAccount(*server_);
  ApiTutorialGachaPlay::SendData s;
  s.gacha_id = 2;
  s.button_id = 91;
  Request draw(ApiTutorialGachaPlay::method, account.hash, Bytes(s));
  const auto first = DevPeer::Record<ApiTutorialGachaPlay::ResultData>(draw.Post(server_->Port()), draw);
  draw.frame.retry = 1;
  const auto resend = DevPeer::Record<ApiTutorialGachaPlay::ResultData>(draw.Post(server_->Port()), draw);
  ASSERT_TRUE(first && resend);
  ASSERT_EQ(first->charas.size(), 1u);
  ASSERT_EQ(resend->charas.size(), 1u);
  EXPECT_EQ(resend->charas[0].uid, first->charas[0].uid);
  // The same account and the same record, but a new Request has a key of its own, so no kept reply
  // fits. The server handles it as a second draw and refuses it, whereas the resend above got the
  // first draw's uid back.
  Request fresh(ApiTutorialGachaPlay::method, account.hash, Bytes(s));
  EXPECT_EQ(DevPeer::Result(fresh.Post(server_->Port())), 1004);
}

// The window of kept replies is bounded by count and by age, and it lives in the store file.
struct WindowCase {
  const char* name;
  // The two limits of the window: how many replies it holds and how old they may be. Each case
  // sets one limit tight and leaves the other far out of reach, or leaves both wide.
  int64_t count, seconds;
  int64_t step;  // seconds between the posts
  int posts;
  int first_kept;  // index of the oldest post still answered from the window
};

// Holds no server, because the options differ by case and must be set before the server starts.
class DevServerReplyWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(DevServerReplyWindowTest, OldRepliesLeaveTheWindow) {
  const WindowCase& c = GetParam();
  // Atomic because the server may read the clock from its own thread while the test moves it. The
  // options keep a reference to it, so it is declared before the server and outlives it.
  std::atomic<int64_t> now{1000};
  DevServer::Options options;
  options.reply_window_count = c.count;
  options.reply_window_seconds = c.seconds;
  options.clock = [&now] { return now.load(); };
  auto server = DevPeer::StartServer(options);
  const Account account = MakeAccount(*server);
  // The requests are kept whole, since a resend has to repeat the frame of its first post.
  std::vector<Request> posts;
  for (int i = 0; i < c.posts; ++i) {
    ApiTutorialComplete::SendData s;
    s.tutorial_flag_id = 101 + i;
    posts.emplace_back(ApiTutorialComplete::method, account.hash, Bytes(s));
    ASSERT_EQ(DevPeer::Result(posts.back().Post(server->Port())), 0);
    // The clock moves after the last post too, so the resends come one step later than that post.
    now += c.step;
  }
  // An upper bound and not an exact number: the posts of MakeAccount share the window, and a wide
  // window is not filled.
  EXPECT_LE(server->Db().ReplyCount(), c.count);
  // Newest first: a resend from outside the window is carried out and kept, and pushes the oldest out.
  for (int i = c.posts - 1; i >= 0; --i) {
    SCOPED_TRACE(i);
    // Read afresh in each pass, because a resend carried out in an earlier pass has raised it.
    const int runs = server->Runs(ApiTutorialComplete::method);
    posts[i].frame.retry = 1;
    ASSERT_EQ(DevPeer::Result(posts[i].Post(server->Port())), 0);
    // A resend out of the window is a request like any other (this one can repeat without harm).
    EXPECT_EQ(server->Runs(ApiTutorialComplete::method), runs + (i < c.first_kept ? 1 : 0));
  }
  server->Stop();
}

// ByCount keeps the last three of six posts, so index 3 is the oldest left. ByAge posts at 1000,
// 1004, 1008, 1012 and 1016; counted from the last post, ten seconds reach back to 1006, so index
// 2 is still kept although the clock shows 1020 when the resends begin. AllKept meets neither
// limit.
INSTANTIATE_TEST_SUITE_P(Window, DevServerReplyWindowTest,
                         ::testing::Values(WindowCase{"ByCount", 3, 3600, 1, 6, 3},
                                           WindowCase{"ByAge", 1000, 10, 4, 5, 2},
                                           WindowCase{"AllKept", 100, 3600, 1, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DevServerReplyStore, KeptRepliesSurviveARestartOfTheServer) {
  const char* dir = std::getenv("QV_DATA_DIR");
  const std::filesystem::path folder = dir ? dir : QV_TEST_OUT_DIR;
  std::filesystem::create_directories(folder);
  const std::string db = (folder / "dev_server_replies.sqlite").string();
  // Leftovers of an earlier run would bring old accounts and replies into the test. SQLite may
  // leave its -wal and -shm files beside the database, so they go with it; a file that does not
  // exist is no error here.
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((db + suffix).c_str());
  DevServer::Options options;
  options.db_path = db;
  auto server = DevPeer::StartServer(options);
  const Account account = MakeAccount(*server);
  ApiGachaPlay::SendData s;
  s.gacha_id = 1;
  s.button_id = 11;
  Request draw(ApiGachaPlay::method, account.hash, Bytes(s));
  const DevPeer::RawAnswer first = draw.Post(server->Port());
  ASSERT_EQ(DevPeer::Result(first), 0);
  const nlohmann::json once = server->Db().Snapshot();
  // Stopped before the second server starts on the same file, so the kept reply can reach it only
  // through that file.
  server->Stop();

  auto again = DevPeer::StartServer(options);
  draw.frame.retry = 1;
  EXPECT_EQ(draw.Post(again->Port()).body, first.body);
  // The counter belongs to the new server and starts at 0, so 0 means the draw was not carried out
  // after the restart.
  EXPECT_EQ(again->Runs(ApiGachaPlay::method), 0);
  EXPECT_EQ(again->Db().Snapshot(), once);
  again->Stop();
}

}  // namespace
