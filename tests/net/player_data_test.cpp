// The player profile.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/master/master_data.h"
#include "net/endpoints/api_account.h"
#include "net/user/player_data.h"
#include "net/wire/serializer.h"

namespace {

using QvCoin = Network::Api::CommonQvCoinResultData;

// Drives one player profile through login, receipts and gameplay gains, and checks how each path
// changes the stored totals. The fixture loads three master constants that act as ceilings for
// credit, lifetime money and play time, and records each push switch in pushes_. Server values
// replace what is held, while AddMoney and AddPlayTime add to it and stop at a ceiling. The master
// table has to be loaded before a gain is applied, because the ceiling is looked up there.
class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MasterData::InitForTest(
        R"({"Constants":[{"id":4,"value":9999999},{"id":5,"value":2000000000},{"id":6,"value":360000}]})",
        Platform::SystemLanguage::JAPANESE));
    PlayerData::SetPushNotifier([this](bool on) { pushes_.push_back(on); });
  }
  void TearDown() override {
    // The notifier captures this fixture by pointer, and each test gets a new fixture object, so
    // it is cleared before the object goes away.
    PlayerData::SetPushNotifier(nullptr);
    MasterData::OnDestroy();
  }
  std::vector<bool> pushes_;
};

TEST_F(PlayerDataTest, DefaultsAfterConstruction) {
  const PlayerData p;
  EXPECT_EQ(p.QvID, "");
  EXPECT_EQ(p.UserID, "");
  EXPECT_EQ(p.UserName, "");
  EXPECT_TRUE(p.PushInfo);
  EXPECT_EQ(p.Currency(), 0);
  EXPECT_EQ(p.Credit + p.PlayTime + p.TotalMoney + p.SelectCharaUID + p.CharaMax + p.TitleId, 0);
  EXPECT_EQ(p.MaxDistance, 0u);
}

TEST_F(PlayerDataTest, LoginFillsEveryValueAndSwitchesPush) {
  PlayerData p;
  // The first number becomes the paid balance and the other two are summed into the free one: 3 +
  // 5 = 8, so Currency() is 10 + 8 = 18.
  const QvCoin coin{10, 3, 5};
  PlayerData::LoginValues login;
  login.name = "はしる";
  login.qv_id = "QV123";
  login.money = 250;
  // 2^40 + 7 does not fit in 32 bits, so a narrowing copy anywhere on the way to MaxDistance would
  // lose the high part and leave 7.
  login.high_score = (uint64_t{1} << 40) + 7;
  login.total_money = 900;
  login.total_play_time = 3600;
  login.qv_coin = &coin;
  // PushInfo starts out true, so only a login that really writes the flag can make it false.
  login.push_enabled = false;
  login.chara_max = 40;
  login.select_chara_uid = 12;
  login.title_id = 3;
  p.SetLogin("hash-1", login);
  EXPECT_EQ(p.UserID, "hash-1");
  EXPECT_EQ(p.UserName, "はしる");
  EXPECT_EQ(p.QvID, "QV123");
  EXPECT_EQ(p.PayCurrency, 10);
  EXPECT_EQ(p.FreeCurrency, 8);
  EXPECT_EQ(p.Currency(), 18);
  EXPECT_EQ(p.Credit, 250);
  EXPECT_EQ(p.MaxDistance, (uint64_t{1} << 40) + 7);
  EXPECT_EQ(p.TotalMoney, 900);
  EXPECT_EQ(p.PlayTime, 3600);
  EXPECT_FALSE(p.PushInfo);
  EXPECT_EQ(p.CharaMax, 40);
  EXPECT_EQ(p.SelectCharaUID, 12);
  EXPECT_EQ(p.TitleId, 3);
  // Every login switches the notifier, without a qv_coin the balances stay.
  login.qv_coin = nullptr;
  login.push_enabled = true;
  p.SetLogin("hash-1", login);
  EXPECT_EQ(p.Currency(), 18);
  // The order counts: false from the first login, true from the second, with no extra call in
  // between.
  EXPECT_EQ(pushes_, (std::vector<bool>{false, true}));
}

// Decoded login replies: a reply without the currency record (absent or nil) leaves both balances.
TEST_F(PlayerDataTest, LoginReplyWithoutCurrencyKeepsTheBalances) {
  const std::vector<uint8_t> kMoney = {0xA5, 'm', 'o', 'n', 'e', 'y', 0x05};  // "money": 5
  const std::vector<uint8_t> kCoinKey = {0xA7, 'q', 'v', '_', 'c', 'o', 'i', 'n'};
  // A MessagePack map of three entries, pay 1, ads 2 and free 3, which must end as 1 paid and 2 +
  // 3 = 5 free.
  const std::vector<uint8_t> kCoin = {0x83, 0xA3, 'p',  'a', 'y', 0x01, 0xA3, 'a', 'd',
                                      's',  0x02, 0xA4, 'f', 'r', 'e',  'e',  0x03};
  // Joins already encoded pieces behind a one-byte map header. n counts key/value pairs, not
  // pieces: the "nil" case passes three pieces but n is 2, since kMoney holds both its key and its
  // value. This header form has room for at most 15 pairs.
  auto map = [](int n, std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out{static_cast<uint8_t>(0x80 | n)};
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    int32_t pay, free;
  };
  const Case cases[] = {
      {"absent", map(1, {kMoney}), 7, 9},
      {"nil", map(2, {kCoinKey, {0xC0}, kMoney}), 7, 9},
      {"present", map(2, {kCoinKey, kCoin, kMoney}), 1, 5},
  };
  for (const Case& c : cases) {
    auto d = Network::Wire::MessagePackSerializer::Deserialize<Network::ApiLogin::ResultData>(c.body);
    ASSERT_TRUE(d.Ok() && d.value) << c.what;
    PlayerData p;
    // 7 and 9 differ from the 1 and 5 of the "present" case, so a kept balance cannot be mistaken
    // for a replaced one.
    p.PayCurrency = 7;
    p.FreeCurrency = 9;
    p.SetData("hash", *d.value);
    EXPECT_EQ(p.PayCurrency, c.pay) << c.what;
    EXPECT_EQ(p.FreeCurrency, c.free) << c.what;
    EXPECT_EQ(p.Credit, 5) << c.what;
  }
}

// A receipt carries the new total, not a difference: 250 followed by a receipt of 350 gives 350,
// not 600.
TEST_F(PlayerDataTest, ReceiptsReplaceTotals) {
  PlayerData p;
  p.Credit = 250;
  p.SetData(Network::Api::CommonMoneyResultData{350});
  EXPECT_EQ(p.Credit, 350);
  p.SetData(QvCoin{1, 2, 3});
  EXPECT_EQ(p.PayCurrency, 1);
  EXPECT_EQ(p.FreeCurrency, 5);
  // Zeros are applied like other amounts, so the free balance drops from 5 to 0. The second
  // argument goes to CharaMax.
  p.SetData(QvCoin{4, 0, 0}, 55);
  EXPECT_EQ(p.PayCurrency, 4);
  EXPECT_EQ(p.FreeCurrency, 0);
  EXPECT_EQ(p.CharaMax, 55);
}

struct MoneyCase {
  const char* name;
  int32_t credit, total, add;
  int32_t expect_credit, expect_total;
};

// Deriving from PlayerDataTest keeps its SetUp, so the ceilings are in place for each parameter
// set.
class PlayerMoneyTest : public PlayerDataTest, public ::testing::WithParamInterface<MoneyCase> {};

// Credit and TotalMoney receive the same amount but are cut separately. With credit 9999990, total
// 100 and 50 added, credit would be 10000040 and stops at 9999999, while the total still gets the
// full 50 and becomes 150.
TEST_P(PlayerMoneyTest, AddMoneyCapsEachTotalOnItsOwn) {
  const MoneyCase& c = GetParam();
  PlayerData p;
  p.Credit = c.credit;
  p.TotalMoney = c.total;
  p.AddMoney(c.add);
  EXPECT_EQ(p.Credit, c.expect_credit);
  EXPECT_EQ(p.TotalMoney, c.expect_total);
}

// In the last case both sums exceed the 32-bit range, so adding in int32_t would overflow before
// the ceiling is compared. Its total also starts above the ceiling and is brought back to
// 2000000000.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerMoneyTest,
                         ::testing::Values(MoneyCase{"plain", 100, 200, 50, 150, 250},
                                           MoneyCase{"creditStopsAtMax", 9999990, 100, 50, 9999999, 150},
                                           MoneyCase{"totalStopsAtMax", 0, 1999999990, 50, 50, 2000000000},
                                           MoneyCase{"nearIntLimitDoesNotWrap", 9999999, 2147483600,
                                                     2147483647, 9999999, 2000000000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, PlayTimeCapsAndDistanceKeepsTheBest) {
  PlayerData p;
  p.AddPlayTime(100);
  EXPECT_EQ(p.PlayTime, 100);
  // 100 + 400000 = 400100, which is cut to the 360000 of the master table.
  p.AddPlayTime(400000);
  EXPECT_EQ(p.PlayTime, 360000);
  p.UpdateDistance(500);
  // A shorter run leaves the record alone. Unlike the totals, the distance has no ceiling below
  // the limit of its type.
  p.UpdateDistance(20);
  EXPECT_EQ(p.MaxDistance, 500u);
  p.UpdateDistance(std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(p.MaxDistance, std::numeric_limits<uint64_t>::max());
}

// The replacement table has only id 1, so no ceiling is found and a gain is limited by int32_t
// alone: max - 1 plus 10 stops at max instead of turning negative. TearDown later drops this
// second table.
TEST_F(PlayerDataTest, WithoutTheMasterRowOnlyTheIntRangeCaps) {
  MasterData::OnDestroy();
  ASSERT_TRUE(
      MasterData::InitForTest(R"({"Constants":[{"id":1,"value":5}]})", Platform::SystemLanguage::JAPANESE));
  PlayerData p;
  p.AddMoney(5000);
  EXPECT_EQ(p.Credit, 5000);
  p.Credit = std::numeric_limits<int32_t>::max() - 1;
  p.AddMoney(10);
  EXPECT_EQ(p.Credit, std::numeric_limits<int32_t>::max());
}

TEST_F(PlayerDataTest, ProfileChanges) {
  PlayerData p;
  p.SetPushInfo(false);
  EXPECT_FALSE(p.PushInfo);
  EXPECT_EQ(pushes_, std::vector<bool>{false});
  p.ChangeUserName("name2");
  p.ChangeSelectCharaUID(8);
  p.ChangeTitleId(2);
  p.SetCurrency(1, 2, 3);
  p.SetMoney(77);
  EXPECT_EQ(p.UserName, "name2");
  EXPECT_EQ(p.SelectCharaUID, 8);
  EXPECT_EQ(p.TitleId, 2);
  EXPECT_EQ(p.PayCurrency, 1);
  EXPECT_EQ(p.FreeCurrency, 5);
  EXPECT_EQ(p.Credit, 77);
  p.SetAccount("h2", "Q2");
  EXPECT_EQ(p.UserID, "h2");
  EXPECT_EQ(p.QvID, "Q2");
  // SetHash replaces the user id alone, whereas SetAccount writes the id and QvID together, so
  // "Q2" must survive here.
  p.SetHash("h3");
  EXPECT_EQ(p.UserID, "h3");
  EXPECT_EQ(p.QvID, "Q2");
}

}  // namespace
