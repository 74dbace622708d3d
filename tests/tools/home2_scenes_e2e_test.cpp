// The gacha and stage select scenes against the local development server through the game's own
// client: a gold draw through its confirmation and result with the gold and the owned characters
// changed on the server, an eleven-draw whose result shows eleven tiles, and a stage picked and handed
// over into the run; screenshots of the gacha screen, the eleven-draw result and stage select.

#include <gtest/gtest.h>

#include "home/header/header.h"
#include "support/screen_check.h"
#include "data/ids/ae_id.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/master/master_text_system.h"
#include "data/ui/popup_window.h"
#include "data/ui/popup_wrapper.h"
#include "e2e_fixture.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "home/gacha/gacha.h"
#include "home/gacha/gacha_ads.h"
#include "home/gacha/gacha_check_window.h"
#include "home/gacha/gacha_result_window.h"
#include "home/header/header.h"
#include "home/popups/chara_profile_window.h"
#include "home/stage/stage_select.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_stage.h"
#include "net/user/player_data.h"
#include "net/user/stage_data.h"
#include "net/user/tutorial_data.h"
#include "platform/host/host.h"
#include "platform/device/web_view.h"
#include "platform/host/scenes.h"
#include "run/status/player_status.h"
#include "tools/content/home2_content.h"
#include "tools/content/home_content.h"

namespace {

// A folder apart from the one the popups test serves from.
constexpr const char* kPackFolder = "resource/home2-scenes/Android";
// The stage test sends this gacha and the button below straight to the server, without the gacha
// screen, to get one character.
constexpr int32_t kPremiumGacha = 2;
constexpr int32_t kPremiumSingleButton = 21;

// Opens real home scenes by name for a logged-in player and plays them through taps. OpenScene
// returns the scene's component once it is ready, Draw carries one gacha draw from the panel
// through the confirmation to its result, and Shot saves and checks a picture. The tests then
// compare the client's UserData with the calls the server counted. The scenes have to be
// registered, and the first-run gacha marked as done, before one is opened.
class HomeScenesE2e : public E2e::Fixture {
 protected:
  void SetUp() override {
    E2e::Fixture::SetUp();
    // Asked after each step, since a fatal assertion in a called function ends only that function
    // and not SetUp.
    if (HasFatalFailure()) return;
    Qv::Graphic::CreateLayer(Qv::Layer::MAIN, 50, 0, true);
    Qv::Graphic::CreateLayer(Qv::Layer::FRONT, 90, 0, true);
    // The gacha banners come from the server's banner folder.
    ServeAssets({LoaderContent::AssetFiles(), Home2Content::AssetFiles(), HomeContent::AssetFiles()}, kPackFolder,
                "home2_scenes");
    if (HasFatalFailure()) return;
    StartLoader(MasterContent::BuildJson());
    if (HasFatalFailure()) return;
    StartLoaderScreen();
    if (HasFatalFailure()) return;
    // Scenes are opened by name, so both must be known before a test calls LoadScene.
    Home::RegisterGachaScene();
    Home::RegisterStageSelectScene();
    // These two are only destinations: each is an empty object under the scene's name, enough for
    // a scene change to arrive without loading the real home or run. The lambda copies the
    // pointer, which stays valid after the loop because it points at a string literal.
    for (const char* other : {"Home", "MainGame"}) {
      Platform::Scenes::Register(other, [other] { Platform::SceneObject::Create(other); });
    }
    ASSERT_FALSE(SignUp("ソラ").empty());
    ASSERT_TRUE(Login());
    // The first-run gacha is behind this player.
    bool done = false;
    UserData::Tutorial()->Complete(Id::TUTORIAL_FLAGS::FIRST_GACHA_END, [&done] { done = true; }, nullptr);
    // The callback writes to the local `done`, so SetUp waits here for the server's answer before
    // going on.
    ASSERT_TRUE(RunUntil([&] { return done; }));
  }
  // The advert test puts lambdas into the shared GachaAds hooks that refer to one of its local
  // variables. Reset takes them out once that test is over, so no later test calls into a variable
  // that is gone.
  void TearDown() override {
    Home::GachaAds::Reset();
    StopLoader();
    Qv::Graphic::DeleteLayer(Qv::Layer::FRONT);
    Qv::Graphic::DeleteLayer(Qv::Layer::MAIN);
    E2e::Fixture::TearDown();
  }

  // Loads the scene, then on every frame looks again for the root object of the same name and its
  // component T, as neither need exist right after LoadScene. A timeout is recorded without
  // stopping the test, and the last thing found is returned: null, or a scene that is not ready.
  // Callers therefore check for null.
  template <class T>
  T* OpenScene(const char* name, std::function<bool(T*)> ready) {
    Qv::SceneManager::LoadScene(name);
    T* scene = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      auto* root = Platform::ObjectWorld::FindByPath(name);
      scene = root ? root->Attached<T>() : nullptr;
      return scene != nullptr && ready(scene);
    })) << name;
    return scene;
  }
  // The picture of the next frame, and the screen check of that frame.
  void Shot(const std::string& name) {
    QvTest::ScreenRecord rec;
    // The frame runs inside the capture, so the record and the saved picture belong to the same
    // frame.
    rec.Capture([&] {
      Platform::Host::DrawNextFrame();
      Frame();
    });
    EXPECT_TRUE(Platform::Host::SaveScreenshot(QvTest::OutPath(name))) << name;
    QvTest::ScreenCheckOptions opt;
    // The checker is told about this content's outlines and, when there is one, the header's
    // animation, so it can take both into account.
    opt.outlines.assign(std::begin(HomeContent::kOutlines), std::end(HomeContent::kOutlines));
    if (const auto* header = ::Header::Instance(); header != nullptr && header->Ae())
      opt.header = header->Ae().get();
    const auto faults = QvTest::CheckScreen(rec, opt);
    EXPECT_TRUE(faults.empty()) << name << ":\n" << QvTest::JoinFindings(faults);
  }
  // Taps one button of the panel of `type`, confirms the draw and waits for the result popup.
  std::shared_ptr<Popup::GachaResultWindow> Draw(Home::Gacha* g, Id::GACHA_TYPE type, int button_layer,
                                                 std::string* now, std::string* after) {
    const Home::Gacha::Element* e = nullptr;
    // The panel is found by its gacha type, not its position, so the order of the server's list
    // does not matter.
    for (const auto& el : g->Elements()) {
      if (el.Result.type == type) e = &el;
    }
    // The ASSERT macros work only in functions that return void, so this helper records the
    // failure and returns null. The tests assert on the returned pointer.
    EXPECT_NE(e, nullptr);
    if (e == nullptr) return nullptr;
    TapLayer(e->Ae->Item(button_layer));
    auto check = Front<Popup::GachaCheckWindow>();
    EXPECT_TRUE(check) << static_cast<int>(g->GetState());
    if (!check) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return check->GetState() == Popup::GachaCheckWindow::State::MAIN; }));
    Frame();
    // Both amounts are read before the draw is confirmed, while the confirmation is still on
    // screen: the balance now and what the draw would leave.
    auto ae = check->Ae();
    *now = ae->Item(AeId::GachaCheck::GoldCoinText)->String();
    *after = ae->Item(AeId::GachaCheck::GoldCoinText2)->String();
    TapLayer(ae->Item(AeId::GachaCheck::ButtonDraw));
    std::shared_ptr<Popup::GachaResultWindow> result;
    // The result has to be in front and past its opening before it is returned, so the caller can
    // tap its buttons at once.
    EXPECT_TRUE(RunUntil([&] {
      result = Front<Popup::GachaResultWindow>();
      return result && result->GetState() == Popup::GachaResultWindow::State::MAIN;
    })) << static_cast<int>(check->GetState());
    // The shared pointer keeps the confirmation alive after it has closed, so its answer can still
    // be read.
    EXPECT_TRUE(check->Result());
    return result;
  }
};

TEST_F(HomeScenesE2e, GoldDrawThroughConfirmationAndResult) {
  const int owned_before = UserData::Chara()->Count();
  const int32_t gold_before = UserData::Player()->Credit;
  // A gold draw costs 1000, so with less the test could not pay for it.
  ASSERT_GE(gold_before, 1000);
  auto* g = OpenScene<Home::Gacha>("Gacha", [](Home::Gacha* s) { return s->GetState() == Home::Gacha::State::MAIN; });
  ASSERT_NE(g, nullptr);
  // The list has one panel for each of the three kinds named here.
  ASSERT_EQ(g->Elements().size(), 3u) << "premium, gold and advert";
  Frame();
  Shot("home2_gacha.png");

  std::string now, after;
  auto result = Draw(g, Id::GACHA_TYPE::GOLD, AeId::GachaB::GachaBotton2, &now, &after);
  ASSERT_TRUE(result);
  // The amounts are shown as plain digits: with 1500 gold the texts would be "1500" and "500".
  EXPECT_EQ(now, std::to_string(gold_before));
  EXPECT_EQ(after, std::to_string(gold_before - 1000));
  EXPECT_EQ(result->TileCount(), 1);
  // The gold is already gone and the character already owned while the result is still open;
  // closing it changes neither.
  EXPECT_EQ(UserData::Player()->Credit, gold_before - 1000);
  EXPECT_EQ(UserData::Chara()->Count(), owned_before + 1);
  EXPECT_EQ(server_->Calls("gacha/lottery"), 1);
  // A result of one character is laid out on GachaResultA and the eleven-draw on GachaResultB, so
  // the close and retry layers have to come from the matching set.
  TapLayer(result->Ae()->Item(AeId::GachaResultA::ButtonClose));
  ASSERT_TRUE(RunUntil([&] { return g->GetState() == Home::Gacha::State::MAIN; }));
  // The server kept it: a fresh login finds the gold spent and one more character.
  ResetUserData();
  ASSERT_TRUE(Login());
  EXPECT_EQ(UserData::Player()->Credit, gold_before - 1000);
  EXPECT_EQ(UserData::Chara()->Count(), owned_before + 1);
}

TEST_F(HomeScenesE2e, AdvertDrawAfterAVideoAndThenItsWait) {
  // A stand-in for the rewarded video: the first one fails, the retry succeeds.
  int plays = 0;
  // Play only counts and Finish reports the end at once, so no time passes. After the first play
  // the count is 1 and Success says no, which brings the question; after yes it is 2 and Success
  // says yes, which lets the draw go on.
  Home::GachaAds::Play = [&plays] { ++plays; };
  Home::GachaAds::Finish = [] { return true; };
  Home::GachaAds::Success = [&plays] { return plays >= 2; };
  auto* g = OpenScene<Home::Gacha>("Gacha", [](Home::Gacha* s) { return s->GetState() == Home::Gacha::State::MAIN; });
  ASSERT_NE(g, nullptr);
  // Looked up anew at each call, because the list is fetched again after the draw and an element
  // kept from before may no longer exist. The return type is written out since the two returns, a
  // pointer and nullptr, differ in type.
  auto advert = [&]() -> const Home::Gacha::Element* {
    for (const auto& e : g->Elements()) {
      if (e.Result.type == Id::GACHA_TYPE::ADS) return &e;
    }
    return nullptr;
  };
  ASSERT_NE(advert(), nullptr);
  // Before the draw the panel offers the video and hides the wait; the end of the test expects the
  // reverse.
  EXPECT_TRUE(advert()->Ae->Item(AeId::GachaC::SeeAds)->Visible);
  EXPECT_FALSE(advert()->Ae->Item(AeId::GachaC::TimeLeft)->Visible);
  const int owned_before = UserData::Chara()->Count();
  TapLayer(advert()->Ae->Item(AeId::GachaC::GachaBotton));
  auto check = Front<Popup::GachaCheckWindow>();
  ASSERT_TRUE(check);
  ASSERT_TRUE(RunUntil([&] { return check->GetState() == Popup::GachaCheckWindow::State::MAIN; }));
  Frame();
  const auto check_ae = check->Ae();
  EXPECT_TRUE(check_ae->Item(AeId::GachaCheck::GachaTextFree)->Visible) << "an advert draw has the short text";
  EXPECT_FALSE(check_ae->Item(AeId::GachaCheck::GachaText)->Visible);
  TapLayer(check_ae->Item(AeId::GachaCheck::ButtonDraw));
  // The failed video asks whether to try again; yes plays another.
  std::shared_ptr<Popup::TwoWindow> ask;
  ASSERT_TRUE(RunUntil([&] {
    ask = Front<Popup::TwoWindow>();
    // A two-button window reports its state with the one-button window's enum.
    return ask && ask->GetState() == Popup::OneWindow::State::MAIN;
  }));
  // Checked while the question is still open, so a draw sent after the failed video would show
  // here.
  EXPECT_EQ(server_->Calls("gacha/lottery"), 0) << "no draw without a watched video";
  Tap(UiContent::kButtonYes);
  std::shared_ptr<Popup::GachaResultWindow> result;
  ASSERT_TRUE(RunUntil([&] {
    result = Front<Popup::GachaResultWindow>();
    return result && result->GetState() == Popup::GachaResultWindow::State::MAIN;
  }));
  // One failed video and one retry, with no further play once it succeeded.
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(server_->Calls("gacha/lottery"), 1);
  EXPECT_EQ(result->TileCount(), 1);
  EXPECT_EQ(UserData::Chara()->Count(), owned_before + 1);
  TapLayer(result->Ae()->Item(AeId::GachaResultA::ButtonClose));
  ASSERT_TRUE(RunUntil([&] { return g->GetState() == Home::Gacha::State::MAIN; }));
  Frame();
  // The fresh list carries the wait: the panel shows the hours left and its button is grey.
  ASSERT_NE(advert(), nullptr);
  EXPECT_FALSE(advert()->Ae->Item(AeId::GachaC::SeeAds)->Visible);
  EXPECT_TRUE(advert()->Ae->Item(AeId::GachaC::TimeLeft)->Visible);
  // The layer named red holds the number of hours.
  EXPECT_EQ(advert()->Ae->Item(AeId::GachaC::red)->String(), "4");
  EXPECT_FALSE(advert()->Ae->Item(AeId::GachaC::GachaBotton)->Active);
}

TEST_F(HomeScenesE2e, ElevenDrawShowsElevenTiles) {
  auto* g = OpenScene<Home::Gacha>("Gacha", [](Home::Gacha* s) { return s->GetState() == Home::Gacha::State::MAIN; });
  ASSERT_NE(g, nullptr);
  // Read before the draw, which costs 300: with 500 coins the confirmation would show "500" and
  // "200".
  const int32_t coins = UserData::Player()->Currency();
  std::string now, after;
  auto result = Draw(g, Id::GACHA_TYPE::PREMIUM, AeId::GachaA::GachaBotton, &now, &after);
  ASSERT_TRUE(result);
  EXPECT_EQ(now, std::to_string(coins));
  EXPECT_EQ(after, std::to_string(coins - 300));
  EXPECT_EQ(result->TileCount(), 11);
  // The scene keeps the drawn characters too, one for each tile of the popup.
  EXPECT_EQ(g->CharaResultDatas.size(), 11u);
  Frame();
  Shot("home2_gacha_result11.png");
  // The coins are spent, but a premium shortfall does not grey "again": it stays live, and choosing it
  // shows nothing and draws nothing.
  EXPECT_TRUE(result->Again());
  TapLayer(result->Ae()->Item(AeId::GachaResultB::ButtonRetry));
  // Asserted without waiting: the popup is finished as soon as the tap has been handled.
  EXPECT_TRUE(result->Done());
  ASSERT_TRUE(RunUntil([&] { return g->GetState() == Home::Gacha::State::MAIN; }));
  EXPECT_EQ(Popup::System::Head(), nullptr) << "no confirmation for a draw that cannot be paid";
  // Still the one call of the first draw.
  EXPECT_EQ(server_->Calls("gacha/lottery"), 1);
  // One fetch when the scene opened and one after the draw; the retry that could not be paid adds
  // none.
  EXPECT_EQ(server_->Calls("gacha/get_list"), 2) << "the list came again after the draw";
}

TEST_F(HomeScenesE2e, StagePickedAndHandedOverToTheRun) {
  // A character to run with, selected on the server.
  int32_t uid = 0;
  Send<Network::ApiGachaPlay>(
      [&uid](Network::ApiGachaPlay& draw) {
        ASSERT_EQ(draw.Result().charas.size(), 1u);
        uid = draw.Result().charas[0].uid;
        // Puts the drawn character into the client's own data, where the lookups by uid below
        // expect to find it.
        UserData::CommonReceive(draw.Result());
      },
      kPremiumGacha, kPremiumSingleButton, false);
  ASSERT_GT(uid, 0);
  // The client's selection changes only in the answer's callback, so it never runs ahead of the
  // server's.
  Send<Network::ApiCharaSelect>([uid](Network::ApiCharaSelect&) { UserData::Player()->ChangeSelectCharaUID(uid); },
                                uid, false);
  ASSERT_EQ(UserData::Player()->SelectCharaUID, uid);
  // Clear stage 1 so stage 2 opens as well.
  Send<Network::ApiStageResult>(nullptr, UserData::Player()->SelectCharaUID, 1, uint64_t{1000}, 10, 30, true, false);
  // The uid is set first because the next line uses it to look up the character's id.
  PlayerStatus::CharaUId = UserData::Player()->SelectCharaUID;
  PlayerStatus::CharaId = UserData::Chara()->Item(PlayerStatus::CharaUId)->CharaId;
  // Cleared so that the later comparison with `want` proves the tap on a stage wrote the id.
  StageData::StageId = 0;
  auto* s = OpenScene<Home::StageSelect>("StageSelect", [](Home::StageSelect* st) {
    return st->GetState() == Home::StageSelect::State::MAIN;
  });
  ASSERT_NE(s, nullptr);
  // Either list may be empty but not both, because the first stage of one of them is picked below.
  ASSERT_FALSE(s->Challenge().empty() && s->Ranking().empty());
  Frame();
  Shot("home2_stage_select.png");

  // A long press on the tile opens the character's profile with its page in a view of its own, which
  // goes with the popup.
  const size_t views_before = Platform::RecordingWebView::Made().size();
  const Qv::AeLayer* tile = s->Ae()->Item(AeId::StageSelect::CharaIcon);
  // The middle of the tile, moved from coordinates centred on the screen to those of the input: a
  // tile at X -700 with W 120 is pressed at 320.
  const float tx = tile->X() + tile->W() / 2 + 960.0f, ty = tile->Y() + tile->H() / 2 + 540.0f;
  Platform::Input::InjectDown(1, tx, ty);
  // The finger stays down until the profile opens. Releasing earlier would end the press, and
  // holding is what opens it.
  ASSERT_TRUE(RunUntil([&] { return s->GetState() == Home::StageSelect::State::WAIT_CHARA_PROFILE_WINDOW; }));
  Platform::Input::InjectUp(1, tx, ty);
  auto profile = Front<Popup::CharaProfileWindow>();
  ASSERT_TRUE(profile);
  ASSERT_TRUE(RunUntil([&] { return profile->GetState() == Popup::CharaProfileWindow::State::MAIN; }));
  // Fatal, because the newest view is taken from the back of the list next.
  ASSERT_EQ(Platform::RecordingWebView::Made().size(), views_before + 1);
  const Platform::RecordingWebView* view = Platform::RecordingWebView::Made().back();
  ASSERT_FALSE(view->loads.empty());
  // The address ends in the character's id, not the uid of the owned copy. Only the end is
  // compared, so the test does not depend on what comes before the text from the master data.
  const std::string page = std::string(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::URL_CHARA)) +
                           std::to_string(UserData::Chara()->Item(uid)->CharaId);
  EXPECT_TRUE(view->loads.back().url.ends_with(page)) << view->loads.back().url;
  EXPECT_TRUE(view->visible);
  EXPECT_GT(view->margin_calls, 0) << "placed on the window's page frame";
  const auto profile_ae = profile->Ae();
  TapLayer(profile_ae->Item(AeId::CharaProfile::ButtonClose));
  ASSERT_TRUE(RunUntil([&] { return s->GetState() == Home::StageSelect::State::MAIN; }));
  // `view` pointed into the closed profile and must not be used from here on.
  EXPECT_EQ(Platform::RecordingWebView::Made().size(), views_before) << "the profile's view is gone with it";
  const bool challenge = !s->Challenge().empty();
  // The first challenge stage if there is one, otherwise the first ranking stage; the tap below
  // makes the same choice, so the layer and the expected id belong together.
  const int want = challenge ? s->Challenge()[0].id : s->Ranking()[0].id;
  // The tables turn a position in the list into the number of the layer that shows it; position 0
  // matches the element taken for `want`.
  TapLayer(s->Ae()->Item(challenge ? Home::StageSelect::challenge_index_tbl_[0] : Home::StageSelect::ranking_index_tbl_[0]));
  ASSERT_EQ(s->GetState(), Home::StageSelect::State::WAIT_STAGE_SELECT_WINDOW);
  EXPECT_EQ(StageData::StageId, want);
  auto win = Front<Popup::StageSelectWindow>();
  ASSERT_TRUE(win);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::StageSelectWindow::State::MAIN; }));
  Frame();
  const auto ae_win = win->Ae();
  // The title is searched for inside the text, as the question has other words around it.
  EXPECT_NE(ae_win->Item(AeId::StageStart::StageStartText)->String().find(MasterData::Stages()->Item(want).title),
            std::string::npos)
      << "the start question names the stage";
  TapLayer(ae_win->Item(AeId::StageStart::ButtonRun));
  // This is the empty MainGame registered in SetUp: what is tested is the handover, not the run.
  ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::ActiveSceneName() == "MainGame"; }));
  // The stage and the character survive the change of scene.
  EXPECT_EQ(StageData::StageId, want);
  EXPECT_EQ(PlayerStatus::CharaUId, UserData::Player()->SelectCharaUID);
  EXPECT_EQ(Header::Instance(), nullptr) << "the header is gone before the run";
}

}  // namespace
