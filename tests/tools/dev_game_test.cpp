// The development server's game calls keep the player's totals consistent, the way the game reads them.

#include <gtest/gtest.h>

#include "net/endpoints/api_account.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_quest.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/api_tutorial.h"
#include "net/user/tutorial_data.h"
#include "tools/dev_client.h"
#include "tools/dev_server/handlers.h"

namespace {

using namespace Network;

// Plays a fresh account against an in-process development server and checks that what each call
// reports agrees with what the server holds afterwards. SetUp starts the server and creates the
// player; the hash from that reply identifies the player in later calls. Tests act through Call
// and read the state back through Profile and Charas, which ask the server again each time, so a
// copy taken earlier shows the state before an action. Profile and Charas need a reply that
// carries a record. Refused requests are expected to answer 1004.
class DevGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The records are serialized from the first call on, so the resolver is registered before it.
    Wire::RegisterDefaultResolver();
    DevServer::Options options;
    // Port 0 lets the system choose a free one, so the address is known once the server has
    // started.
    options.port = 0;
    server_ = std::make_unique<DevServer::Server>(options);
    DevServer::RegisterAll(*server_);
    ASSERT_TRUE(server_->Start()) << server_->Error();
    ApiCreate::SendData send;
    send.name = "runner";
    auto a = DevTest::CallApi<ApiCreate>(*server_, send);
    ASSERT_TRUE(a.record && a.record->hash);
    hash_ = *a.record->hash;
  }
  void TearDown() override {
    // The client side is shut down before the server it talks to.
    Platform::Http::Shutdown();
    server_->Stop();
  }
  template <class A>
  DevTest::Answer<typename A::ResultData> Call(const typename A::SendData& send = {}) {
    return DevTest::CallApi<A>(*server_, send, hash_);
  }
  ApiLogin::ResultData Profile() { return *Call<ApiLogin>().record; }
  std::vector<Api::CommonCharaResultData> Charas() { return Call<ApiUserCharaList>().record->charas; }

  std::unique_ptr<DevServer::Server> server_;
  std::string hash_;
};

TEST_F(DevGameTest, TutorialDrawGivesOneCharacterOnce) {
  auto list = Call<ApiTutorialGachaList>();
  ASSERT_TRUE(list.record);
  ASSERT_EQ(list.record->gachas.size(), 1u);
  const auto& g = list.record->gachas[0];
  ApiTutorialGachaPlay::SendData draw;
  draw.gacha_id = g.id;
  draw.button_id = g.btns.at(0).id;
  auto first = Call<ApiTutorialGachaPlay>(draw);
  ASSERT_TRUE(first.record);
  ASSERT_EQ(first.record->charas.size(), 1u);
  EXPECT_TRUE(first.record->charas[0].isnew);
  // The repeat is refused, and the character count below shows that it gave nothing either.
  EXPECT_EQ(Call<ApiTutorialGachaPlay>(draw).result, 1004);
  EXPECT_EQ(Charas().size(), 1u);
}

// The tutorial offers its second draw, the gold gacha's single draw, as free: it is listed at no price and
// charges nothing from the tutorial run's end until that draw's step is done, and costs again after.
TEST_F(DevGameTest, TheTutorialsSecondDrawIsFreeOnlyWhileItIsTheTutorialsStep) {
  int32_t gold_gacha = 0;
  // Finds the gold gacha's button for one draw and, on the way, stores that gacha's id in
  // gold_gacha; draw_gold relies on it, so this has to run first. When nothing matches it records
  // a failure and returns an empty button.
  const auto gold_one = [&]() -> ApiGachaList::GachaButtonResultData {
    auto list = Call<ApiGachaList>();
    for (const auto& g : list.record->gachas)
      if (g.type == Id::GACHA_TYPE::GOLD)
        for (const auto& b : g.btns)
          if (b.cnt == 1) return gold_gacha = g.id, b;
    ADD_FAILURE() << "no single gold draw listed";
    return {};
  };
  const auto draw_gold = [&](int32_t button) {
    ApiGachaPlay::SendData d;
    d.gacha_id = gold_gacha;
    d.button_id = button;
    return Call<ApiGachaPlay>(d);
  };
  // The assertion leaves just this lambda when it fails; the test itself goes on.
  const auto flag = [&](Id::TUTORIAL_FLAGS f) {
    ApiTutorialComplete::SendData s;
    s.tutorial_flag_id = static_cast<int32_t>(f);
    ASSERT_EQ(Call<ApiTutorialComplete>(s).result, 0);
  };
  const int32_t price = gold_one().prc;
  ASSERT_GT(price, 0) << "a new account pays for a gold draw before the tutorial run";
  flag(Id::TUTORIAL_FLAGS::GAME_END);
  const auto free_one = gold_one();
  EXPECT_EQ(free_one.prc, 0);
  // Read after the flag is set and just before the free draw, so the difference is that draw's
  // alone.
  const int64_t money = Profile().money;
  const auto free_draw = draw_gold(free_one.id);
  ASSERT_TRUE(free_draw.record) << free_draw.result << " " << free_draw.error;
  EXPECT_EQ(Profile().money, money) << "the draw shown as free charged gold";
  flag(Id::TUTORIAL_FLAGS::SECOND_GACHA_END);
  EXPECT_EQ(gold_one().prc, price);
  // The same button id as the free draw: the price depends on the tutorial's progress and not on a
  // separate button.
  const auto paid = draw_gold(free_one.id);
  ASSERT_TRUE(paid.record);
  EXPECT_EQ(Profile().money, money - price);
}

TEST_F(DevGameTest, DrawsPayAndReportTheTotalsAfterwards) {
  auto list = Call<ApiGachaList>();
  ASSERT_TRUE(list.record);
  const auto before = Profile();
  for (const auto& g : list.record->gachas) {
    for (const auto& b : g.btns) {
      SCOPED_TRACE(b.id);
      // Read again for each button, because the draws before it have already changed the balances.
      const auto p = Profile();
      ApiGachaPlay::SendData draw;
      draw.gacha_id = g.id;
      draw.button_id = b.id;
      auto a = Call<ApiGachaPlay>(draw);
      // Gold prices are held against the gold, other prices against the free, advert and paid
      // coins together. With 30 free, 10 advert and 5 paid coins a price of 40 is affordable, as
      // 45 >= 40.
      const bool affordable =
          b.type == Id::GACHA_COST_TYPES::MONEY
              ? p.money >= b.prc
              : p.qv_coin.value().free + p.qv_coin.value().ads + p.qv_coin.value().pay >= b.prc;
      if (!affordable) {
        EXPECT_EQ(a.result, 1004);
        continue;
      }
      ASSERT_TRUE(a.record);
      EXPECT_EQ(static_cast<int>(a.record->charas.size()), b.cnt);
      // Both balances come back whichever of the two was charged, and they are totals after the
      // draw, not the amounts taken.
      ASSERT_EQ(a.record->money.size(), 1u);
      ASSERT_EQ(a.record->qv_coin.size(), 1u);
      const auto after = Profile();
      EXPECT_EQ(a.record->money[0].qty, after.money);
      EXPECT_EQ(a.record->qv_coin[0].free, after.qv_coin.value().free);
      if (b.type == Id::GACHA_COST_TYPES::MONEY) {
        EXPECT_EQ(after.money, p.money - b.prc);
      }
    }
  }
  // Shows that something was really paid; if each button had been too dear, the loop would have
  // passed without a single draw.
  EXPECT_LT(Profile().money + Profile().qv_coin.value().free, before.money + before.qv_coin.value().free);
  // A gacha that exists with a button it does not have.
  ApiGachaPlay::SendData bogus;
  bogus.gacha_id = 1;
  bogus.button_id = 999;
  EXPECT_EQ(Call<ApiGachaPlay>(bogus).result, 1004);
}

TEST_F(DevGameTest, PowerUpAndCombineChangeOnlyWhatTheyShould) {
  ApiGachaPlay::SendData draw;
  draw.gacha_id = 1;
  draw.button_id = 11;
  // The gold gacha costs 1000 a draw: the one draw spends the starting gold; two more for coins.
  ASSERT_EQ(Call<ApiGachaPlay>(draw).result, 0);
  EXPECT_EQ(Profile().money, 0);
  draw.gacha_id = 2;
  draw.button_id = 21;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Call<ApiGachaPlay>(draw).result, 0);
  auto charas = Charas();
  ASSERT_EQ(charas.size(), 3u);
  // A power-up step costs the character's own points (the master's power_up_cost: 100 * (1 + id % 5) in
  // the development data), never gold, and stops at the master's maximum (10).
  const int32_t cost = 100 * (1 + charas[0].cid % 5);
  // One point below the price. A character with cid 3 costs 100 * (1 + 3) = 400 a step, so it is
  // given 399.
  ASSERT_TRUE(DevTest::SetCharaPoints(*server_, hash_, charas[0].uid, cost - 1));
  ApiCharaPowerUp::SendData up;
  up.chara_uid = charas[0].uid;
  up.place_id = 4;
  EXPECT_EQ(Call<ApiCharaPowerUp>(up).result, 1004) << "one point short";
  // Room for 20 steps at that price, so the refusal at the maximum below is not caused by a lack
  // of points.
  ASSERT_TRUE(DevTest::SetCharaPoints(*server_, hash_, charas[0].uid, cost * 20));
  const int32_t gold = Profile().money;
  auto powered = Call<ApiCharaPowerUp>(up);
  ASSERT_TRUE(powered.record && powered.record->chara);
  // Place 4 raises flight, here from 1 to 2, and one step's cost leaves 19 of the 20.
  EXPECT_EQ(powered.record->chara->fly, 2);
  EXPECT_EQ(powered.record->chara->kp, cost * 19);
  EXPECT_EQ(Profile().money, gold) << "no gold is taken";
  // Eight more steps take flight from 2 to 10; the ninth is refused.
  for (int level = 3; level <= 10; ++level) ASSERT_EQ(Call<ApiCharaPowerUp>(up).result, 0) << level;
  EXPECT_EQ(Call<ApiCharaPowerUp>(up).result, 1004) << "flight is at its maximum";
  up.place_id = 1;
  EXPECT_EQ(Call<ApiCharaPowerUp>(up).result, 0) << "the shadow is not";
  // Fetched again after the power-ups, so the tkp values added up below are the current ones.
  charas = Charas();

  ApiCharaLock::SendData lock;
  lock.chara_uid = charas[2].uid;
  lock.is_lock = true;
  ASSERT_EQ(Call<ApiCharaLock>(lock).result, 0);
  ApiCharaMix::SendData mix;
  mix.base_uid = charas[0].uid;
  // One free and one locked material: the locked one refuses the whole request, and the free one
  // is still there for the next mix.
  mix.material_uids = {charas[1].uid, charas[2].uid};
  EXPECT_EQ(Call<ApiCharaMix>(mix).result, 1004);  // a locked material
  mix.material_uids = {charas[1].uid};
  auto mixed = Call<ApiCharaMix>(mix);
  ASSERT_TRUE(mixed.record && mixed.record->chara);
  // The base takes over the material's tkp, and the material is used up, which leaves two of the
  // three characters.
  EXPECT_EQ(mixed.record->chara->tkp, charas[0].tkp + charas[1].tkp);
  EXPECT_EQ(Charas().size(), 2u);
  mix.material_uids = {charas[0].uid};
  EXPECT_EQ(Call<ApiCharaMix>(mix).result, 1004);  // itself
}

TEST_F(DevGameTest, RunsOpenStagesPayGoldAndOneAdvertBonus) {
  EXPECT_EQ(Call<ApiStageList>().record->stage_ids, (std::vector<int32_t>{1}));
  const auto before = Profile();
  ApiStageResult::SendData run;
  run.stage_id = 1;
  // Larger than 32 bits can hold (4294967295), so a score narrowed on the way would come back
  // changed.
  run.score = 5000000000ull;
  run.gold = 120;
  run.time = 65;
  run.is_clear = true;
  auto r = Call<ApiStageResult>(run);
  ASSERT_TRUE(r.record);
  // Clearing stage 1 opens stage 2.
  EXPECT_EQ(Call<ApiStageList>().record->stage_ids, (std::vector<int32_t>{1, 2}));
  const auto after = Profile();
  EXPECT_EQ(after.money, before.money + 120);
  EXPECT_EQ(after.high_score, 5000000000ull);
  EXPECT_EQ(after.total_play_time, 65);

  ApiGameResultAds::SendData ads;
  // An id that is not this run's: the call still answers with a record, but the bonus in it is 0.
  ads.log_id = r.record->log_id + 1;
  EXPECT_EQ(Call<ApiGameResultAds>(ads).record->add_gold, 0);
  ads.log_id = r.record->log_id;
  // The first claim for the run pays; the repeat below answers with 0 gold and not with an error.
  EXPECT_GT(Call<ApiGameResultAds>(ads).record->add_gold, 0);
  EXPECT_EQ(Call<ApiGameResultAds>(ads).record->add_gold, 0);

  // A run of a later stage that isn't open yet opens nothing.
  run.stage_id = 5;
  // The run itself is accepted; the list staying at two stages is what shows that nothing was
  // opened.
  ASSERT_EQ(Call<ApiStageResult>(run).result, 0);
  EXPECT_EQ(Call<ApiStageList>().record->stage_ids.size(), 2u);
}

TEST_F(DevGameTest, QuestsAndPresentsAreCollectedOnce) {
  auto quests = Call<ApiQuestList>();
  ASSERT_TRUE(quests.record);
  EXPECT_EQ(quests.record->quests.at(0).state, ApiQuestList::QuestState::STATE_DISP);
  ApiGetQuestReward::SendData take;
  take.quest_id = 1;
  // Claiming before the quest is cleared is refused. One finished run then moves it from shown to
  // cleared, and the claim to received.
  EXPECT_EQ(Call<ApiGetQuestReward>(take).result, 1004);
  ApiStageResult::SendData run;
  run.stage_id = 1;
  ASSERT_EQ(Call<ApiStageResult>(run).result, 0);
  EXPECT_EQ(Call<ApiQuestList>().record->quests.at(0).state, ApiQuestList::QuestState::STATE_CLEAR);
  auto got = Call<ApiGetQuestReward>(take);
  ASSERT_TRUE(got.record);
  // The quantity is the gold balance after the reward, not the size of the reward.
  EXPECT_EQ(got.record->reward.money.at(0).qty, Profile().money);
  EXPECT_EQ(Call<ApiGetQuestReward>(take).result, 1004);
  EXPECT_EQ(Call<ApiQuestList>().record->quests.at(0).state, ApiQuestList::QuestState::STATE_RECEIVED);

  auto boxes = Call<ApiUserPresentList>();
  ASSERT_TRUE(boxes.record);
  ASSERT_EQ(boxes.record->present_boxes.size(), 1u);
  // Taken before the box is opened; the reply carries the new balance, which must be above it.
  const int32_t coins = Profile().qv_coin.value().free;
  ApiPresentReceive::SendData one;
  one.box_uid = boxes.record->present_boxes[0].uid;
  auto received = Call<ApiPresentReceive>(one);
  ASSERT_TRUE(received.record);
  EXPECT_GT(received.record->qv_coin.at(0).free, coins);
  // The welcome box holds coins only: no gold balance in the reply, so no "gold 0" line in the game.
  EXPECT_TRUE(received.record->money.empty());
  EXPECT_EQ(Call<ApiPresentReceive>(one).result, 1004);
  // A received box stays in the list with its flag set.
  EXPECT_TRUE(Call<ApiUserPresentList>().record->present_boxes[0].rcvd);
  // Nothing left: the receive-all reply holds no balances at all.
  auto all = Call<ApiPresentReceiveAll>();
  ASSERT_TRUE(all.record);
  EXPECT_TRUE(all.record->rewards.qv_coin.empty());
  EXPECT_TRUE(all.record->rewards.money.empty());
}

TEST_F(DevGameTest, HomeAndTitles) {
  auto home = Call<ApiHomeLoad>();
  ASSERT_TRUE(home.record);
  EXPECT_FALSE(home.record->tickers.empty());
  // A new account owns title 1 alone, so choosing title 2 below is refused.
  EXPECT_EQ(Call<ApiUserTitleList>().record->title_ids, (std::vector<int32_t>{1}));
  ApiTitleSelect::SendData title;
  title.title_id = 2;
  EXPECT_EQ(Call<ApiTitleSelect>(title).result, 1004);
  title.title_id = 1;
  EXPECT_EQ(Call<ApiTitleSelect>(title).result, 0);
  // Read back from the profile to show that the choice was stored.
  EXPECT_EQ(Profile().title_id, 1);
}

}  // namespace
