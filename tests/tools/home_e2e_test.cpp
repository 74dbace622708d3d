// The home scene end to end: the title's login leads to it, its files come from an asset pack served by
// the development server, and every call goes through the game's client to that server. Each step is
// checked on the server's state and on the screen's layers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "app/services/ads.h"
#include "app/services/ads_manager.h"
#include "app/services/event_tracker.h"
#include "app/start/user_entry.h"
#include "app/title/title.h"
#include "data/asset/asset_system.h"
#include "data/ids/ae_id.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/settings/save_load.h"
#include "data/ui/popup_wrapper.h"
#include "e2e_fixture.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "home/banner/banner.h"
#include "home/gacha/gacha.h"
#include "home/gacha/gacha_check_window.h"
#include "home/gacha/gacha_result_window.h"
#include "home/header/header.h"
#include "home/icon/chara_icon.h"
#include "home/lists/scroll_view_vertical_list_chara.h"
#include "home/pages/chara_combine.h"
#include "home/pages/chara_disp.h"
#include "home/pages/chara_select.h"
#include "home/pages/detail.h"
#include "home/popups/combine_window.h"
#include "home/scene/home.h"
#include "home/scene/home_tutorial.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "run/status/player_status.h"
#include "platform/host/host.h"
#include "platform/device/attribution.h"
#include "platform/device/reward_video.h"
#include "platform/gfx/gfx.h"
#include "framework/sound/sound.h"
#include "run/ui/rewarded_video_flow.h"
#include "support/screen_check.h"
#include "tools/home_screen_check.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "tools/content/app_title_content.h"
#include "tools/content/banner_content.h"
#include "tools/content/home2_content.h"
#include "tools/content/home_content.h"

namespace {

constexpr const char* kPackFolder = "resource/home-scene/Android";

// Owned characters seeded on the server: uid, character id, skill id, skill level, kp, total kp, level.
struct Seed {
  // Seeds are written as bare numbers, so the field order matters: {7, 2, 3, 2, 0, 10, 3} is uid
  // 7, character 2, skill 3 at skill level 2, no kp, 10 total kp and level 3. Account() copies the
  // one level into the four stats sdw, spd, jmp and fly.
  int uid, cid, sid, slv, kp, tkp, level;
  bool lock = false;
};

// Base of the home tests. A test first calls Account() to write its characters into the server's
// database and then Arrive(), whose login has to bring that record to the client; a change to the
// record made after the login would not be part of what the home scene starts with.
class HomeE2eTest : public E2e::Fixture {
 protected:
  void SetUp() override {
    E2e::Fixture::SetUp();
    // An ASSERT that fails inside a called function ends just that function, so the setup asks
    // after each step whether it may go on. Without this the loader would start on assets that are
    // not being served.
    if (HasFatalFailure()) return;
    ServeAssets({LoaderContent::AssetFiles(), AppTitleContent::AssetFiles(), Home2Content::AssetFiles(),
                 HomeContent::AssetFiles()},
                kPackFolder, "home_storage");
    if (HasFatalFailure()) return;
    StartLoader(MasterContent::BuildJson());
    if (HasFatalFailure()) return;
    StartLoaderScreen();
    if (HasFatalFailure()) return;
    // The settings record and the tutorial hooks are static and outlive a test. SortTheListEachWay
    // writes the sort settings and HomeStartTest replaces a hook, so both are put back before the
    // next scene reads them.
    SaveLoad::Data() = SaveValue{};
    Home::TutorialHooks::Reset();
    RegisterTitleScene();
    Home::RegisterHomeScene();
    // These scenes are bare objects with a name, enough for a scene change to finish and for
    // ActiveSceneName() to be checked. The name is captured by value because the lambda runs at a
    // later scene load, when the loop variable is gone.
    for (const char* other : {"Gacha", "StageSelect", "MainGame", "FullInstall", "Restart"})
      Platform::Scenes::Register(other, [other] { Platform::SceneObject::Create(other); });
  }
  void TearDown() override {
    // The header is not tied to the home scene: it is still there after the change to stage
    // select. It is therefore destroyed by hand, while the loader is still running, and it may be
    // null, as after the change to the first run's stage.
    if (Header* h = Header::Instance()) h->Destroy();
    StopLoader();
    Home::TutorialHooks::Reset();
    E2e::Fixture::TearDown();
  }

  // A signed-up account holding the seeded characters, the first one selected, and some gold.
  std::string Account(const std::vector<Seed>& seeds, int money = 50000) {
    const std::string hash = SignUp("Mika");
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns a string.
    EXPECT_FALSE(hash.empty());
    auto state = server_->Db().LoadUser(hash);
    EXPECT_TRUE(state.has_value());
    // The new array replaces the account's whole character list, so the player owns exactly the
    // seeds and the counts in the tests hold. The first seed's uid becomes the selected one; with
    // no seeds it is 0, the value for no selection.
    nlohmann::json charas = nlohmann::json::array();
    for (const Seed& s : seeds) {
      charas.push_back({{"uid", s.uid}, {"cid", s.cid}, {"sid", s.sid}, {"slv", s.slv}, {"kp", s.kp},
                        {"tkp", s.tkp}, {"sdw", s.level}, {"spd", s.level}, {"jmp", s.level},
                        {"fly", s.level}, {"lck", s.lock}, {"isnew", false}});
    }
    (*state)["charas"] = charas;
    (*state)["select_chara_uid"] = seeds.empty() ? 0 : seeds.front().uid;
    (*state)["money"] = money;
    EXPECT_TRUE(server_->Db().SaveUser(hash, *state));
    // The record was changed in the database, past the client, so what sign-up left in the client
    // is reset after the save. The login that follows has to fetch the seeded characters and gold.
    ResetUserData();
    return hash;
  }
  // Reads the database anew on each call and returns a copy, so a state taken before an action
  // does not show its effect. An unknown hash gives an empty value instead of a failure.
  nlohmann::json ServerState(const std::string& hash) { return server_->Db().LoadUser(hash).value_or(nlohmann::json{}); }
  static const nlohmann::json* ServerChara(const nlohmann::json& state, int uid) {
    // The result points into the caller's state, which must be a named variable that lives as long
    // as the pointer is used. The state must hold "charas", since a lookup in a const object
    // cannot add a missing key.
    for (const auto& c : state["charas"])
      if (c.value("uid", 0) == uid) return &c;
    return nullptr;
  }

  // Through the title's start button to the home's main state.
  Home::Home* Arrive() {
    Qv::SceneManager::LoadScene(Title::SCENE_NAME);
    // The title's root object may not exist in the first frames, so it is looked up again on each
    // poll. The start tap must wait for the MAIN step.
    EXPECT_TRUE(RunUntil([] {
      auto* root = Platform::ObjectWorld::FindByPath(Title::SCENE_NAME);
      auto* t = root ? root->Attached<Title>() : nullptr;
      return t != nullptr && t->Step() == Title::STEP::MAIN;
    }));
    // The box is 200 wide and 200 high around the origin, so its centre is the point (0, 0).
    Tap({-100, -100, 200, 200});
    Home::Home* home = nullptr;
    // The pointer is set inside the poll and keeps its last value after a timeout. It is null if
    // no home scene came up, which the message shows as -1; otherwise the message gives the state
    // in which the scene stopped.
    EXPECT_TRUE(RunUntil([&] {
      auto* root = Platform::ObjectWorld::FindByPath(Home::Home::SCENE_NAME);
      home = root ? root->Attached<Home::Home>() : nullptr;
      return home != nullptr && home->GetState() == Home::Home::State::MAIN;
    })) << "home state " << (home != nullptr ? static_cast<int>(home->GetState()) : -1);
    return home;
  }
  bool WaitMain(Home::Home* home) {
    // Polls the pointer that Arrive() gave, so the home scene must still be loaded.
    return RunUntil([&] { return home->GetState() == Home::Home::State::MAIN; });
  }
  static std::string Text(const std::shared_ptr<Qv::AePlayer>& ae, int layer) { return ae->Item(layer)->String(); }
  // The picture of the next frame, and the screen check of that frame.
  void Shot(const std::string& name) {
    // The picture is requested before the one frame that runs inside Capture, so the saved image
    // and the recorded draws belong to the same frame. A call therefore also moves the game on by
    // one frame.
    Platform::Host::DrawNextFrame();
    QvTest::ScreenRecord rec;
    rec.Capture([&] { Frame(); });
    EXPECT_TRUE(Platform::Gfx::SaveScreenshot(QvTest::OutPath(name)));
    // Findings are reported without ending the test, so one picture with several faults lists them
    // together and the later steps still run.
    const auto faults = QvTest::CheckScreen(rec, QvTest::GameScreenOptions());
    EXPECT_TRUE(faults.empty()) << name << ":\n" << QvTest::JoinFindings(faults);
  }
};

// In these seeds the uid equals the character id, so a mix-up of the two would not show;
// HomeStartTest has its own seeds for that. The 900 kp of uid 1 pay for the power-up step of 200,
// and the totals 300, 50 and 70 differ.
const std::vector<Seed> kThree = {
    {1, 1, 1, 1, 900, 300, 1}, {2, 2, 2, 2, 0, 50, 1}, {3, 3, 1, 1, 100, 70, 1}};

TEST_F(HomeE2eTest, LoginArrivesAtTheMainPageWithTheHeaderAndTheSelectedTile) {
  // Seven digits make the coin text need two separators, 1,234,567.
  Account(kThree, 1234567);
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->SubState, Home::Home::HomeSubState::CHARA_DISP);
  EXPECT_EQ(home->SelectCharaUid, 1);
  ASSERT_NE(home->GetCharaDisp()->Tile(), nullptr);
  EXPECT_EQ(home->GetCharaDisp()->Tile()->Uid(), 1);
  ASSERT_NE(Header::Instance(), nullptr);
  EXPECT_EQ(Text(Header::Instance()->Ae(), AeId::Header::NameText), "Mika");
  EXPECT_EQ(Text(Header::Instance()->Ae(), AeId::Header::CoinText), "1,234,567");
  EXPECT_EQ(Text(home->GetDetail()->Ae(), AeId::HomeStatus::KPText), "900");
  Shot("home_main_page.png");
}

}  // namespace

namespace {

// The centre of a layer's quad as a box the fixture's Tap takes.
UiContent::Box At(const Qv::AeLayer* l) {
  // Corners 0 and 2 lie opposite each other, so their mean is the centre, also for a turned layer.
  // With X0 = 10 and X2 = 50, cx is 30 and the box runs from 29 to 31.
  const Qv::Position4 p = l->Pos();
  const float cx = (p.X0 + p.X2) / 2, cy = (p.Y0 + p.Y2) / 2;
  return {cx - 1, cy - 1, 2, 2};
}

// The pool player that shows the tile of `uid` in a list, or null.
const Qv::AeLayer* TileFrame(const ScrollViewVerticalListChara& list, int uid) {
  // Icons() also holds tiles that have no player at the moment, because they are scrolled out of
  // view. Those are skipped, so null means that the uid is not on screen or not in the list at
  // all.
  for (const auto& tile : list.Icons()) {
    if (!tile || tile->Uid() != uid || !tile->Ae()) continue;
    // A tile shows its rarity through one of four frames. The first visible one is returned, and
    // its position serves as the place to tap.
    for (int frame : {AeId::CharaIcon::IconBlue, AeId::CharaIcon::IconSilver, AeId::CharaIcon::IconGold,
                      AeId::CharaIcon::IconRainbow}) {
      if (tile->Ae()->Item(frame)->Visible) return tile->Ae()->Item(frame);
    }
  }
  return nullptr;
}

class HomeFlowTest : public HomeE2eTest {
 protected:
  // Returns null when the home was not reached or shows no tile, so callers assert on the result.
  // The wait asks for both the new sub state and MAIN, since either one alone could hold while the
  // page is still changing.
  Home::Home* ToSelect() {
    Home::Home* home = Arrive();
    if (home == nullptr) return nullptr;
    const auto& tile = home->GetCharaDisp()->Tile();
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    // The change button is a layer of the selected character's tile, so this way to the list needs
    // a selected character.
    Tap(At(tile->Ae()->Item(AeId::CharaIcon::ChangeButton)));
    EXPECT_TRUE(RunUntil([&] {
      return home->SubState == Home::Home::HomeSubState::CHARA_SELECT && home->GetState() == Home::Home::State::MAIN;
    }));
    Settle();
    return home;
  }
  Home::Home* ToCombine() {
    Home::Home* home = Arrive();
    if (home == nullptr) return nullptr;
    // The combine button belongs to the page and not to a tile, so this way also works for an
    // account with no selected character.
    Tap(At(home->GetCharaDisp()->Ae()->Item(AeId::Home::CombineButton)));
    EXPECT_TRUE(RunUntil([&] {
      return home->SubState == Home::Home::HomeSubState::CHARA_COMBINED && home->GetState() == Home::Home::State::MAIN;
    }));
    Settle();
    return home;
  }
  void TapTile(ScrollViewVerticalListChara& list, int uid) {
    const Qv::AeLayer* frame = TileFrame(list, uid);
    // The assertion ends this helper and not the calling test, which then goes on without the tap
    // and fails at its next check.
    ASSERT_NE(frame, nullptr) << "no tile of " << uid << " on screen";
    Tap(At(frame));
  }
};

TEST_F(HomeFlowTest, SelectAnotherCharacterThroughTheDecideButton) {
  const std::string hash = Account(kThree);
  Home::Home* home = ToSelect();
  ASSERT_NE(home, nullptr);
  auto* list = home->CharaIconListSelect;
  ASSERT_EQ(list->Icons().size(), 3u);
  const auto& detail = home->GetDetail()->Ae();
  // The decide button starts grey: the panel shows the selected character.
  EXPECT_FALSE(detail->Item(AeId::HomeStatus::Ok)->Active);
  // The tap moves the home's own SelectCharaUid and the panel. The choice is expected on the
  // server after the decide button has been tapped.
  TapTile(*list, 2);
  EXPECT_EQ(home->SelectCharaUid, 2);
  EXPECT_EQ(Text(detail, AeId::HomeStatus::NameText), "ミズハ");  // character 2
  ASSERT_TRUE(detail->Item(AeId::HomeStatus::Ok)->Active);
  Tap(At(detail->Item(AeId::HomeStatus::Ok)));
  // The requests are let through first: right after the tap the home may still read MAIN, and
  // WaitMain() alone could then return before the decision was handled.
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(WaitMain(home));
  // The new choice must agree in the server's record, the client's user data and the page's big
  // tile. The decide button is grey again because the character shown is once more the selected
  // one.
  EXPECT_EQ(ServerState(hash).value("select_chara_uid", 0), 2);
  EXPECT_EQ(UserData::Player()->SelectCharaUID, 2);
  EXPECT_EQ(home->GetCharaSelect()->BigTile()->Uid(), 2);
  EXPECT_FALSE(detail->Item(AeId::HomeStatus::Ok)->Active);
  // Back on the main page the tile is the new character.
  Tap(At(home->GetCharaSelect()->Ae()->Item(AeId::CharaSelect::MenuHome)));
  ASSERT_TRUE(RunUntil([&] {
    return home->SubState == Home::Home::HomeSubState::CHARA_DISP && home->GetState() == Home::Home::State::MAIN;
  }));
  ASSERT_NE(home->GetCharaDisp()->Tile(), nullptr);
  EXPECT_EQ(home->GetCharaDisp()->Tile()->Uid(), 2);
}

TEST_F(HomeFlowTest, PowerUpRaisesTheLevelOnTheServerAndOnTheGauge) {
  const std::string hash = Account(kThree, 50000);
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  const auto& detail = home->GetDetail()->Ae();
  // Gauge 0 shows the shadow level, and layer 65 - n is its nth mark. At level 1 layer 64 is
  // visible and 63 is not; after the step to level 2 layer 63 is visible and 62 is not.
  auto* shadow_gauge = home->GetDetail()->Gauge(0).get();
  EXPECT_TRUE(shadow_gauge->Item(65 - 1)->Visible);   // Gauge1
  EXPECT_FALSE(shadow_gauge->Item(65 - 2)->Visible);  // Gauge2
  ASSERT_TRUE(detail->Item(AeId::HomeStatus::SplitButton)->Active);
  Tap(At(detail->Item(AeId::HomeStatus::SplitButton)));
  // The status-up question: yes.
  const auto& question = home->GetDetail()->UpStatusAe();
  ASSERT_TRUE(RunUntil([&] { return Popup::System::Head() != nullptr; }));
  // The question is a plain player with no state to poll here, so a fixed thirty frames let it
  // open before its button is tapped.
  for (int i = 0; i < 30; ++i) Frame();
  Tap(At(question->Item("button1")));
  // Both conditions are needed: the panel must have finished its popup and request, and the home
  // must have gone back to MAIN, before the server and the layers are compared.
  ASSERT_TRUE(RunUntil([&] { return home->GetDetail()->Done() && home->GetState() == Home::Home::State::MAIN; }));
  Settle();
  const nlohmann::json state = ServerState(hash);
  ASSERT_NE(ServerChara(state, 1), nullptr);
  EXPECT_EQ(ServerChara(state, 1)->value("sdw", 0), 2);
  // The step is paid with the character's own points (power_up_cost 200 for character 1), not gold.
  EXPECT_EQ(ServerChara(state, 1)->value("kp", 0), 900 - 200);
  EXPECT_EQ(state.value("money", 0), 50000);
  EXPECT_EQ(Text(detail, AeId::HomeStatus::KPText), "700");
  EXPECT_EQ(UserData::Chara()->Item(1)->LvBranch, 2);
  EXPECT_TRUE(shadow_gauge->Item(65 - 2)->Visible);
  EXPECT_FALSE(shadow_gauge->Item(65 - 3)->Visible);
  Shot("home_detail_panel.png");
}

TEST_F(HomeFlowTest, CombineTwoAndTheMaterialsAreGone) {
  // Uid 1 is the base with 300 total points, uids 2 and 3 are the materials with 50 and 70, and
  // uid 4 is left alone. It must survive the mix, so 4 - 2 = 2 characters remain.
  const std::string hash = Account({{1, 1, 1, 1, 0, 300, 1}, {2, 2, 2, 1, 0, 50, 1}, {3, 3, 1, 1, 0, 70, 1},
                                    {4, 4, 3, 1, 0, 20, 1}});
  Home::Home* home = ToCombine();
  ASSERT_NE(home, nullptr);
  auto* list = home->CharaIconListCombine;
  TapTile(*list, 2);
  TapTile(*list, 3);
  EXPECT_EQ(list->SelectUids(), (std::vector<int32_t>{2, 3}));
  const auto& page = home->GetCharaCombine()->Ae();
  EXPECT_EQ(Text(page, AeId::CharaSelect::TextSelect), "2");
  const auto& detail = home->GetDetail()->Ae();
  ASSERT_TRUE(detail->Item(AeId::HomeStatus::CombineOk)->Active);
  Tap(At(detail->Item(AeId::HomeStatus::CombineOk)));
  // The confirmation shows the two materials and the gain; "mix" sends the call.
  std::shared_ptr<Popup::CombineWindow> confirm;
  // The front popup can be null or of another type, and the cast then gives null and the wait goes
  // on. The pointer found is kept for the steps after the wait.
  ASSERT_TRUE(RunUntil([&] {
    confirm = std::dynamic_pointer_cast<Popup::CombineWindow>(Popup::System::Head());
    return confirm && confirm->GetState() == Popup::CombineWindow::State::MAIN;
  }));
  Frame();
  const auto confirm_ae = confirm->Ae();
  EXPECT_EQ(Text(confirm_ae, AeId::Combine::GetKPText), std::to_string(home->GetCharaCombine()->PlusKP()));
  // The material icons are consecutive layers from CharaIcon1. Two materials fill offsets 0 and 1,
  // so offset 1 is visible and offset 2 is not.
  EXPECT_TRUE(confirm_ae->Item(AeId::Combine::CharaIcon1 + 1)->Visible);
  EXPECT_FALSE(confirm_ae->Item(AeId::Combine::CharaIcon1 + 2)->Visible);
  // Opening the confirmation must not send anything, as the mix removes characters for good.
  EXPECT_EQ(server_->Calls("user_chara/mix"), 0);
  Tap(At(confirm_ae->Item(AeId::Combine::ButtonMix)));
  // The result: total points before and after.
  std::shared_ptr<Popup::MixWindow> mixed;
  ASSERT_TRUE(RunUntil([&] {
    mixed = std::dynamic_pointer_cast<Popup::MixWindow>(Popup::System::Head());
    return mixed && mixed->GetState() == Popup::MixWindow::State::MAIN;
  }));
  Frame();
  const auto mix_ae = mixed->Ae();
  // The window shows the base character's total before the mix, 300, and after it, 300 + 50 + 70 =
  // 420. The same sum is later expected in the server's tkp.
  EXPECT_EQ(Text(mix_ae, AeId::Mix::CollectKP), "300");
  EXPECT_EQ(Text(mix_ae, AeId::Mix::CollectKP2), std::to_string(300 + 50 + 70));
  Tap(At(mix_ae->Item(AeId::Mix::Button)));
  ASSERT_TRUE(RunUntil([&] { return home->GetCharaCombine()->Done() && home->GetState() == Home::Home::State::MAIN; }));
  Settle();
  const nlohmann::json state = ServerState(hash);
  EXPECT_EQ(ServerChara(state, 2), nullptr);
  EXPECT_EQ(ServerChara(state, 3), nullptr);
  ASSERT_NE(ServerChara(state, 1), nullptr);
  EXPECT_EQ(ServerChara(state, 1)->value("tkp", 0), 300 + 50 + 70);
  // The client's character data and the list must drop the materials too, and their uids must
  // leave the selection. A kept uid would leave the combine button lit for a character that no
  // longer exists.
  EXPECT_EQ(UserData::Chara()->Count(), 2);
  EXPECT_EQ(list->Icons().size(), 2u);
  EXPECT_TRUE(list->SelectUids().empty());
  EXPECT_EQ(Text(page, AeId::CharaSelect::TextSelect), "0");
  EXPECT_FALSE(detail->Item(AeId::HomeStatus::CombineOk)->Active);
}

TEST_F(HomeFlowTest, SortTheListEachWay) {
  // The totals 30, 10 and 20 give uids 2, 3, 1 in rising order, which differs from the order of
  // the uids themselves. The two sort types can thus be told apart in both directions.
  Account({{1, 1, 1, 1, 0, 30, 1}, {2, 2, 2, 1, 0, 10, 1}, {3, 3, 1, 1, 0, 20, 1}});
  Home::Home* home = ToSelect();
  ASSERT_NE(home, nullptr);
  auto uids = [&] {
    std::vector<int> v;
    for (const auto& t : home->CharaIconListSelect->Icons()) v.push_back(t->Uid());
    return v;
  };
  struct Case {
    Home::SortType type;
    bool descending;
    std::vector<int> order;
  };
  // The four expected orders all differ, so a list that keeps the order of the case before fails.
  for (const Case& c : {Case{Home::SortType::TOTAL_KP, false, {2, 3, 1}}, Case{Home::SortType::TOTAL_KP, true, {1, 3, 2}},
                        Case{Home::SortType::GET, true, {3, 2, 1}}, Case{Home::SortType::GET, false, {1, 2, 3}}}) {
    // The sort popup writes the settings record and reports a choice.
    SaveLoad::Data().SortType = c.type;
    SaveLoad::Data().IsDescendingOrder = c.descending;
    Tap(At(home->GetCharaSelect()->Ae()->Item(AeId::CharaSelect::SortButton)));
    ASSERT_TRUE(RunUntil([] { return Popup::System::Head() != nullptr; }));
    for (int i = 0; i < 30; ++i) Frame();
    Tap(At(home->GetCharaSelect()->SortAe()->Item("ButtonSelect")));
    ASSERT_TRUE(RunUntil([&] { return home->GetCharaSelect()->Done() && home->GetState() == Home::Home::State::MAIN; }));
    EXPECT_EQ(uids(), c.order) << static_cast<int>(c.type) << c.descending;
  }
}

TEST_F(HomeFlowTest, SelectPageOfAFullBoxOpensAtTheSelectedCharacter) {
  std::vector<Seed> box;
  // The ids cycle so that the box holds a mix of characters and skills: 1 + uid % 8 runs from 1 to
  // 8 and 1 + uid % 5 from 1 to 5. Uid 101 becomes character 6 with skill 2.
  for (int uid = 1; uid <= 200; ++uid) box.push_back({uid, 1 + uid % 8, 1 + uid % 5, 1, 0, uid, 1});
  // The selected character in the middle of the box.
  std::swap(box[0], box[100]);
  // box[100] holds uid 101. The swap puts it first, and Account() selects the first seed.
  Account(box);
  Home::Home* home = ToSelect();
  ASSERT_NE(home, nullptr);
  auto* list = home->CharaIconListSelect;
  EXPECT_EQ(list->Icons().size(), 200u);
  // An offset strictly between 0 and the scroll range means that the list opened neither at its
  // start nor at its end. The tile of uid 101 must also have a player, which shows that it is in
  // view.
  EXPECT_GT(list->ContentOffset(), 0.0f);
  EXPECT_LT(list->ContentOffset(), list->ScrollRange());
  EXPECT_NE(TileFrame(*list, 101), nullptr);
  for (int i = 0; i < 20; ++i) Frame();
  Shot("home_select_page.png");
}

}  // namespace

namespace {

TEST_F(HomeFlowTest, WithoutASelectedCharacterTheListPagesOpenWithoutABaseTile) {
  const std::string hash = Account(kThree);
  // Account() selects the first seed, so the record is changed to 0, no selection, before the
  // login reads it.
  auto state = ServerState(hash);
  state["select_chara_uid"] = 0;
  ASSERT_TRUE(server_->Db().SaveUser(hash, state));
  Home::Home* home = ToCombine();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->GetCharaDisp()->Tile(), nullptr);
  EXPECT_EQ(home->GetCharaCombine()->BigTile(), nullptr);
  EXPECT_EQ(home->CharaIconListCombine->Icons().size(), 3u);
  // A tile still moves the panel; nothing can be chosen as material without a base.
  TapTile(*home->CharaIconListCombine, 2);
  EXPECT_EQ(home->SelectCharaUid, 2);
  EXPECT_EQ(Text(home->GetDetail()->Ae(), AeId::HomeStatus::NameText), "ミズハ");
}

TEST_F(HomeFlowTest, BannersAnswerOnlyOnTheMainPageAndOpenOnlyTheMenus) {
  Account(kThree);
  Home::Home* home = ToSelect();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->GetBanner()->TouchEnabled());
  Tap(At(home->GetCharaSelect()->Ae()->Item(AeId::CharaSelect::MenuHome)));
  ASSERT_TRUE(RunUntil([&] {
    return home->SubState == Home::Home::HomeSubState::CHARA_DISP && home->GetState() == Home::Home::State::MAIN;
  }));
  EXPECT_TRUE(home->GetBanner()->TouchEnabled());

  // BannerFunc is called directly, with no tap or picture. MainGame, Title and Restart are
  // registered scenes, so it is the home that turns them down and not an unknown name; a refusal
  // leaves the state at MAIN and no next scene.
  for (const char* refused : {"MainGame", "Title", "Restart", "_Start_", ""}) {
    Network::ApiHomeLoad::BannerData b;
    b.function_type = static_cast<int32_t>(Id::FUNCTION_TYPE::JUMP_SCENE);
    b.value = refused;
    home->BannerFunc(b);
    EXPECT_EQ(home->GetState(), Home::Home::State::MAIN) << refused;
    EXPECT_TRUE(home->NextScene().empty()) << refused;
  }
  Network::ApiHomeLoad::BannerData gacha;
  gacha.function_type = static_cast<int32_t>(Id::FUNCTION_TYPE::JUMP_SCENE);
  gacha.value = "Gacha";
  home->BannerFunc(gacha);
  // The fade starts within the call itself, before another frame has run.
  EXPECT_EQ(home->GetState(), Home::Home::State::FADE_OUT);
  EXPECT_TRUE(RunUntil([] { return Qv::SceneManager::ActiveSceneName() == "Gacha"; }));
}

TEST_F(HomeFlowTest, ABannerAnswersOnlyInsideItsStrip) {
  Account(kThree);
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  Home::Banner* banner = home->GetBanner();
  // The positions are measured once the banner is idle, because the taps below aim at fixed points
  // worked out from them.
  ASSERT_TRUE(RunUntil([&] { return banner->GetState() == Home::Banner::State::Idle; }));
  ASSERT_FALSE(banner->Elements().empty());
  Frame();
  const Qv::Position4 strip = home->GetCharaDisp()->Ae()->Item(AeId::Home::BannerScroll)->Pos();
  const Qv::Position4 picture = banner->Elements()[0].Ae->Item(AeId::Banner::BannerButton)->Pos();
  // The picture stands over an edge of the strip; that part is clipped away and takes no tap.
  ASSERT_TRUE(picture.Y0 < strip.Y0 || picture.Y2 > strip.Y2);
  const float x = (picture.X0 + picture.X2) / 2;
  // The middle of the part that stands over the edge. If the picture starts at 90 and the strip at
  // 100, the tap goes to 95, on the picture but outside the strip.
  const float outside = picture.Y0 < strip.Y0 ? (picture.Y0 + strip.Y0) / 2 : (strip.Y2 + picture.Y2) / 2;
  Tap({x - 1, outside - 1, 2, 2});
  // A few frames pass so that an answer that comes late would still show as a changed state.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(home->GetState(), Home::Home::State::MAIN) << "a tap outside the strip opened the banner";
  // Inside the strip the same picture answers (its record leads to stage select).
  Tap({x - 1, (std::max(picture.Y0, strip.Y0) + std::min(picture.Y2, strip.Y2)) / 2 - 1, 2, 2});
  EXPECT_TRUE(RunUntil([] { return Qv::SceneManager::ActiveSceneName() == "StageSelect"; }));
}

TEST_F(HomeFlowTest, TheBannerStripShowsThePicturesWordsWhole) {
  // The strip trims what stands over its edges: no more than the picture's plain border (its title was
  // cut at its top).
  Account(kThree);
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  Home::Banner* banner = home->GetBanner();
  ASSERT_TRUE(RunUntil([&] { return banner->GetState() == Home::Banner::State::Idle; }));
  ASSERT_FALSE(banner->Elements().empty());
  Frame();
  // Gives the lowest and highest Y of the four corners, so the result does not depend on which
  // corner comes first.
  const auto box = [](const Qv::Position4& q) {
    return std::array<float, 2>{std::min({q.Y0, q.Y1, q.Y2, q.Y3}), std::max({q.Y0, q.Y1, q.Y2, q.Y3})};
  };
  const auto strip = box(home->GetCharaDisp()->Ae()->Item(AeId::Home::BannerScroll)->Pos());
  const auto picture = box(banner->Elements()[0].Ae->Item(AeId::Banner::BannerButton)->Pos());
  const float h = picture[1] - picture[0];
  ASSERT_GT(h, 0);
  // The trimmed part is measured against a share of the picture's height: at a height of 200, a
  // share of 0.1 would allow 20. If the picture ends inside the strip, the difference is negative
  // and passes.
  EXPECT_LE(picture[1] - strip[1], h * BannerContent::kWordsTop) << "trimmed at the top";
  EXPECT_LE(strip[0] - picture[0], h * BannerContent::kWordsBottom) << "trimmed at the bottom";
}

TEST_F(HomeFlowTest, ACharacterTheMasterDataLacksIsLeftOut) {
  Account({{1, 1, 1, 1, 0, 30, 1}, {2, 999, 1, 1, 0, 10, 1}, {3, 3, 1, 1, 0, 20, 1}});
  Home::Home* home = ToSelect();
  ASSERT_NE(home, nullptr);
  std::vector<int> uids;
  for (const auto& t : home->CharaIconListSelect->Icons()) uids.push_back(t->Uid());
  // The test is about which characters are listed, so the uids are sorted and the list's own sort
  // setting does not matter.
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(uids, (std::vector<int>{1, 3}));
}

// The detail panel's start button with the second character selected.
class HomeStartTest : public HomeFlowTest {
 protected:
  void Start(bool first_run_over, const char* scene) {
    // The second seed has uid 7 but character 2, and skill 3 at level 2 against a level of 3. A
    // hand-over that swaps the two ids, or takes the first character's values, gives wrong numbers
    // below.
    const std::string hash = Account({{1, 1, 1, 1, 900, 300, 1}, {7, 2, 3, 2, 0, 10, 3}});
    // The flag is captured by value because the hook stays in place after this function returns,
    // until TearDown() resets it.
    Home::TutorialHooks::FirstEnd = [first_run_over] { return first_run_over; };
    auto state = ServerState(hash);
    // The selection is stored as a uid, 7, and not as the character id.
    state["select_chara_uid"] = 7;
    ASSERT_TRUE(server_->Db().SaveUser(hash, state));
    // A known start value: the normal start must leave it at 1, and the first run must replace it
    // with the tutorial stage.
    StageData::StageId = 1;
    Home::Home* home = Arrive();
    ASSERT_NE(home, nullptr);
    Tap(At(home->GetDetail()->Ae()->Item(AeId::HomeStatus::Start)));
    ASSERT_TRUE(RunUntil([&] { return Qv::SceneManager::ActiveSceneName() == scene; })) << scene;
    EXPECT_EQ(PlayerStatus::CharaUId, 7);
    EXPECT_EQ(PlayerStatus::CharaId, 2);
    EXPECT_EQ(PlayerStatus::ShadowLevel, 3);
    EXPECT_EQ(PlayerStatus::JumpLevel, 3);
    EXPECT_EQ(static_cast<int>(PlayerStatus::Skill), 3);
    EXPECT_EQ(PlayerStatus::SkillLevel, 2);
  }
};

TEST_F(HomeStartTest, StartLeavesForStageSelectWithTheHandOver) {
  Start(true, "StageSelect");
  EXPECT_NE(Header::Instance(), nullptr);  // the header goes on to stage select
  EXPECT_EQ(StageData::StageId, 1);
}

TEST_F(HomeStartTest, TheFirstRunGoesStraightToItsTutorialStageWithoutTheHeader) {
  Start(false, "MainGame");
  EXPECT_EQ(Header::Instance(), nullptr);
  EXPECT_EQ(StageData::StageId, StageData::TUTORIAL_STAGE_ID);
}

// The advert gacha from the home's gacha button through the game's own rewarded-video flow over the
// desktop advert stand-in, hooked up as the application's entry hooks it up: a video that fails shows
// its text and the retry question, a watched one draws, and the attribution hears of that draw once.
class GachaAdvertTest : public HomeE2eTest {
 protected:
  void SetUp() override {
    HomeE2eTest::SetUp();
    if (HasFatalFailure()) return;
    // The gacha's banners come from the server's banner folder.
    std::string error;
    ASSERT_TRUE(Home2Content::WriteServer(E2e::ContentRoot(), &error)) << error;
    // The base setup has already registered a bare scene under the name "Gacha". The real one is
    // registered after it, because the test needs the Home::Gacha object on the scene's root.
    Home::RegisterGachaScene();
    Platform::Attribution::ResetForTest();
    EventTracker::ResetForTest();
    // The first video is set to fail. The test replaces this script before the second try.
    UseAdverts({true, 3, Platform::RewardVideo::Outcome::FAIL, 0.1f});
    RewardedVideoFlow::Install(&Ads::AsFlow());
    UserEntry::ConnectGachaServices();
  }
  void TearDown() override {
    // The services are disconnected first and the flow pointer is cleared before the adverts it
    // points to are reset. The base class comes last, as it stops the loader and the server side.
    UserEntry::DisconnectGachaServices();
    RewardedVideoFlow::Install(nullptr);
    AdsManager::Destroy();
    Platform::RewardVideo::ResetScriptForTest();
    Ads::ResetForTest();
    EventTracker::ResetForTest();
    Platform::Attribution::ResetForTest();
    HomeE2eTest::TearDown();
  }
  static void UseAdverts(const Platform::RewardVideo::Script& script) {
    // The manager is torn down and started again around the script, so a new script is in place
    // before Init(). This also lets a test change the outcome between two videos.
    AdsManager::Destroy();
    Platform::RewardVideo::SetScript(script);
    AdsManager::Init();
  }
  static int Events(const std::string& name) {
    const auto& e = Platform::Attribution::Recorded().events;
    return static_cast<int>(std::count(e.begin(), e.end(), name));
  }
};

TEST_F(GachaAdvertTest, AFailedVideoShowsItsTextAndAWatchedOneDraws) {
  const std::string hash = Account(kThree);
  {
    // The first-run draw is behind this player.
    auto state = server_->Db().LoadUser(hash);
    ASSERT_TRUE(state.has_value());
    for (const int f : {101, 103, 201, 202, 203, 302, 401, 402, 403, 404, 405, 502, 601, 602, 803})
      (*state)["tutorial_flags"].push_back(f);
    ASSERT_TRUE(server_->Db().SaveUser(hash, *state));
  }
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  // Taken before the draw, so that the later check asks for exactly one more character, however
  // many were seeded.
  const size_t owned_before = ServerState(hash)["charas"].size();
  Tap(HomeContent::MainPage::kGacha);
  Home::Gacha* g = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    auto* root = Platform::ObjectWorld::FindByPath(Home::Gacha::SCENE_NAME);
    g = root ? root->Attached<Home::Gacha>() : nullptr;
    // MAIN alone is not enough: while the loader screen is busy, a tap on the banner's button
    // could be lost.
    return g != nullptr && g->GetState() == Home::Gacha::State::MAIN && !LoaderScreen::IsBusy();
  }));
  const Home::Gacha::Element* advert = nullptr;
  // The advert draw is found by its type, since its place among the server's banners is not fixed
  // here.
  for (const auto& e : g->Elements())
    if (e.Result.type == Id::GACHA_TYPE::ADS) advert = &e;
  ASSERT_NE(advert, nullptr);
  TapLayer(advert->Ae->Item(AeId::GachaC::GachaBotton));
  auto check = Front<Popup::GachaCheckWindow>();
  ASSERT_TRUE(check);
  ASSERT_TRUE(RunUntil([&] { return check->GetState() == Popup::GachaCheckWindow::State::MAIN; }));
  Frame();
  // A recognisable volume set just before the video. It must be back after the failed video and
  // again after the watched one.
  Qv::Bgm::Volume = 0.75f;
  TapLayer(check->Ae()->Item(AeId::GachaCheck::ButtonDraw));

  // The video fails while it plays: its text, and the choice to give up or try again.
  std::shared_ptr<Popup::TwoWindow> ask;
  ASSERT_TRUE(RunUntil([&] {
    ask = Front<Popup::TwoWindow>();
    return ask && ask->GetState() == Popup::OneWindow::State::MAIN;
  }));
  EXPECT_EQ(ask->Text(), MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::ADS_NO_ERROR));
  EXPECT_EQ(Qv::Bgm::Volume, 0.75f) << "the music is back after the failure";
  EXPECT_FALSE(Network::Icon::Active);
  EXPECT_EQ(server_->Calls("gacha/lottery"), 0) << "no draw without a watched video";
  EXPECT_EQ(Events("ad_gacha"), 0);

  // The next one is watched to its end: the draw, its result, and the character kept on the server.
  UseAdverts({true, 3, Platform::RewardVideo::Outcome::FINISH, 0.2f});
  // The yes button starts the next video at once, so the script that finishes had to be set before
  // this tap.
  Tap(UiContent::kButtonYes);
  std::shared_ptr<Popup::GachaResultWindow> result;
  ASSERT_TRUE(RunUntil([&] {
    result = Front<Popup::GachaResultWindow>();
    return result && result->GetState() == Popup::GachaResultWindow::State::MAIN;
  }));
  EXPECT_EQ(server_->Calls("gacha/lottery"), 1);
  EXPECT_EQ(result->TileCount(), 1);
  EXPECT_EQ(ServerState(hash)["charas"].size(), owned_before + 1);
  EXPECT_EQ(Events("ad_gacha"), 1) << "the draw's attribution event, once";
  // One event in total, together with the count by name above, means that the draw was reported
  // once and nothing else was recorded.
  EXPECT_EQ(Platform::Attribution::Recorded().events.size(), 1u);
  EXPECT_EQ(Qv::Bgm::Volume, 0.75f);
  EXPECT_FALSE(Network::Icon::Active);
}

}  // namespace

#if QV_DEVELOP

#include "app/debug/debug_settings.h"
#include "app/debug/test_obu.h"
#include "app/debug/test_pel.h"
#include "home/popups/option_window.h"

namespace {

// The development scenes of the header bar and the options popup, after a login as the debug menu
// reaches them.
class DebugScenesTest : public HomeE2eTest {
 protected:
  void SetUp() override {
    HomeE2eTest::SetUp();
    if (HasFatalFailure()) return;
    App::RegisterDebugScenes();
    Account(kThree, 4321);
    // The development scenes are loaded directly and do not pass the title, so the setup logs in
    // itself. The account must be written before that.
    ASSERT_TRUE(Login());
  }
  template <class T>
  static T* Scene(const char* name) {
    // Null means that the scene has no root object or that its root holds no T, so the same helper
    // can wait for a scene to appear and check that it is gone.
    auto* root = Platform::ObjectWorld::FindByPath(name);
    return root ? root->Attached<T>() : nullptr;
  }
  // The centre of this box is at x = -180 + 180 = 0 and y = -420 + 50 = -370.
  static constexpr UiContent::Box kOptionBack{-180, -420, 360, 100};
};

TEST_F(DebugScenesTest, TestObuShowsTheHeaderAndWaitsForItsPopups) {
  Qv::SceneManager::LoadScene(TestObu::SCENE_NAME);
  ASSERT_TRUE(RunUntil([] {
    TestObu* s = Scene<TestObu>(TestObu::SCENE_NAME);
    return s != nullptr && s->GetState() == TestObu::State::MAIN;
  }));
  TestObu* scene = Scene<TestObu>(TestObu::SCENE_NAME);
  ASSERT_NE(Header::Instance(), nullptr);
  EXPECT_EQ(Text(Header::Instance()->Ae(), AeId::Header::NameText), "Mika");
  EXPECT_EQ(Text(Header::Instance()->Ae(), AeId::Header::CoinText), "4,321");
  Shot("debug_test_obu.png");
  Tap(HomeContent::HeaderBar::kOptions);
  EXPECT_EQ(scene->GetState(), TestObu::State::HEADER);
  // The popup is expected at the front right after the tap, without a wait.
  auto win = std::dynamic_pointer_cast<Popup::OptionWindow>(Popup::System::Head());
  ASSERT_TRUE(win);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::OptionWindow::State::MAIN; }));
  Frame();
  EXPECT_EQ(scene->GetState(), TestObu::State::HEADER) << "waits while the popup is open";
  Tap(kOptionBack);
  ASSERT_TRUE(RunUntil([&] { return scene->GetState() == TestObu::State::MAIN; }));
  // The shared pointer keeps the window alive after it has left the popup stack, so its result can
  // still be read.
  EXPECT_TRUE(win->Done());
}

TEST_F(DebugScenesTest, TestPelOpensTheOptionsAndLeavesForHomeWhenTheyClose) {
  Qv::SceneManager::LoadScene(TestPel::SCENE_NAME);
  // The order of the conditions matters: the scene and then its window are checked for null before
  // the window's state is read.
  ASSERT_TRUE(RunUntil([] {
    TestPel* s = Scene<TestPel>(TestPel::SCENE_NAME);
    return s != nullptr && s->Step() == TestPel::STEP::GAME && s->Window() &&
           s->Window()->GetState() == Popup::OptionWindow::State::MAIN;
  }));
  TestPel* scene = Scene<TestPel>(TestPel::SCENE_NAME);
  EXPECT_FALSE(LoaderScreen::IsBusy()) << "faded in before the popup";
  Shot("debug_test_pel.png");
  // Earlier steps may have made this call already, so the count is taken before the popup closes
  // and compared with one more afterwards.
  const int push_calls = server_->Calls("user/change_push_setting");
  Tap(kOptionBack);
  ASSERT_TRUE(RunUntil([&] { return scene->Step() != TestPel::STEP::GAME; }));
  EXPECT_EQ(scene->Step(), TestPel::STEP::FOUT);
  EXPECT_EQ(server_->Calls("user/change_push_setting"), push_calls + 1) << "the popup's own save ran";
  ASSERT_TRUE(RunUntil([] { return Scene<Home::Home>(Home::Home::SCENE_NAME) != nullptr; }));
  // The scene is looked up again by name. The pointer taken above is no longer valid once the home
  // has replaced it.
  EXPECT_EQ(Scene<TestPel>(TestPel::SCENE_NAME), nullptr);
}

}  // namespace

#endif  // QV_DEVELOP
