// The user-data hub: life cycle, goods received, the account check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/files.h"
#include "net/user/user_data.h"
#include "net/wire/serializer.h"
#include "platform/io/preferences.h"

namespace {

using Receive = Network::Api::CommonReceiveResultData;

// Checks the hub that owns the player, character, tutorial and present stores, mainly how a
// receipt is spread over them. CommonReceive passes characters to one store and the first money
// and coin records to the player. Init has to run before the stores are used, and OnDestroy leaves
// the accessors returning null. The last tests need no hub: they cover the saved account hash, the
// present list and the parsing of its time limits. This helper derives cid from uid, so uid 4 is
// expected back as character 40.
Network::Api::CommonCharaResultData Chara(int32_t uid) {
  Network::Api::CommonCharaResultData c;
  c.uid = uid;
  c.cid = uid * 10;
  return c;
}

// Starts each test with one owned character and with balances that are neither zero nor equal, so
// an untouched value can be told from a reset or swapped one.
class UserDataHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserData::Init();
    UserData::Player()->Credit = 250;
    UserData::Player()->PayCurrency = 7;
    UserData::Player()->FreeCurrency = 9;
    UserData::Chara()->SetData(Chara(1));
  }
  void TearDown() override { UserData::OnDestroy(); }
};

// Pairs a receipt with the state expected after it is applied to the fixture's start values;
// charas is the total count, including the character already owned.
struct ReceiveCase {
  const char* name;
  Receive res;
  int charas;
  int32_t credit, pay, free;
};

// Builds a receipt from plain lists, so a case names only what it contains. An empty list stands
// for a kind of goods that was not received.
Receive With(std::vector<int32_t> uids, std::vector<Network::Api::CommonQvCoinResultData> coin,
             std::vector<Network::Api::CommonMoneyResultData> money, std::vector<int32_t> titles = {}) {
  Receive r;
  for (int32_t u : uids) r.charas.push_back(Chara(u));
  r.qv_coin = std::move(coin);
  r.money = std::move(money);
  r.title_ids = std::move(titles);
  return r;
}

class UserDataReceiveTest : public UserDataHubTest, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(UserDataReceiveTest, AppliesCharactersAndFirstTotals) {
  const ReceiveCase& c = GetParam();
  UserData::CommonReceive(c.res);
  EXPECT_EQ(UserData::Chara()->Count(), c.charas);
  EXPECT_EQ(UserData::Player()->Credit, c.credit);
  EXPECT_EQ(UserData::Player()->PayCurrency, c.pay);
  EXPECT_EQ(UserData::Player()->FreeCurrency, c.free);
}

// Only the first record of a kind counts, and it replaces the total: coins {1, 2, 3} give 1 paid
// and 2 + 3 = 5 free, and {50, 50, 50} is ignored. In "everything", uid 5 joins uid 1 for a count
// of 2, credit becomes 1, and {10, 3, 5} gives 10 and 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataReceiveTest,
    ::testing::Values(ReceiveCase{"onlyMoney", With({}, {}, {{350}}), 1, 350, 7, 9},
                      ReceiveCase{"twoMoneyRecordsFirstWins", With({}, {}, {{400}, {999}}), 1, 400, 7, 9},
                      ReceiveCase{"emptyCoinKeepsBalances", With({}, {}, {}), 1, 250, 7, 9},
                      ReceiveCase{"coinReplaces", With({}, {{1, 2, 3}, {50, 50, 50}}, {}), 1, 250, 1, 5},
                      ReceiveCase{"onlyTitlesChangesNothing", With({}, {}, {}, {4, 5}), 1, 250, 7, 9},
                      ReceiveCase{"charasAdded", With({2, 3}, {}, {}), 3, 250, 7, 9},
                      ReceiveCase{"everything", With({5}, {{10, 3, 5}}, {{1}}), 2, 1, 10, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// Goods received never overwrite a character already owned: only new uids are added.
TEST_F(UserDataHubTest, ReceivedCharactersKeepTheOwnedRecords) {
  // Marks the owned record with a value that a rebuilt one would not carry over.
  UserData::Chara()->Item(1)->KP = 9;
  Receive r = With({1, 4}, {}, {});
  // Makes the incoming uid 1 differ from the owned one, whose CharaId is 10; seeing 777 afterwards
  // would mean it had been overwritten.
  r.charas[0].cid = 777;
  UserData::CommonReceive(r);
  ASSERT_EQ(UserData::Chara()->Count(), 2);
  EXPECT_EQ(UserData::Chara()->Item(1)->CharaId, 10);
  EXPECT_EQ(UserData::Chara()->Item(1)->KP, 9);
  // Item returns a pointer, so the test stops here if uid 4 was not added, before the next line
  // follows it.
  ASSERT_NE(UserData::Chara()->Item(4), nullptr);
  EXPECT_EQ(UserData::Chara()->Item(4)->CharaId, 40);
}

// The pointer form takes null as nothing received, so a caller can pass on an optional record
// without testing it first.
TEST_F(UserDataHubTest, NoRecordDoesNothing) {
  UserData::CommonReceive(nullptr);
  EXPECT_EQ(UserData::Player()->Credit, 250);
  EXPECT_EQ(UserData::Chara()->Count(), 1);
}

// The quantity is a two-byte number with the high byte first: 0x01 0x2C is 256 + 44 = 300. The
// missing coin and character keys decode to empty lists, so the balances stay at 7 + 9 = 16 and
// the one character remains.
TEST_F(UserDataHubTest, DecodedReceiptWithAbsentKeysAppliesNothingElse) {
  // {"money": [{"qty": 300}]}
  const std::vector<uint8_t> bytes{0x81, 0xA5, 'm', 'o', 'n', 'e',  'y',  0x91,
                                   0x81, 0xA3, 'q', 't', 'y', 0xCD, 0x01, 0x2C};
  auto d = Network::Wire::MessagePackSerializer::Deserialize<Receive>(bytes);
  ASSERT_TRUE(d.Ok() && d.value);
  UserData::CommonReceive(*d.value);
  EXPECT_EQ(UserData::Player()->Credit, 300);
  EXPECT_EQ(UserData::Player()->Currency(), 16);
  EXPECT_EQ(UserData::Chara()->Count(), 1);
}

TEST_F(UserDataHubTest, InitMakesFreshStoresAndOnDestroyDropsThem) {
  UserData::Tutorial()->AddData(101);
  // SetUp has already called Init, so this call replaces live stores without an OnDestroy in
  // between.
  UserData::Init();
  EXPECT_EQ(UserData::Player()->Credit, 0);
  EXPECT_EQ(UserData::Chara()->Count(), 0);
  EXPECT_EQ(UserData::Present()->Count(), 0);
  EXPECT_TRUE(UserData::Tutorial()->FlagIdList.empty());
  UserData::OnDestroy();
  EXPECT_EQ(UserData::Player(), nullptr);
  EXPECT_EQ(UserData::Chara(), nullptr);
  EXPECT_EQ(UserData::Tutorial(), nullptr);
  UserData::CommonReceive(With({1}, {{1, 1, 1}}, {{1}}));  // nothing to apply to, nothing breaks
  // Destroying again with no stores left must do nothing; TearDown then does so once more.
  UserData::OnDestroy();
}

TEST(UserDataAccountTest, UserExistsOnceAHashIsSaved) {
  // Uses a preferences file of its own, and clears it first because one left by an earlier run
  // could already hold a hash. No Init is needed, since the answer comes from the preferences and
  // not from the player store.
  Platform::Preferences::SetPathForTest(Platform::Files::DataFolder() + "/net_prefs_user_exist.json");
  Platform::Preferences::DeleteAll();
  EXPECT_FALSE(UserData::IsUserExist());
  Platform::Preferences::SetString(PlayerData::kPrefUserId, "");
  EXPECT_FALSE(UserData::IsUserExist());
  Platform::Preferences::SetString(PlayerData::kPrefUserId, "abc");
  EXPECT_TRUE(UserData::IsUserExist());
  Platform::Preferences::DeleteAll();
}

TEST(PresentDataTest, ListKeysBoxesAndTellsUnreceivedOnes) {
  // The list keeps a pointer to the player and reads HolderMax through it, so the player is
  // declared first and outlives the list.
  PlayerData player;
  player.PresentHolderMax = 30;
  PresentDataList list(&player);
  list.SetData(
      {PresentData(1, true, "2024-05-01 12:00:00", "t1", "x1", {}),
       PresentData(2, true, "2050-01-01", "t2", "x2", {Network::Api::CommonItemResultData{2, 0, 100}})});
  // The second constructor argument tells whether a box was received. Both are, so there is
  // nothing left to collect.
  EXPECT_FALSE(list.CheckReceipt());
  // Box 2 is sent again as unreceived. It replaces the entry with the same id, so the count stays
  // 2 and CheckReceipt turns true. Its unreadable limit leaves Limit without a value and does not
  // reject the box.
  list.SetData({PresentData(2, false, "bad", "t2", "x2", {})});
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.CheckReceipt());
  EXPECT_EQ(list.HolderMax(), 30);
  EXPECT_FALSE(list.Item(2)->Limit.has_value());
  ASSERT_TRUE(list.Item(1)->Limit.has_value());
  EXPECT_EQ(list.Item(1)->Limit->year, 2024);
  EXPECT_EQ(list.Item(1)->Limit->hour, 12);
}

// The numbers matter only when ok is true; rejected texts carry zeros as filler.
struct LimitCase {
  const char* text;
  bool ok;
  int year, month, day, hour, minute, second;
};

class PresentLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PresentLimitTest, ParsesDateAndTime) {
  const LimitCase& c = GetParam();
  const auto dt = PresentData::ParseLimit(c.text);
  ASSERT_EQ(dt.has_value(), c.ok) << c.text;
  // A text that was rightly rejected ends here, as there is no date to read.
  if (!dt) return;
  EXPECT_EQ(dt->year, c.year);
  EXPECT_EQ(dt->month, c.month);
  EXPECT_EQ(dt->day, c.day);
  EXPECT_EQ(dt->hour, c.hour);
  EXPECT_EQ(dt->minute, c.minute);
  EXPECT_EQ(dt->second, c.second);
}

// Accepts dashes, slashes or the Japanese date signs, and one-digit months and days. Parts of the
// time that are left out become 0, so "09:05" gives 9, 5, 0. Month 13, hour 25, a missing day and
// digits without separators are refused as a whole, with no partial date returned.
INSTANTIATE_TEST_SUITE_P(Cases, PresentLimitTest,
                         ::testing::Values(LimitCase{"2024-05-01 12:34:56", true, 2024, 5, 1, 12, 34, 56},
                                           LimitCase{"2050/12/31", true, 2050, 12, 31, 0, 0, 0},
                                           LimitCase{"2024年5月1日 09:05", true, 2024, 5, 1, 9, 5, 0},
                                           LimitCase{"", false, 0, 0, 0, 0, 0, 0}, LimitCase{"2024-13-01", false, 0, 0, 0, 0, 0, 0},
                                           LimitCase{"2024-05", false, 0, 0, 0, 0, 0, 0}, LimitCase{"20240501", false, 0, 0, 0, 0, 0, 0},
                                           LimitCase{"2024-05-01 25:00:00", false, 0, 0, 0, 0, 0, 0}));

}  // namespace
