/*
 * Builds the master tables from JSON strings and reads the rows back through the static MasterData
 * accessors. The tables are shared by the whole process, so the fixture drops them after each
 * test, and several tests build again over tables that already exist. A lookup of an absent id
 * raises a running counter, so the tests compare that counter before and after instead of
 * expecting a fixed number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "data/settings/config.h"
#include "data/master/master_data.h"
#include "tools/content/master_content.h"

namespace {

using Lang = Platform::SystemLanguage;

class MasterTables : public ::testing::Test {
 protected:
  void TearDown() override { MasterData::OnDestroy(); }
  // The ASSERT macros return from Build only, not from the test that called it. The code after the
  // call still runs when a build fails, with the failure already recorded.
  void Build(const std::string& json, Lang lang = Lang::JAPANESE) {
    ASSERT_TRUE(MasterData::InitForTest(json, lang)) << MasterData::LastError();
    ASSERT_TRUE(MasterData::Ready());
  }
};

TEST_F(MasterTables, LookupsByIdReturnTheFileRows) {
  Build(MasterContent::BuildJson());
  EXPECT_EQ(MasterData::Chara()->Item(3).disp_name, "モリオ");
  EXPECT_EQ(MasterData::Chara()->Item(8).id, 8);
  EXPECT_EQ(MasterData::Constants()->Item(Id::CONSTANTS::NAME_MAX_).value, 10);
  EXPECT_EQ(MasterData::Constants()->Item(Id::CONSTANTS::CHARA_EXTENSION_COUNT).value, 10);
  EXPECT_FLOAT_EQ(MasterData::ConstantsFloat()->Item(Id::CONSTANTSFLOAT::CAMERA_ZMIN).value, -900.0f);
  EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_DECIDE), "決定");
  EXPECT_EQ(MasterData::PowerUpPlaces()->Length(), 4);
  EXPECT_EQ(MasterData::PowerUpPlaces()->Item(3).name, "ジャンプ");
  EXPECT_EQ(MasterData::Skill()->Item(2).name, "ブースト");
  EXPECT_EQ(MasterData::CharaKind()->Length(), 8);
  EXPECT_EQ(MasterData::StageDetail()->Item(2).naraku_max, 4);
  EXPECT_EQ(MasterData::Stages()->Item(4).goal, 4000);
  EXPECT_EQ(MasterData::SkillLevelUpRate()->Item(2).rate, 50);
  EXPECT_EQ(MasterData::Titles()->Item(5).text, "称号5");
  EXPECT_EQ(MasterData::Quests()->Item(2).reward_set_id, 2);
  EXPECT_EQ(MasterData::QuestRewardSets()->Item(1).name, "報酬セット1");
  EXPECT_EQ(MasterData::ItemTypes()->Item(1).name, "ゴールド");
  EXPECT_EQ(MasterData::Gachas()->Item(2).name, "プレミアムガチャ");
  EXPECT_EQ(MasterData::AtlasListBg()->ItemList().size(), 4u);
  EXPECT_EQ(MasterData::TutorialItem()->ItemList().size(), 6u);
  EXPECT_EQ(MasterData::Enemy()->ItemList().size(), 5u);
  EXPECT_EQ(MasterData::QuestRewards()->Values().size(), 5u);
}

TEST_F(MasterTables, DevelopmentFileHoldsEveryKeyTheGameNames) {
  Build(MasterContent::BuildJson());
  const int before = MasterBase::MissingLookups();
  for (Id::SYSTEM_TEXT id : Id::kAllSystemTexts) {
    EXPECT_FALSE(MasterData::TextSystem()->Item(id).empty()) << static_cast<int>(id);
  }
  // A missing constant reads as 0, which a held row could hold as well, so the values are dropped
  // and only the miss counter decides. Ids 1 to 25 must all be present.
  for (int id = 1; id <= 25; ++id) (void)MasterData::Constants()->Item(static_cast<Id::CONSTANTS>(id));
  for (int id = 1; id <= 22; ++id)
    (void)MasterData::ConstantsFloat()->Item(static_cast<Id::CONSTANTSFLOAT>(id));
  EXPECT_EQ(MasterBase::MissingLookups(), before);
  // These ids are kept in a list of their own, apart from kAllSystemTexts, so they are plain ints
  // and need the cast.
  for (const int id : MasterContent::kScriptOnlyTexts)
    EXPECT_FALSE(MasterData::TextSystem()->Item(static_cast<Id::SYSTEM_TEXT>(id)).empty()) << id;
  // A row named by neither list would make the table longer than the sum, so a text added to the
  // file needs an entry in one of the two lists.
  EXPECT_EQ(MasterData::TextSystem()->Length(),
            static_cast<int>(std::size(Id::kAllSystemTexts) + std::size(MasterContent::kScriptOnlyTexts)));
  EXPECT_EQ(MasterData::Constants()->GetULong(Id::CONSTANTS::GAME_MAX_LENGTH_HI), 9999999999ull);
}

// The result is hi * 1,000,000,000 + lo, worked out with signs in 64 bits and returned as
// unsigned. For hi -1 and lo 5 that is -1,000,000,000 + 5 = -999,999,995, wrapped to uint64_t.
TEST_F(MasterTables, GetULongJoinsHighAndLowParts) {
  struct Case {
    int32_t hi;
    int32_t lo;
    uint64_t expected;
  };
  const Case cases[] = {
      {9, 999999999, 9999999999ull},
      {0, 0, 0},
      {0, -1, UINT64_MAX},  // the low part is sign-extended
      {-1, 5, static_cast<uint64_t>(-999999995LL)},
      {-3, -7, static_cast<uint64_t>(-3000000007LL)},
      {INT32_MAX, INT32_MAX, 2147483647000000000ull + 2147483647ull},
      {INT32_MIN, INT32_MIN, static_cast<uint64_t>(-2147483648000000000LL - 2147483648LL)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hi) + " " + std::to_string(c.lo));
    // The high part goes in row 10 and the low part in row 11, while GetULong is given only the id
    // of the high one. Each pass builds over the tables of the pass before.
    Build(R"({"Constants":[{"id":10,"value":)" + std::to_string(c.hi) + R"(},{"id":11,"value":)" +
          std::to_string(c.lo) + "}]}");
    EXPECT_EQ(MasterData::Constants()->GetULong(Id::CONSTANTS::GAME_MAX_LENGTH_HI), c.expected);
  }
}

TEST_F(MasterTables, TextColumnFollowsTheLanguageAtBuildTime) {
  // Row 28 is read back as COMMON_DECIDE and row 29 as COMMON_BACK.
  const std::string json =
      R"({"TextSystem":[{"id":28,"ja":"決定","en":"Decide"},{"id":29,"ja":"戻る","en":"Back"}]})";
  struct Case {
    Lang lang;
    const char* decide;
    const char* back;
  };
  // Japanese takes the "ja" column. English, another language and a number outside the enum all
  // take "en".
  for (const Case& c :
       {Case{Lang::JAPANESE, "決定", "戻る"}, Case{Lang::ENGLISH, "Decide", "Back"},
        Case{Lang::KOREAN, "Decide", "Back"}, Case{static_cast<Lang>(999), "Decide", "Back"}}) {
    SCOPED_TRACE(static_cast<int>(c.lang));
    // The column is chosen while building, so a change of language needs a new build.
    Build(json, c.lang);
    EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_DECIDE), c.decide);
    EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_BACK), c.back);
  }
}

TEST_F(MasterTables, ListsAndIdsKeepFileOrder) {
  // The ids are deliberately out of order, so a table that sorted its rows by id would fail here.
  Build(R"({"Stages":[{"id":5},{"id":2},{"id":9}],"AtlasListBg":[{"id":3},{"id":1},{"id":2}],)"
        R"("QuestRewards":[{"id":30},{"id":10},{"id":20}],"Chara":[{"id":7},{"id":1}]})");
  EXPECT_EQ(MasterData::Stages()->IdList(), (std::vector<int32_t>{5, 2, 9}));
  std::vector<int32_t> bg;
  for (const auto& r : MasterData::AtlasListBg()->ItemList()) bg.push_back(r.id);
  EXPECT_EQ(bg, (std::vector<int32_t>{3, 1, 2}));
  std::vector<int32_t> rewards;
  for (const auto& r : MasterData::QuestRewards()->Values()) rewards.push_back(r.id);
  EXPECT_EQ(rewards, (std::vector<int32_t>{30, 10, 20}));
  EXPECT_EQ(MasterData::Chara()->Keys(), (std::vector<int32_t>{7, 1}));
  // Item takes an id, not a position: row 10 is the second of three.
  EXPECT_EQ(MasterData::QuestRewards()->Item(10).id, 10);
}

TEST_F(MasterTables, UnknownIdsAreReportedAndReadAsZeroRows) {
  Build(R"({"Chara":[{"id":1,"name":"a","rarity":3}],"TextSystem":[{"id":1,"ja":"x"}]})");
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so each lookup can sit in the
    // table and run later, between the two counter readings.
    bool (*lookup)();
  };
  const Case cases[] = {
      {"chara",
       [] { return MasterData::Chara()->Item(2).name.empty() && MasterData::Chara()->Item(2).rarity == 0; }},
      {"empty table", [] { return MasterData::Gachas()->Item(1).id == 0; }},
      {"constant", [] { return MasterData::Constants()->Item(Id::CONSTANTS::NAME_MAX_).value == 0; }},
      {"text", [] { return MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_BACK).empty(); }},
      {"ulong", [] { return MasterData::Constants()->GetULong(Id::CONSTANTS::GAME_MAX_LENGTH_HI) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = MasterBase::MissingLookups();
    EXPECT_TRUE(c.lookup());
    // Only a rise is asked for, because one case may miss more than once: "chara" looks up id 2
    // twice.
    EXPECT_GT(MasterBase::MissingLookups(), before);
  }
  // Neither finding a held row nor asking an empty table for its length may move the counter.
  const int before = MasterBase::MissingLookups();
  EXPECT_EQ(MasterData::Chara()->Item(1).rarity, 3);
  EXPECT_EQ(MasterData::Gachas()->Length(), 0);
  EXPECT_EQ(MasterBase::MissingLookups(), before) << "a held id is no miss";
}

TEST_F(MasterTables, AnIdGivenTwiceStopsTheBuild) {
  // The repeats are adjacent, apart (4, 2, 4) and at the end of a longer list, so comparing the
  // first two rows would not be enough.
  for (const char* json : {R"({"Chara":[{"id":1},{"id":1}]})", R"({"Gachas":[{"id":4},{"id":2},{"id":4}]})",
                           R"({"Stages":[{"id":1},{"id":2},{"id":5},{"id":5}]})",
                           R"({"TextSystem":[{"id":28},{"id":28}]})"}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(MasterData::InitForTest(json, Lang::JAPANESE));
    EXPECT_FALSE(MasterData::Ready());
    EXPECT_NE(MasterData::LastError().find("given twice"), std::string::npos) << MasterData::LastError();
  }
  // Tables built before the failing one are emptied again: nothing half-built stays.
  EXPECT_FALSE(
      MasterData::InitForTest(R"({"Chara":[{"id":1}],"Gachas":[{"id":4},{"id":4}]})", Lang::JAPANESE));
  // Chara() is dereferenced here, so after a failed build it still has to return a table, an empty
  // one. After OnDestroy it is null.
  EXPECT_EQ(MasterData::Chara()->Length(), 0);
}

TEST_F(MasterTables, OnDestroyDropsTheTables) {
  Build(MasterContent::BuildJson());
  MasterData::OnDestroy();
  EXPECT_FALSE(MasterData::Ready());
  // The accessors differ after teardown: Chara and TextSystem become null, while Constants, Gachas
  // and Stages still give a table with no rows.
  EXPECT_EQ(MasterData::Chara(), nullptr);
  EXPECT_EQ(MasterData::TextSystem(), nullptr);
  // ASSERT rather than EXPECT, since the next line dereferences the pointer.
  ASSERT_NE(MasterData::Constants(), nullptr);
  EXPECT_EQ(MasterData::Constants()->Length(), 0);
  EXPECT_EQ(MasterData::Gachas()->Length(), 0);
  ASSERT_NE(MasterData::Stages(), nullptr);
  EXPECT_EQ(MasterData::Stages()->Length(), 0);
  EXPECT_EQ(MasterData::Stages()->IdList().size(), 6u) << "the id list outlives the lookup";
  MasterData::OnDestroy();  // twice is fine
}

TEST_F(MasterTables, UsernameLengthReadsTheConstantEachTime) {
  // Makes sure no tables are there, so the first read below really comes before a build.
  MasterData::OnDestroy();
  const int before = MasterBase::MissingLookups();
  EXPECT_EQ(Config::USERNAME_LENGTH(), 0);
  EXPECT_GT(MasterBase::MissingLookups(), before) << "asking before the tables are ready is reported";
  Build(R"({"Constants":[{"id":2,"value":12}]})");
  EXPECT_EQ(Config::USERNAME_LENGTH(), 12);
  // A second build with another value shows that the length is not remembered from the first read.
  Build(R"({"Constants":[{"id":2,"value":6}]})");
  EXPECT_EQ(Config::USERNAME_LENGTH(), 6);
}

}  // namespace
