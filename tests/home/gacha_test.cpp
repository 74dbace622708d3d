// The gacha's checks and what it shows: which gachas get a panel, the advert wait, a button's
// possibility by its cost and the character box, the box look by rarity, and the stage lists.

#include <gtest/gtest.h>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "framework/ae/ae_layer.h"
#include "home/gacha/gacha.h"
#include "home/gacha/gacha_check_window.h"
#include "home/gacha/gacha_result_window.h"
#include "home/stage/stage_select.h"
#include "home_test_support.h"
#include "net/user/chara_data.h"
#include "net/user/player_data.h"
#include "tools/content/home_content.h"

namespace {

using Home::Gacha;
using P = Gacha::Possible;
using Cost = Id::GACHA_COST_TYPES;
using Type = Id::GACHA_TYPE;

// Sets only the id and the type, which is enough to tell which panel a gacha belongs to.
Gacha::GachaData G(int id, Type type) {
  Gacha::GachaData g;
  g.id = id;
  g.type = type;
  return g;
}

TEST(GachaPanels, OnePanelPerKindAndNoMoreThanTheSlots) {
  // A fifth gacha and two of one kind used to land outside the layout or share a panel.
  const std::vector<Gacha::GachaData> list = {G(1, Type::PREMIUM), G(2, Type::PREMIUM), G(3, Type::GOLD),
                                              G(4, Type::TUTORIAL),  G(5, Type::ADS),     G(6, Type::GOLD)};
  // The result holds indices into `list`, not gacha ids. The first gacha of a panel wins: 0 takes
  // premium, 1 repeats it, 2 takes gold, 3 falls on the premium panel, 4 takes adverts and 5
  // repeats gold.
  const auto shown = Gacha::ShownGachas(list);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], 0u);
  EXPECT_EQ(shown[1], 2u);
  EXPECT_EQ(shown[2], 4u) << "the tutorial gacha shares the premium panel, so the advert one comes next";
  EXPECT_TRUE(Gacha::ShownGachas({}).empty());
}

TEST(GachaPanels, AdvertWaitInHours) {
  struct Case {
    // The wait is in seconds and rounds to the nearest hour, halves upward: 5399 is just under 1.5
    // hours and gives 1, 5400 gives 2, and 9000 (2.5 hours) gives 3. The result never drops below
    // 1, so even 0 reads as one hour.
    int wait, hours;
  } cases[] = {{1, 1}, {1799, 1}, {5399, 1}, {5400, 2}, {9000, 3}, {0, 1}};
  for (const Case& c : cases) EXPECT_EQ(Gacha::WaitHours(c.wait), c.hours) << c.wait;
}

TEST(GachaBox, ChestByBestRarity) {
  using A = AtlasId::GachaBox;
  struct Case {
    int rarity, shine, box1, box2;
  } cases[] = {{1, A::ShineA, A::Box1, A::Box2},           {2, A::ShineA, A::Box1, A::Box2},
               {3, A::ShineA, A::SilverChest, A::SilverChest2}, {4, A::ShineB, A::GoldChest, A::GoldChest2},
               {5, A::ShineB, A::GoldChest, A::GoldChest2}};
  // Rarity 3 changes the chest but keeps the lower shine; from 4 on both change, and 5 looks the
  // same as 4.
  for (const Case& c : cases) {
    const auto look = Popup::GachaCheckWindow::LookFor(c.rarity);
    EXPECT_EQ(look.shine, c.shine) << c.rarity;
    EXPECT_EQ(look.box1, c.box1) << c.rarity;
    EXPECT_EQ(look.box2, c.box2) << c.rarity;
  }
}

class GachaChecks : public HomeTest::World {
 protected:
  // Adds n characters to those already owned. The uid starts from the current count, so a second
  // call continues the numbering instead of overwriting: Own(2) then Own(3) gives 100 to 104.
  void Own(int n) {
    for (int i = 0; i < n; ++i) {
      Network::Api::CommonCharaResultData c;
      c.uid = 100 + UserData::Chara()->Count();
      c.cid = 1;
      UserData::Chara()->SetDataOw(c);
    }
  }
};

TEST_F(GachaChecks, PossibilityByCostAndBox) {
  PlayerData* p = UserData::Player();
  // The limits follow from these numbers: PAY_CURRENCY counts only the paid 60, CURRENCY counts
  // paid and free together, 60 + 10 = 70, and MONEY counts the credit of 1000. Each pair of rows
  // tests the exact price and one above it.
  p->PayCurrency = 60;
  p->FreeCurrency = 10;
  p->Credit = 1000;
  p->CharaMax = 5;
  // Two of five places are taken, so a full box cannot influence the table below.
  Own(2);
  Gacha::ButtonData b;
  struct Case {
    Cost cost;
    int prc, wait;
    P expect;
  } cases[] = {
      {Cost::PAY_CURRENCY, 60, 0, P::OK},  {Cost::PAY_CURRENCY, 61, 0, P::SHORT_CURRENCY},
      {Cost::CURRENCY, 70, 0, P::OK},      {Cost::CURRENCY, 71, 0, P::SHORT_CURRENCY},
      {Cost::MONEY, 1000, 0, P::OK},       {Cost::MONEY, 1001, 0, P::CANNOT},
      {Cost::ADS, 0, 0, P::OK},            {Cost::ADS, 0, 30, P::CANNOT},
  };
  for (const Case& c : cases) {
    b.type = c.cost;
    b.prc = c.prc;
    b.wait = c.wait;
    EXPECT_EQ(Gacha::GetGachaPossible(&b), c.expect) << static_cast<int>(c.cost) << " " << c.prc;
  }
  // A missing button is answered as not possible instead of being read.
  EXPECT_EQ(Gacha::GetGachaPossible(nullptr), P::CANNOT);
  // A full box outranks a premium shortfall; a money shortfall outranks a full box.
  Own(3);
  // The box now holds 2 + 3 = 5, which equals CharaMax and counts as full.
  b.type = Cost::CURRENCY;
  b.prc = 500;
  EXPECT_EQ(Gacha::GetGachaPossible(&b), P::BOX_FULL);
  b.type = Cost::MONEY;
  b.prc = 5000;
  EXPECT_EQ(Gacha::GetGachaPossible(&b), P::CANNOT);
  // Now affordable with 1000 credit, so the full box is the only obstacle left and becomes the
  // answer.
  b.prc = 10;
  EXPECT_EQ(Gacha::GetGachaPossible(&b), P::BOX_FULL);
}

TEST_F(GachaChecks, AdvertPanelShowsTheWaitOfItsButtonOnly) {
  PlayerData* p = UserData::Player();
  p->CharaMax = 50;
  Gacha::ButtonData b;
  b.type = Cost::ADS;
  b.cnt = 1;
  struct Case {
    // The rows point at the one `b` above, so its wait must be written before each call; the null
    // row ignores that write.
    const Gacha::ButtonData* button;
    int wait;
    bool see_ads, time_left;
    const char* hours;
  } cases[] = {
      {nullptr, 0, false, false, ""},  // no button: there is no wait to read, and none is shown
      {&b, 0, true, false, ""},
      {&b, 1, false, true, "1"},
      {&b, 5400, false, true, "2"},
      {&b, 9000, false, true, "3"},
  };
  for (const Case& c : cases) {
    b.wait = c.wait;
    // With a button, exactly one of the two parts shows: a wait of 0 offers the advert, anything
    // above shows the time left in hours, rounded as in WaitHours.
    const Gacha::AdLook look = Gacha::AdPanelLook(c.button);
    EXPECT_EQ(look.see_ads, c.see_ads) << c.wait;
    EXPECT_EQ(look.time_left, c.time_left) << c.wait;
    EXPECT_EQ(look.hours, c.hours) << c.wait;
  }
}

TEST_F(GachaChecks, ButtonsByCount) {
  Gacha::GachaData g;
  Gacha::ButtonData one, eleven;
  one.id = 1;
  one.cnt = 1;
  eleven.id = 2;
  eleven.cnt = 11;
  // The eleven-draw button comes first, so a lookup by position instead of by count would return
  // the wrong one.
  g.btns = {eleven, one};
  ASSERT_NE(Gacha::GetGachaButtonResultData(g, Gacha::GachaType::ONE), nullptr);
  EXPECT_EQ(Gacha::GetGachaButtonResultData(g, Gacha::GachaType::ONE)->id, 1);
  EXPECT_EQ(Gacha::GetGachaButtonResultData(g, Gacha::GachaType::ELEVEN)->id, 2);
  g.btns = {one};
  // There is no fallback to the single button; callers have to expect null when the count is not
  // offered.
  EXPECT_EQ(Gacha::GetGachaButtonResultData(g, Gacha::GachaType::ELEVEN), nullptr);
}

class GachaResult : public HomeTest::World {
 protected:
  // Finds a layout among the home asset files by group and id together and builds a player from
  // its bytes, bound to the given atlas.
  static std::shared_ptr<Qv::AePlayer> HomeAe(Id::Ae id, const std::shared_ptr<Qv::Atlas>& atlas) {
    for (auto& f : HomeContent::AssetFiles()) {
      if (f.group == Asset::Group::Ae && f.id == static_cast<int32_t>(id))
        return Qv::AePlayer::Create(std::span<const uint8_t>(f.bytes), atlas, false);
    }
    // The failure is recorded but does not stop the test, so the caller goes on with a null
    // player.
    ADD_FAILURE() << "no home file " << static_cast<int>(id);
    return nullptr;
  }
  // Opens the result window on `drawn` made-up characters and runs frames until it reaches its
  // main state. The players stay in the members, so a test can compare them with what the window
  // put into the layout.
  std::shared_ptr<Popup::GachaResultWindow> Open(size_t drawn, Id::Ae layout) {
    std::vector<Network::Api::CommonCharaResultData> charas(drawn);
    for (size_t i = 0; i < drawn; ++i) {
      charas[i].uid = static_cast<int32_t>(500 + i);
      // Characters cycle through 1 to 8, so twelve results use 1 to 8 and then 1 to 4 again; the
      // uids stay distinct.
      charas[i].cid = 1 + static_cast<int32_t>(i % 8);
    }
    dialog_ = HomeTest::Atlas(Id::Atlas::Dialog);
    ae_ = HomeTest::Ae(layout, dialog_);
    icons_.clear();
    // The full set of players is lent whatever the number drawn, so a window with one result
    // leaves the rest unused.
    for (int i = 0; i < Popup::GachaResultWindow::MAX_TILES; ++i) icons_.push_back(HomeAe(Id::Ae::CharaIcon, nullptr));
    auto w = Popup::System::Open<Popup::GachaResultWindow>(charas, dialog_, ae_, icons_,
                                                            std::map<Id::Atlas, std::shared_ptr<Qv::Atlas>>{});
    // The limit of 30 frames keeps a window that never gets to its main state from hanging the
    // test; the check after the loop reports that case.
    for (int i = 0; i < 30 && w->GetState() != Popup::GachaResultWindow::State::MAIN; ++i) Frame();
    EXPECT_EQ(w->GetState(), Popup::GachaResultWindow::State::MAIN);
    Frame();
    return w;
  }
  std::shared_ptr<Qv::Atlas> dialog_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::vector<std::shared_ptr<Qv::AePlayer>> icons_;
};

TEST_F(GachaResult, AtMostElevenTilesInTheSlotsOfTheLayout) {
  // A reply of twelve characters used to index past the eleven slots and the eleven lent players.
  auto w = Open(12, Id::Ae::GachaResultB);
  EXPECT_EQ(w->TileCount(), 11);
  for (int k = 0; k < 11; ++k) {
    // The slots count downward from the first layer number: tile 0 sits at CharaIcon and tile 10
    // at CharaIcon - 10. Comparing the players shows that each slot got its own one, in order.
    EXPECT_EQ(ae_->Item(AeId::GachaResultB::CharaIcon - k)->Player(), icons_[static_cast<size_t>(k)]) << k;
  }
}

TEST_F(GachaResult, TheLayoutFollowsTheReply) {
  // One character: the single layout's one slot. Several from a single button: the several layout.
  EXPECT_TRUE(Home::Gacha::SingleResultLayout(1));
  EXPECT_FALSE(Home::Gacha::SingleResultLayout(3));
  EXPECT_FALSE(Home::Gacha::SingleResultLayout(11));
  // Open does not choose the layout itself, so the one fitting a single result is passed in.
  auto one = Open(1, Id::Ae::GachaResultA);
  EXPECT_EQ(one->TileCount(), 1);
  EXPECT_EQ(ae_->Item(AeId::GachaResultA::CharaIcon)->Player(), icons_[0]);
}

TEST(StageLists, PagesWrapAround) {
  using S = Home::StageSelect;
  // A page holds four entries and a started page counts whole: 5 entries need 2 pages and 9 need
  // 3. An empty list still has one page.
  EXPECT_EQ(S::GetPageMax(0), 1);
  EXPECT_EQ(S::GetPageMax(4), 1);
  EXPECT_EQ(S::GetPageMax(5), 2);
  EXPECT_EQ(S::GetPageMax(9), 3);
  // Pages count from 0 and the third argument is the last page's index, not the number of pages. A
  // step back from 0 lands on the last page and a step past the last lands on 0; with a single
  // page both stay at 0.
  EXPECT_EQ(S::GetPage(0, -1, 1), 1);
  EXPECT_EQ(S::GetPage(1, +1, 1), 0);
  EXPECT_EQ(S::GetPage(1, +1, 2), 2);
  EXPECT_EQ(S::GetPage(0, -1, 0), 0);
}

TEST(StageLists, Dates) {
  using S = Home::StageSelect;
  struct Case {
    const char* text;
    const char* shown;
  };
  // Valid dates come out with two-digit months and days, and any time after a space or T is
  // dropped. Everything else becomes the unpadded 1900/1/1, including trailing characters such as
  // the x in 2018/4/1x. 2100 divides by 100 but not by 400, so it has no 29 February, while 2000
  // does.
  const Case cases[] = {{"2018-04-01 12:00:00", "2018/04/01"},
                        {"2099/12/31", "2099/12/31"},
                        {"soon", "1900/1/1"},
                        {"2018-13-01", "1900/1/1"},
                        {"", "1900/1/1"},
                        // One-digit months and days, as the master data's tools write them.
                        {"2018/4/1", "2018/04/01"},
                        {"2018-4-1 9:00:00", "2018/04/01"},
                        {"2018/12/1", "2018/12/01"},
                        {"2018/4/01T12:00:00", "2018/04/01"},
                        // Days the month does not have; the leap day only in a leap year.
                        {"2018/2/29", "1900/1/1"},
                        {"2016/2/29", "2016/02/29"},
                        {"2100/02/29", "1900/1/1"},
                        {"2000/2/29", "2000/02/29"},
                        {"2018/4/31", "1900/1/1"},
                        {"2018/1/31", "2018/01/31"},
                        {"2018/0/1", "1900/1/1"},
                        {"2018/4/0", "1900/1/1"},
                        {"18/4/1", "1900/1/1"},
                        {"2018/4/1x", "1900/1/1"},
                        {"2018/4/123", "1900/1/1"}};
  for (const Case& c : cases) EXPECT_EQ(S::GetDate(c.text), c.shown) << c.text;
}

class StageListSplit : public HomeTest::World {};

TEST_F(StageListSplit, ByTypeAndSortId) {
  // Development master: stage id has type id % 2 (1 challenge, 0 neither) and sort_id id.
  std::vector<Home::StageSelect::SortBuf> ranking, challenge;
  // The ids go in as 5, 3, 1 and must come out as 1, 3, 5, which shows that the lists are ordered
  // by sort_id and not by input.
  Home::StageSelect::Split({5, 3, 1, 2, 4, 999}, ranking, challenge);
  EXPECT_TRUE(ranking.empty());
  ASSERT_EQ(challenge.size(), 3u) << "even ids are of type 0 and the unknown id is left out";
  EXPECT_EQ(challenge[0].id, 1);
  EXPECT_EQ(challenge[1].id, 3);
  EXPECT_EQ(challenge[2].id, 5);
}

}  // namespace
