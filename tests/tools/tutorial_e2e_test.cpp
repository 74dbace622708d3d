// The first-run tutorial end to end against the development server: a new account goes from the title
// through the home's steps, the tutorial run on stage 99999 to its result and back, and the last home
// visit that ends the tutorial; a returning player never sees a script again; a step whose flag request
// fails is resent from the retry window and the tutorial goes on, and one that is given up leaves its
// flag open and the tutorial going.
//
// The driver answers what a player would: a tap on every tutorial window, a tap on every highlight, and
// in the run only what the lessons teach: a tap before each small gap, the touch held before each wide
// one. A death in the tutorial run is told to the player before the lesson starts again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/title/title.h"
#include "app/tutorial/event_script.h"
#include "app/tutorial/script_commands.h"
#include "app/tutorial/script_player.h"
#include "app/tutorial/tutorial_events.h"
#include "app/tutorial/tutorial_manager.h"
#include "data/asset/asset_system.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/ids/ae_id.h"
#include "data/master/master_data.h"
#include "data/master/master_text_system.h"
#include "data/settings/save_load.h"
#include "data/tutorial/script_format.h"
#include "data/ui/popup_wrapper.h"
#include "e2e_fixture.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "home/gacha/gacha.h"
#include "home/header/header.h"
#include "home/scene/home.h"
#include "home/scene/home_tutorial.h"
#include "net/endpoints/api_tutorial.h"
#include "net/user/stage_data.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "run/scene/main_game.h"
#include "run/scene/main_game_scene.h"
#include "run/scene/run_tutorial.h"
#include "run/ui/retry.h"
#include "run/course/box.h"
#include "run/player/obj_player.h"
#include "app/start/scenes.h"
#include "tools/content/app_title_content.h"
#include "tools/content/home2_content.h"
#include "tools/content/home_content.h"
#include "tools/content/run2_content.h"
#include "tools/content/run_content.h"
#include "tools/content/tutorial_content.h"
#include "support/lesson_player.h"

namespace {

constexpr const char* kPackFolder = "resource/tutorial/Android";
using Op = ScriptFormat::Op;
using Kind = DevServer::Fault::Kind;

class TutorialE2eTest : public E2e::Fixture {
 protected:
  // Thousands of frames, the run's among them: a small window keeps them cheap to draw.
  TutorialE2eTest() {
    screen_w_ = 640;
    screen_h_ = 360;
  }
  void SetUp() override {
    E2e::Fixture::SetUp();
    if (HasFatalFailure()) return;
    ServeAssets({LoaderContent::AssetFiles(), AppTitleContent::AssetFiles(), Home2Content::AssetFiles(),
                 HomeContent::AssetFiles(), RunContent::AssetFiles(), Run2Content::AssetFiles(),
                 TutorialContent::AssetFiles()},
                kPackFolder, "tutorial_storage");
    if (HasFatalFailure()) return;
    StartLoader(MasterContent::BuildJson({.scale = 1, .run_rows = true}));
    if (HasFatalFailure()) return;
    StartLoaderScreen();
    if (HasFatalFailure()) return;
    SaveLoad::Data() = SaveValue{};
    TutorialManager::ResetForTest();
    Tutorial::RegisterHooks();
    clears_ = 0;
    TutorialEvents::ClearTutorial = [this] { ++clears_; };
    // The game's own scene table and tutorial hooks; stage select and the full download are not driven here.
    App::RegisterScenes();
    for (const char* other : {"StageSelect", "FullInstall"})
      Platform::Scenes::Register(other, [other] { Platform::SceneObject::Create(other); });
  }
  void TearDown() override {
    Script::Player::End();
    if (Header* h = Header::Instance()) h->Destroy();
    TutorialEvents::ClearTutorial = nullptr;
    Home::TutorialHooks::Reset();
    RunTutorial::Set({});
    Script::GachaEndPlay = nullptr;
    bot_.Release();
    play_ = true;
    StopLoader();
    E2e::Fixture::TearDown();
  }

  // A new account holding one run character, selected.
  std::string Account() {
    const std::string hash = SignUp("チュート");
    EXPECT_FALSE(hash.empty());
    auto state = server_->Db().LoadUser(hash);
    EXPECT_TRUE(state.has_value());
    (*state)["charas"] = nlohmann::json::array(
        {{{"uid", 1}, {"cid", RunContent::kCharaFirst}, {"sid", 1}, {"slv", 1}, {"kp", 0}, {"tkp", 0}, {"sdw", 1},
          {"spd", 1}, {"jmp", 1}, {"fly", 1}, {"lck", false}, {"isnew", false}}});
    (*state)["select_chara_uid"] = 1;
    EXPECT_TRUE(server_->Db().SaveUser(hash, *state));
    ResetUserData();
    hash_ = hash;
    return hash;
  }
  std::vector<int> ServerFlags() {
    std::vector<int> out;
    const auto state = server_->Db().LoadUser(hash_).value_or(nlohmann::json{});
    if (state.contains("tutorial_flags"))
      for (const auto& f : state["tutorial_flags"]) out.push_back(f.get<int>());
    std::sort(out.begin(), out.end());
    return out;
  }
  bool ServerHas(int flag) {
    const auto f = ServerFlags();
    return std::find(f.begin(), f.end(), flag) != f.end();
  }
  template <class T>
  static T* Scene(const char* name) {
    auto* root = Platform::ObjectWorld::FindByPath(name);
    return root != nullptr ? root->Attached<T>() : nullptr;
  }

  // Title to the home's main state.
  Home::Home* Arrive() {
    Qv::SceneManager::LoadScene(Title::SCENE_NAME);
    EXPECT_TRUE(RunUntil([] {
      auto* t = Scene<Title>(Title::SCENE_NAME);
      return t != nullptr && t->Step() == Title::STEP::MAIN;
    }));
    Tap({-100, -100, 200, 200});
    return WaitHome();
  }
  Home::Home* WaitHome() {
    Home::Home* home = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      TraceState();
      home = Scene<Home::Home>(Home::Home::SCENE_NAME);
      return home != nullptr && home->GetState() != Home::Home::State::NONE &&
             home->GetState() != Home::Home::State::START && !LoaderScreen::IsBusy();
    }));
    return home;
  }

  // The text of the lesson window that is up.
  static std::string WindowText() {
    Script::Resources* res = Script::Player::GetResources();
    if (res == nullptr) return {};
    return res->Load(Id::Ae::TutoWindow, Id::Atlas::Tutorial)->Item(AeId::TutoWindow::Text)->String();
  }
  static std::string SystemText(int id) {
    return std::string(MasterData::TextSystem()->Item(static_cast<Id::SYSTEM_TEXT>(id)));
  }
  // A window of the script is up and waits for its tap.
  static bool WindowWaits() {
    const int32_t op = Script::Player::NowOpcode();
    return (op == static_cast<int32_t>(Op::TutorialText) || op == static_cast<int32_t>(Op::TutorialDescription)) &&
           EventScript::Touch::Running();
  }
  // A highlight is up and checks for its tap.
  static bool HighlightWaits() {
    return Script::Player::NowOpcode() == static_cast<int32_t>(Op::AeAreaTap) && EventScript::TouchAe::Ready() &&
           EventScript::TouchAe::Active();
  }
  // The same, or the gacha's free-draw highlight.
  static bool AnyHighlightWaits() {
    return HighlightWaits() || (Script::Player::NowOpcode() == static_cast<int32_t>(Op::TutorialGachaTap) &&
                                EventScript::TouchAe::Ready() && EventScript::TouchAe::Active());
  }
  // Where the tutorial stands (TUTORIAL_E2E_TRACE=1 prints it now and then while driving).
  static void TraceState() {
    static int n = 0;
    if (std::getenv("TUTORIAL_E2E_TRACE") == nullptr || ++n % 300 != 0) return;
    auto* home = Scene<Home::Home>(Home::Home::SCENE_NAME);
    auto* run = Scene<MainGame>(MainGame::SCENE_NAME);
    std::printf("scene=%s active=%s op=%d script=%d loading=%d popup=%d home=%d run_dist=%llu result=%d err=%s\n",
                Qv::SceneManager::SceneName().c_str(), Qv::SceneManager::ActiveSceneName().c_str(),
                Script::Player::NowOpcode(), Script::Player::Active() ? 1 : 0, Loader::System::Loading() ? 1 : 0,
                Popup::System::Active() ? 1 : 0, home ? static_cast<int>(home->GetState()) : -1,
                static_cast<unsigned long long>(run ? run->GetDist() : 0), run && run->IsResult() ? 1 : 0,
                Script::Player::LastError().c_str());
    std::fflush(stdout);
  }
  // Taps the middle of the highlight's own button layer.
  void TapHighlight() {
    const Qv::Position4 p = EventScript::TouchAe::Ae()->Item("Button")->Pos();
    Tap({(p.X0 + p.X2) / 2 - 5, (p.Y0 + p.Y2) / 2 - 5, 10, 10});
  }
  // Frames, answering every tutorial window with a tap (and every highlight, with `highlights`) and
  // playing the run, until pred holds.
  bool Drive(const std::function<bool()>& pred, int* windows = nullptr, bool highlights = false) {
    return QvTest::StepUntil(
               pred,
               [&] {
                 TraceState();
                 if (WindowWaits()) {
                   if (Script::Player::NowOpcode() == static_cast<int32_t>(Op::TutorialText)) {
                     MainGame* run = Scene<MainGame>(MainGame::SCENE_NAME);
                     windows_.push_back(
                         {WindowText(), run != nullptr, run != nullptr && bot_.Gaps().empty()});
                   }
                   Tap({-10, 300, 20, 20});  // anywhere
                   if (windows != nullptr) ++*windows;
                 } else if (highlights && AnyHighlightWaits()) {
                   Frame();  // drawn once, so its quads are placed
                   TapHighlight();
                 } else {
                   if (play_) bot_.Step(Scene<MainGame>(MainGame::SCENE_NAME));
                   Frame();
                 }
               },
               std::chrono::microseconds(300)) >= 0;
  }
  // Drives to the highlight of `ae` and checks that it lies over the screen's own button `b`.
  void ToHighlight(const UiContent::Box& b) {
    ASSERT_TRUE(Drive([] { return HighlightWaits() || !Script::Player::Active(); }))
        << "opcode " << Script::Player::NowOpcode() << " " << Script::Player::LastError();
    ASSERT_TRUE(Script::Player::Active()) << Script::Player::LastError();
    Frame();  // drawn once, so its quads are placed
    const Qv::Position4 p = EventScript::TouchAe::Ae()->Item("Button")->Pos();
    EXPECT_NEAR((p.X0 + p.X2) / 2, b.CenterX(), 1.0f);
    EXPECT_NEAR((p.Y0 + p.Y2) / 2, b.CenterY(), 1.0f);
  }
  // Touch is shut for the screens underneath: a tap off the highlight does nothing.
  void TapOffTheHighlightDoesNothing(Home::Home* home) {
    const auto state = home->GetState();
    Tap(HomeContent::MainPage::kQuest);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(home->GetState(), state);
    EXPECT_TRUE(HighlightWaits());
    EXPECT_FALSE(Popup::System::Active());
  }

  // The first-run gacha step on the real gacha scene: its windows, the free panel's highlight, the
  // confirmation, the draw and its show, the result, and the way home.
  void GachaStep(size_t owned_before) {
    ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::ActiveSceneName() == "Gacha"; }));
    ASSERT_TRUE(Drive([] { return Qv::SceneManager::ActiveSceneName() == Home::Home::SCENE_NAME; }, nullptr, true))
        << "opcode " << Script::Player::NowOpcode() << " " << Script::Player::LastError();
    const auto state = server_->Db().LoadUser(hash_).value_or(nlohmann::json{});
    EXPECT_EQ(state["charas"].size(), owned_before + 1) << "the draw gave a character, kept on the server";
    EXPECT_EQ(Script::Player::LastError(), "");
  }

  // A new account sent on the tutorial run, which it loses at the first gap: the steps before it are
  // done, the run's first lessons are read, and then nothing is pressed. Returns with the result window
  // taking taps.
  MainGame* LoseTheTutorialRun() {
    Account();
    auto state = server_->Db().LoadUser(hash_);
    EXPECT_TRUE(state.has_value());
    (*state)["tutorial_flags"] = nlohmann::json::array({101, 103, 201, 202, 203, 301, 302});
    EXPECT_TRUE(server_->Db().SaveUser(hash_, *state));
    ResetUserData();
    if (Arrive() == nullptr) return nullptr;
    ToHighlight(HomeContent::Detail::kAction);
    EXPECT_EQ(windows_.size(), 1u);
    Tap(HomeContent::Detail::kAction);
    if (!RunUntil([] { return Scene<MainGame>(MainGame::SCENE_NAME) != nullptr; })) return nullptr;
    play_ = false;
    EXPECT_TRUE(Drive([] {
      MainGame* run = Scene<MainGame>(MainGame::SCENE_NAME);
      return run != nullptr && run->Step() == MainGame::STEP::GAMESTATE_END;
    }));
    play_ = true;
    MainGame* run = Scene<MainGame>(MainGame::SCENE_NAME);
    if (run == nullptr) return nullptr;
    EXPECT_FALSE(run->StageClearFlag());
    EXPECT_TRUE(ServerHas(401));
    EXPECT_FALSE(ServerHas(405));
    EXPECT_TRUE(Script::Player::Active()) << "the run's script still waits for its checkpoint";
    // The result's buttons answer once its own request is back.
    EXPECT_TRUE(RunUntil([&] { return run->Result().Step() == Retry::STEP::RETRY; }));
    Frame();
    return run;
  }
  // Drives on until two more lesson windows have shown in the run: the jumps once more, then the
  // first lesson.
  void ExpectTheRecapThenTheLessons() {
    const size_t before = windows_.size();
    ASSERT_TRUE(Drive([&] { return windows_.size() >= before + 2; }));
    EXPECT_TRUE(windows_[before].in_run);
    EXPECT_EQ(windows_[before].text, SystemText(MasterContent::kTextJumpsAgain));
    EXPECT_EQ(windows_[before + 1].text, SystemText(static_cast<int>(Id::SYSTEM_TEXT::TUTO_MAINGAME01_01)));
    EXPECT_EQ(Script::Player::LastError(), "");
  }

  // A lesson window as it was shown: its text, in the run or not, and before the runner's first gap.
  struct Window {
    std::string text;
    bool in_run = false;
    bool before_first_gap = false;
  };

  std::string hash_;
  int clears_ = 0;
  E2e::LessonPlayer bot_{320, 180};  // the middle of the screen, clear of the run's buttons
  bool play_ = true;                 // false: the runner is left to fall
  std::vector<Window> windows_;
};

TEST_F(TutorialE2eTest, ANewAccountGoesThroughEveryStepAndTheRunThenNeverSeesItAgain) {
  Account();
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(Script::Player::Active()) << "the first home visit starts the welcome";
  EXPECT_FALSE(Qv::Touch::Enable);

  // Step 0: the welcome, then the gacha button.
  int windows = 0;
  ToHighlight(HomeContent::MainPage::kGacha);
  EXPECT_EQ(windows, 0) << "Drive counts only when asked";
  EXPECT_EQ(ServerFlags(), (std::vector<int>{101, 103}));
  TapOffTheHighlightDoesNothing(home);
  Tap(HomeContent::MainPage::kGacha);  // the highlight's tap presses the home's own button

  // Step 1: the free draw on the gacha scene, and back home.
  ASSERT_NO_FATAL_FAILURE(GachaStep(1));
  EXPECT_TRUE(ServerHas(203));
  EXPECT_EQ(server_->Runs("tutorial/gacha_lottery"), 1);
  EXPECT_EQ(server_->Calls("gacha/lottery"), 0);
  home = WaitHome();
  ASSERT_NE(home, nullptr);

  // Step 2: off to the tutorial run, from the detail panel's start button.
  ToHighlight(HomeContent::Detail::kAction);
  EXPECT_TRUE(ServerHas(302));
  Tap(HomeContent::Detail::kAction);
  ASSERT_TRUE(RunUntil([] { return Scene<MainGame>(MainGame::SCENE_NAME) != nullptr; }));
  EXPECT_EQ(StageData::StageId, StageData::TUTORIAL_STAGE_ID);

  // Step 3: the run's lessons at its checkpoints, its result, and home from the result's button.
  ASSERT_TRUE(Drive([] { return Script::Player::Active(); }));
  EXPECT_EQ(TutorialManager::Data()->FlagId, Id::TUTORIAL_FLAGS::GAME_END);
  ToHighlight(Run2Content::kResultBack);
  MainGame* run = Scene<MainGame>(MainGame::SCENE_NAME);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Step(), MainGame::STEP::GAMESTATE_END) << "the result screen is up";
  EXPECT_GT(run->GetDist(), 9375u) << "past every checkpoint";
  EXPECT_TRUE(run->StageClearFlag()) << "the lessons alone cleared the stage: " << bot_.Describe();
  EXPECT_GT(bot_.Taps(), 0) << bot_.Describe();
  EXPECT_GT(bot_.Holds(), 0) << bot_.Describe();
  // Before the first gap the lessons have said how to jump: a tap jumps, holding jumps higher, letting
  // go stops the rise.
  std::string before_gap;
  for (const Window& w : windows_)
    if (w.in_run && w.before_first_gap) before_gap += w.text;
  for (const char* says :
       {"タップするとジャンプ", "タッチしたままにすると、高くジャンプ", "指をはなすと、上昇が止まります"})
    EXPECT_NE(before_gap.find(says), std::string::npos) << says << " in " << before_gap;
  for (const int f : {401, 402, 403, 404, 405}) EXPECT_TRUE(ServerHas(f)) << f;
  EXPECT_GE(server_->Runs("game/stage_result"), 1) << "the first run's result went to the server";
  Tap(Run2Content::kResultBack);
  home = WaitHome();
  ASSERT_NE(home, nullptr);

  // Step 4: the second draw.
  ToHighlight(HomeContent::MainPage::kGacha);
  EXPECT_TRUE(ServerHas(502));
  Tap(HomeContent::MainPage::kGacha);
  ASSERT_NO_FATAL_FAILURE(GachaStep(2));
  for (const int f : {601, 602}) EXPECT_TRUE(ServerHas(f)) << f;
  EXPECT_EQ(server_->Runs("gacha/lottery"), 1) << "the second draw is an ordinary one";
  home = WaitHome();
  ASSERT_NE(home, nullptr);

  // Step 6: the last visit ends the tutorial; the attribution hears of it once, after the server.
  ASSERT_TRUE(Script::Player::Active());
  EXPECT_EQ(clears_, 0);
  ASSERT_TRUE(Drive([] { return !Script::Player::Active(); }, &windows));
  EXPECT_EQ(Script::Player::LastError(), "");
  EXPECT_GE(windows, 7);
  EXPECT_TRUE(ServerHas(803));
  EXPECT_EQ(clears_, 1);
  EXPECT_TRUE(TutorialManager::FirstEnd());
  EXPECT_TRUE(Qv::Touch::Enable);

  // The returning player: a fresh login, the home, and no script; the start button leads to the stage
  // select, not to the tutorial run.
  ResetUserData();
  home = Arrive();
  ASSERT_NE(home, nullptr);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(Script::Player::Active());
  ASSERT_TRUE(RunUntil([&] { return home->GetState() == Home::Home::State::MAIN; }));
  Tap(HomeContent::Detail::kAction);
  ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::SceneName() != Home::Home::SCENE_NAME; }));
  EXPECT_EQ(Qv::SceneManager::SceneName(), "StageSelect");
  EXPECT_EQ(clears_, 1);
}

// A death in the tutorial run, then home from the result window: the home tells the player that the
// run fell short before the run's lesson starts again, and the next run begins with the jumps once more.
TEST_F(TutorialE2eTest, ADeathInTheTutorialRunIsToldAtHomeBeforeTheLessonStartsAgain) {
  ASSERT_NE(LoseTheTutorialRun(), nullptr);
  ASSERT_FALSE(HasFailure());
  const size_t before_home = windows_.size();
  Tap(Run2Content::kResultBack);
  ASSERT_NE(WaitHome(), nullptr);

  // The notice comes first, then the start button's highlight.
  ToHighlight(HomeContent::Detail::kAction);
  ASSERT_EQ(windows_.size(), before_home + 1);
  EXPECT_EQ(windows_.back().text, SystemText(MasterContent::kTextRunFellShort));
  EXPECT_FALSE(windows_.back().in_run);
  Tap(HomeContent::Detail::kAction);
  ASSERT_TRUE(RunUntil([] { return Scene<MainGame>(MainGame::SCENE_NAME) != nullptr; }));
  ExpectTheRecapThenTheLessons();
}

// The same death, then the result window's retry: the run's lessons start again with the jumps once
// more, and played as they say, the run reaches its goal and the tutorial goes on.
TEST_F(TutorialE2eTest, ARetryAfterADeathInTheTutorialRunRecapsTheJumpsAndCanBeWon) {
  MainGame* run = LoseTheTutorialRun();
  ASSERT_NE(run, nullptr);
  ASSERT_FALSE(HasFailure());
  Tap(Run2Content::kResultRetry);
  ASSERT_TRUE(RunUntil([&] { return run->Step() != MainGame::STEP::GAMESTATE_END; }));
  ExpectTheRecapThenTheLessons();
  ToHighlight(Run2Content::kResultBack);
  EXPECT_TRUE(run->StageClearFlag()) << bot_.Describe();
  EXPECT_TRUE(ServerHas(405));
}

// The welcome's flag request fails on the wire: the retry window takes its tap although a script holds
// touch, the request goes again, the flag is recorded once and the tutorial goes on.
TEST_F(TutorialE2eTest, AFailedStepRequestIsResentFromTheRetryWindow) {
  Account();
  DevServer::Fault fault;
  fault.kind = Kind::HTTP_STATUS;
  fault.count = 1;
  server_->SetFault(Network::ApiTutorialComplete::method, fault);
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  Popup::OneWindow* win = nullptr;
  ASSERT_TRUE(Drive([&] {
    win = dynamic_cast<Popup::OneWindow*>(Popup::System::Head().get());
    return win != nullptr && win->GetState() == Popup::OneWindow::State::MAIN;
  }));
  EXPECT_EQ(Script::Player::NowOpcode(), static_cast<int32_t>(Op::FlagComplete));
  EXPECT_FALSE(ServerHas(101));
  Tap(UiContent::kButtonOk);
  ToHighlight(HomeContent::MainPage::kGacha);
  EXPECT_EQ(ServerFlags(), (std::vector<int>{101, 103}));
  EXPECT_EQ(server_->Runs(Network::ApiTutorialComplete::method), 2);
  EXPECT_EQ(server_->Calls(Network::ApiTutorialComplete::method), 3);
}

// Giving the request up ends the command with the flag still open: the tutorial goes on, and the next
// visit shows the welcome again.
TEST_F(TutorialE2eTest, AGivenUpStepRequestLeavesItsFlagOpen) {
  Account();
  DevServer::Fault fault;
  fault.kind = Kind::RESULT_CODE;
  fault.result = 1004;
  fault.count = 1;
  server_->SetFault(Network::ApiTutorialComplete::method, fault);
  Home::Home* home = Arrive();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(Drive([&] {
    auto* win = dynamic_cast<Popup::TwoWindow*>(Popup::System::Head().get());
    return win != nullptr && win->GetState() == Popup::OneWindow::State::MAIN;
  }));
  Tap(UiContent::kButtonYes);  // give up
  ToHighlight(HomeContent::MainPage::kGacha);
  EXPECT_EQ(ServerFlags(), (std::vector<int>{103}));
  EXPECT_FALSE(UserData::Tutorial()->Check(Id::TUTORIAL_FLAGS::FIRST_HOME_START));
  EXPECT_EQ(Script::Player::LastError(), "");
}

}  // namespace
