// End to end: a new player signs up, logs in and plays the first tutorial steps against the development
// server, through the game's own request queue, connect helper, login chain and user data.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e_fixture.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/api_tutorial.h"

namespace {

using namespace Network;

class E2eAccountTest : public E2e::Fixture {};

TEST_F(E2eAccountTest, SignUpThenLoginFillsTheProfileFromTheServer) {
  const std::string hash = SignUp("はじめて");
  ASSERT_FALSE(hash.empty());
  // Sign-up gives the hash and a transfer id; the session has not started yet.
  EXPECT_EQ(UserData::Player()->UserID, hash);
  const std::string qv_id = UserData::Player()->QvID;
  EXPECT_EQ(qv_id.size(), 9u) << qv_id;
  EXPECT_TRUE(std::all_of(qv_id.begin(), qv_id.end(), [](char c) { return c >= '0' && c <= '9'; }));
  EXPECT_TRUE(UserData::IsUserExist());

  ASSERT_TRUE(Login());
  EXPECT_EQ(Network::System::UserId(), hash) << "every later frame carries the new account's hash";
  EXPECT_TRUE(Network::System::IsLogin());
  const PlayerData& p = *UserData::Player();
  EXPECT_EQ(p.UserID, hash);
  EXPECT_EQ(p.UserName, "はじめて");
  EXPECT_EQ(p.QvID, qv_id);
  EXPECT_EQ(Platform::Preferences::GetString(PlayerData::kPrefQvId), qv_id);
  // A new account's starting balances as the server keeps them.
  EXPECT_EQ(p.Credit, 1000);
  EXPECT_EQ(p.TotalMoney, 1000);
  EXPECT_EQ(p.FreeCurrency, 300);
  EXPECT_EQ(p.PayCurrency, 0);
  EXPECT_EQ(p.CharaMax, 50);
  EXPECT_EQ(p.MaxDistance, 0u);
  EXPECT_EQ(p.SelectCharaUID, 0);
  EXPECT_EQ(UserData::Chara()->Count(), 0);
  EXPECT_TRUE(UserData::Tutorial()->FlagIdList.empty());
  // The chain asked for exactly the profile, the characters and the flags, once each.
  EXPECT_EQ(server_->Calls(ApiLogin::method), 1);
  EXPECT_EQ(server_->Calls(ApiUserCharaList::method), 1);
  EXPECT_EQ(server_->Calls(ApiTutorialList::method), 1);
  EXPECT_EQ(Popup::System::QueuedCount(), 0) << "no error window on the happy path";
}

TEST_F(E2eAccountTest, TwoSignUpsAreTwoAccounts) {
  const std::string first = SignUp("ひとり");
  const std::string second = SignUp("ふたり");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  ASSERT_TRUE(Login());  // the device keeps the last one
  EXPECT_EQ(Network::System::UserId(), second);
  EXPECT_EQ(UserData::Player()->UserName, "ふたり");
}

TEST_F(E2eAccountTest, FirstTutorialStepsReachTheServerAndComeBackOnTheNextLogin) {
  const std::string hash = SignUp("ランナー");
  ASSERT_FALSE(hash.empty());
  ASSERT_TRUE(Login());

  // A tutorial step marked done.
  int successes = 0, errors = 0;
  UserData::Tutorial()->Complete(
      Id::TUTORIAL_FLAGS::FIRST_HOME_START, [&] { ++successes; }, [&] { ++errors; });
  ASSERT_TRUE(RunUntil([&] { return successes + errors > 0; }));
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(UserData::Tutorial()->Check(Id::TUTORIAL_FLAGS::FIRST_HOME_START));
  EXPECT_EQ(server_->Calls(ApiTutorialComplete::method), 1);
  // Already held: nothing is sent.
  UserData::Tutorial()->Complete(
      Id::TUTORIAL_FLAGS::FIRST_HOME_START, [&] { ++successes; }, nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server_->Calls(ApiTutorialComplete::method), 1);

  // The tutorial gacha: its own list, one free draw, the receipt applied the way the screen applies it.
  int32_t gacha_id = 0, button_id = 0;
  Send<ApiTutorialGachaList>([&](ApiTutorialGachaList& list) {
    ASSERT_EQ(list.Result().gachas.size(), 1u);
    ASSERT_FALSE(list.Result().gachas[0].btns.empty());
    gacha_id = list.Result().gachas[0].id;
    button_id = list.Result().gachas[0].btns[0].id;
  });
  ASSERT_NE(gacha_id, 0);
  int32_t uid = 0, cid = 0;
  Send<ApiTutorialGachaPlay>(
      [&](ApiTutorialGachaPlay& draw) {
        ASSERT_EQ(draw.Result().charas.size(), 1u);
        uid = draw.Result().charas[0].uid;
        cid = draw.Result().charas[0].cid;
        UserData::CommonReceive(draw.Result());
      },
      gacha_id, button_id, false);
  ASSERT_GT(uid, 0);
  EXPECT_GE(cid, 1);
  EXPECT_LE(cid, 8);
  ASSERT_EQ(UserData::Chara()->Count(), 1);
  const CharaData* drawn = UserData::Chara()->Item(uid);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->CharaId, cid);
  EXPECT_TRUE(drawn->IsNew);
  // The draw is free: the balances it reports are the ones we had.
  EXPECT_EQ(UserData::Player()->FreeCurrency, 300);
  EXPECT_EQ(UserData::Player()->Credit, 1000);

  // The drawn character chosen, then a run with it.
  Send<ApiCharaSelect>([&](ApiCharaSelect&) { UserData::Player()->ChangeSelectCharaUID(uid); }, uid, false);
  int32_t log_id = 0;
  Send<ApiStageResult>([&](ApiStageResult& r) { log_id = r.Result().log_id; }, uid, 1, uint64_t{4321}, 250,
                       75, true, false);
  EXPECT_GT(log_id, 0);

  // A restart: what the server kept comes back through the login chain.
  ResetUserData();
  EXPECT_EQ(UserData::Chara()->Count(), 0);
  ASSERT_TRUE(Login());
  const PlayerData& p = *UserData::Player();
  EXPECT_EQ(Network::System::UserId(), hash);
  EXPECT_EQ(p.Credit, 1250);
  EXPECT_EQ(p.TotalMoney, 1250);
  EXPECT_EQ(p.MaxDistance, 4321u);
  EXPECT_EQ(p.PlayTime, 75);
  EXPECT_EQ(p.SelectCharaUID, uid);
  ASSERT_EQ(UserData::Chara()->Count(), 1);
  ASSERT_NE(UserData::Chara()->Item(uid), nullptr);
  EXPECT_EQ(UserData::Chara()->Item(uid)->CharaId, cid);
  EXPECT_EQ(UserData::Tutorial()->FlagIdList,
            std::vector<int32_t>{static_cast<int32_t>(Id::TUTORIAL_FLAGS::FIRST_HOME_START)});

  // A worse run keeps the best distance and still adds its gold.
  Send<ApiStageResult>(nullptr, uid, 1, uint64_t{100}, 50, 10, false, false);
  ResetUserData();
  ASSERT_TRUE(Login());
  EXPECT_EQ(UserData::Player()->MaxDistance, 4321u);
  EXPECT_EQ(UserData::Player()->Credit, 1300);
  EXPECT_EQ(Popup::System::QueuedCount(), 0);
}

}  // namespace
