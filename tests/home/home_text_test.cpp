// Texts of the home popups: placeholders, limits, what a present or a reward says was received.

#include <gtest/gtest.h>

#include "home/popups/home_text.h"
#include "home/popups/notice_window.h"
#include "home/popups/reward_window.h"
#include "home/popups/skill_window.h"
#include "home/popups/user_name_window.h"
#include "home_test_support.h"
#include "net/user/player_data.h"

namespace {

using Home::HomeText::Format;
using Home::HomeText::LimitText;
using Home::HomeText::Year;

// Each number in braces is an index into the values, so a value can be used twice or out of order:
// {1}{0}{1} with a and b gives bab. An index past the last value stays in the text as written, and
// so do braces that hold no number.
TEST(HomeText, FormatFillsNumberedPlaceholders) {
  EXPECT_EQ(Format("{0}を{1}回", {"ガチャ", "11"}), "ガチャを11回");
  EXPECT_EQ(Format("{1}{0}{1}", {"a", "b"}), "bab");
  EXPECT_EQ(Format("{2} stays", {"a"}), "{2} stays");
  EXPECT_EQ(Format("{x} {}", {"a"}), "{x} {}");
  EXPECT_EQ(Format("no holes", {"a"}), "no holes");
}

// The year is read from the first four characters. Text that is too short or has a non-digit among
// them gives -1, which keeps a failed read apart from the valid year 0 of "0000-00-00".
TEST(HomeText, YearOfADate) {
  struct Case {
    const char* date;
    int year;
  } cases[] = {{"2049-12-31 23:59:59", 2049}, {"2050-01-01", 2050}, {"0000-00-00", 0}, {"20x9-01-01", -1},
               {"205", -1},                   {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(Year(c.date), c.year) << c.date;
}

// Texts are looked up in the master data, so the tests below need the world that loads it; Format
// and Year above work without it.
class HomeTexts : public HomeTest::World {};

// The year alone decides: the last second of 2049 is still shown as a date, and from 2050 on the
// indefinite text replaces it.
TEST_F(HomeTexts, LimitsFrom2050AreIndefinite) {
  const std::string indefinite = Home::HomeText::Get(Id::SYSTEM_TEXT::HOME_NOTICE_INDEFINITE_PERIOD);
  // Stops here if the text is absent, since two empty strings would compare equal below.
  ASSERT_FALSE(indefinite.empty());
  EXPECT_EQ(LimitText("2049-12-31 23:59:59"), "2049-12-31 23:59:59");
  EXPECT_EQ(LimitText("2050-01-01 00:00:00"), indefinite);
  EXPECT_EQ(LimitText("9999-12-31"), indefinite);
  EXPECT_EQ(LimitText("soon"), "soon") << "a limit that does not start with a year is shown as sent";
}

// Items are added up by kind and printed in a fixed order, not in the order sent: the two
// characters come first in the list, yet the gold line stands above the line that counts them as
// 2.
TEST_F(HomeTexts, PresentTextListsWhatItCarries) {
  Popup::NoticeWindow::Present p;
  p.txt = "ようこそ";
  EXPECT_EQ(Popup::NoticeWindow::ReceiveItemText(p), "ようこそ") << "a plain message is only its text";
  p.itms = {{1, 10, 1}, {1, 11, 1}, {2, 0, 100}};
  const std::string received = Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_TEXT_RECEIVED);
  const std::string gold = Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_MONEY), {"100"});
  const std::string chara = Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_CHARA), {"2"});
  EXPECT_EQ(Popup::NoticeWindow::ReceiveItemText(p), "ようこそ\n\n" + received + "\n\n" + gold + "\n" + chara);
  // Every kind that is not a character, gold or title counts as premium currency.
  p.itms = {{3, 0, 5}, {4, 0, 6}, {5, 0, 7}, {6, 1, 1}};
  // Kinds 3, 4 and 5 merge into one line: 5 + 6 + 7 = 18. The title keeps its own line, counted as
  // 1.
  const std::string coin = Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_COIN), {"18"});
  const std::string title = Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_TITLE), {"1"});
  EXPECT_EQ(Popup::NoticeWindow::ReceiveItemText(p), "ようこそ\n\n" + received + "\n\n" + coin + "\n" + title);
}

// The result carries new balances, not gains, so what was received is the difference from the
// player data taken before. Advert coins are part of the held free currency and must be added to
// the free balance sent before subtracting.
TEST_F(HomeTexts, ReceiveAllCountsAdvertCoinsTheBalanceHolds) {
  PlayerData before;
  before.PayCurrency = 10;
  before.FreeCurrency = 25;  // 20 free and 5 from adverts
  before.Credit = 1000;
  Network::Api::CommonReceiveResultData r;
  r.qv_coin = {{12, 5, 23}};  // 2 paid and 3 free more
  r.money = {{1300}};
  const std::string text = Popup::NoticeWindow::ReceiveItemText(&r, before);
  // Paid 12 - 10 = 2 and free 23 + 5 - 25 = 3, together 5.
  EXPECT_NE(text.find(Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_COIN), {"5"})), std::string::npos) << text;
  // Gold is the new balance less the old one: 1300 - 1000 = 300.
  EXPECT_NE(text.find(Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_MONEY), {"300"})), std::string::npos);
  EXPECT_EQ(text.find(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_CHARA)), std::string::npos);
  // A null result is accepted and gives the text for no presents.
  EXPECT_EQ(Popup::NoticeWindow::ReceiveItemText(nullptr, before),
            Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_TEXT_NO_PRESENT));
}

// Rewards are also worked out from balances before and after. Each kind gives one line: the item
// type's name, a full-width space, the amount with its unit, and a line break.
TEST_F(HomeTexts, RewardTextShowsWhatIsApplied) {
  PlayerData before;
  before.Credit = 1000;
  before.PayCurrency = 10;
  before.FreeCurrency = 25;
  Network::Api::CommonReceiveResultData r;
  r.money = {{1300}, {5000}};  // only the first entry is applied
  EXPECT_EQ(Popup::RewardGetWindow::RewardText(r, before),
            MasterData::ItemTypes()->Item(2).name + "\u3000" + "300枚\n");
  // Each kind is emptied before the next is set, because the whole text is compared and a leftover
  // entry would add a line.
  r.money.clear();
  // The paid balance is unchanged at 10, so it adds nothing to the 3.
  r.qv_coin = {{10, 5, 23}};  // free 23 + ads 5 = 28 against 25 held: 3 more
  EXPECT_EQ(Popup::RewardGetWindow::RewardText(r, before),
            MasterData::ItemTypes()->Item(4).name + "\u3000" + "3枚\n");
  r.qv_coin.clear();
  // Characters are counted by entry, so two default records are enough.
  r.charas.resize(2);
  r.title_ids = {4};
  EXPECT_EQ(Popup::RewardGetWindow::RewardText(r, before), MasterData::ItemTypes()->Item(1).name + "\u30002体\n" +
                                                                 MasterData::ItemTypes()->Item(6).name + "\u30001個\n");
}

// Split sorts the quests into the two tabs and returns whether any of them is cleared and so
// waiting to be received.
TEST_F(HomeTexts, QuestsSplitIntoTabs) {
  using Q = Popup::RewardWindow::Quest;
  using S = Popup::RewardWindow::QuestState;
  // Development master: reward set i has item type 1 + (i - 1) % 4; none is a title (6), so every
  // quest is an ordinary one.
  std::array<std::vector<Q>, 2> tabs;
  const std::vector<Q> quests = {{1, 0, S::STATE_NOT_DISP}, {2, 0, S::STATE_DISP}, {3, 0, S::STATE_CLEAR},
                                 {4, 0, S::STATE_RECEIVED}};
  EXPECT_TRUE(Popup::RewardWindow::Split(quests, tabs));
  ASSERT_EQ(tabs[0].size(), 3u) << "quests not yet shown appear nowhere";
  // Quest 1 is dropped, so the tab starts with quest 2.
  EXPECT_EQ(tabs[0][0].qid, 2);
  EXPECT_TRUE(tabs[1].empty());
  // The same quests without the cleared one: shown and received quests alone do not make the
  // result true.
  EXPECT_FALSE(Popup::RewardWindow::Split({quests[0], quests[1], quests[3]}, tabs)) << "nothing cleared";
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. Minutes and seconds are padded to two digits,
// hours are not, and hours run on past a day: 360000 seconds are 100 hours.
TEST_F(HomeTexts, PlayTime) {
  const std::string format = Home::HomeText::Get(Id::SYSTEM_TEXT::POPUP_TIME);
  EXPECT_EQ(Popup::UserNameWindow::GetPlayTime(3725), Format(format, {"1", "02", "05"}));
  EXPECT_EQ(Popup::UserNameWindow::GetPlayTime(360000), Format(format, {"100", "00", "00"}));
}

// The text describes the level after the one given, so level 3 shows the value of level 4. Level 4
// has no next level and gives a dash.
TEST_F(HomeTexts, SkillNextLevel) {
  const MasterSkill::Items& row = MasterData::Skill()->Item(1);
  EXPECT_EQ(Popup::SkillWindow::NextLevelText(1, 4), "－");
  EXPECT_EQ(Popup::SkillWindow::NextLevelText(1, 3),
            Format(row.level_up_text, {Popup::SkillWindow::FloatText(row.level_4)}));
  // Only the decimals that are needed are printed, so a whole value has no point.
  EXPECT_EQ(Popup::SkillWindow::FloatText(1.5f), "1.5");
  EXPECT_EQ(Popup::SkillWindow::FloatText(2.0f), "2");
}

}  // namespace
