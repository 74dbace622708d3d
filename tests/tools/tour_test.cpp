// The tour: the real game, as the play command starts it (its own entry, scene table, package and the
// development content the build writes), against the local development server, driven only by touches
// and typed text from boot to a restart: the terms splash, the title, a sign-up, the first-run tutorial
// (its free draw, its run and its second draw), the home, stage select, a run with scripted jumps and
// its result, the home's options, presents, profile and sort popups, and the title's cache clear. Each
// stop checks the scene reached and one thing on screen, keeps its picture in test-out/tour/NN-scene.png,
// holds its fill to two screens (or, where that is not reached yet, to a ceiling of its own) and passes
// the screen check (what it finds is also listed in test-out/tour/screen-check.txt). Every wait counts
// frames of the manual clock, bounded only where replies from the server's socket and the pool's reads
// decide how many it takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/restart/restart.h"
#include "app/start/game_start.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "app/start/user_entry.h"
#include "app/title/login.h"
#include "app/title/login_panels.h"
#include "app/title/title.h"
#include "app/tutorial/event_script.h"
#include "app/tutorial/script_player.h"
#include "app/tutorial/tutorial_manager.h"
#include "data/asset/asset_system.h"
#include "data/ids/ae_id.h"
#include "data/settings/config.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/settings/server_setting.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/core/engine_ex.h"
#include "framework/core/scene_manager.h"
#include "framework/core/sys.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "home/gacha/gacha.h"
#include "home/gacha/gacha_result_window.h"
#include "home/scene/home.h"
#include "home/stage/stage_select.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "net/wire/serializer.h"
#include "platform/gfx/png.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"
#include "platform/io/files.h"
#include "platform/io/http.h"
#include "platform/io/preferences.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/ui/retry.h"
#include "support/fill_check.h"
#include "home/header/header.h"
#include "home/popups/chara_profile_window.h"
#include "home/popups/notice_window.h"
#include "home/popups/option_window.h"
#include "home/popups/sort_window.h"
#include "support/headless.h"
#include "support/screen_check.h"
#include "tools/home_screen_check.h"
#include "support/touch.h"
#include "support/wait.h"
#include "data/tutorial/script_format.h"
#include "tools/content/app_title_content.h"
#include "tools/content/home_content.h"
#include "tools/content/run2_content.h"
#include "tools/content/ui_content.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"
#include "tools/run_bot.h"

namespace {

// Pictures a person can read (texts 10 to 16 px high); the layout is virtual.
constexpr int kW = 1280;
constexpr int kH = 720;
// Software GL pays for every pixel a screen fills.
constexpr double kMaxScreens = 2.0;

template <class T>
T* SceneRoot(const char* scene) {
  if (Qv::SceneManager::ActiveSceneName() != scene) return nullptr;
  auto* root = Platform::ObjectWorld::FindByPath(scene);
  return root ? root->Attached<T>() : nullptr;
}

class TourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    Network::Wire::RegisterDefaultResolver();
    out_ = QvTest::OutPath("tour");
    fs::remove_all(out_);
    fs::create_directories(out_);
    ASSERT_TRUE(QvTest::StartHeadlessHost(kW, kH)) << Platform::Host::Error();
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    Platform::TextInput::Shutdown();

    DevServer::Options o;
    o.port = 0;
    o.content_root = QV_DEVCONTENT_DIR;
    o.db_path = Platform::Files::DataFolder() + "/tour_server.sqlite";
    fs::remove(o.db_path);
    server_ = std::make_unique<DevServer::Server>(o);
    DevServer::RegisterAll(*server_);
    ASSERT_TRUE(server_->Start()) << server_->Error();
    // What the play command sets: the development environment on this server's port; a release build,
    // which has no environment switch, asks this server's lookup service for the API and web addresses.
    const std::string base = server_->BaseUrl();
    setenv("UNKAI_DEV_SERVER_PORT", std::to_string(server_->Port()).c_str(), 1);
    setenv("UNKAI_PROJECT_MANAGER_URL", base.c_str(), 1);
    setenv("UNKAI_RESOURCE_URL", (base + "resource/").c_str(), 1);
    setenv("UNKAI_MASTERDATA_URL", (base + "master/").c_str(), 1);
    setenv("UNKAI_BANNER_URL", (base + "banner/").c_str(), 1);
    setenv("QV_ASSETS_DIR", QV_BUILD_ASSETS_DIR, 1);
    Platform::Files::ResetPathsForTest();
    Platform::Preferences::SetPathForTest(Platform::Files::DataFolder() + "/tour_prefs.json");
    Platform::Preferences::DeleteAll();

    App::RegisterScenes();
    Platform::Scenes::LoadNow(App::START_SCENE);
    UserEntry::Install();
    Qv::Sys::Create();
    // The storage of a phone that has downloaded nothing (the entry made the settings).
    Platform::Files::RemoveTree(ServerSetting::StoragePath() + "/data");
  }

  void TearDown() override {
    bot_.Release();
    StartUp::ResetForTest();
    QvTest::ResetWorld();
    Qv::Sys::SetEntry({});
    WebUtility::ConnectClear();
    Platform::Http::Shutdown();
    if (server_) server_->Stop();
    for (const char* v : {"UNKAI_DEV_SERVER_PORT", "UNKAI_PROJECT_MANAGER_URL", "UNKAI_RESOURCE_URL",
                          "UNKAI_MASTERDATA_URL", "UNKAI_BANNER_URL", "QV_ASSETS_DIR"})
      unsetenv(v);
    Platform::Files::ResetPathsForTest();
    Platform::TextInput::Shutdown();
    Platform::Host::SetScreenSize(1920, 1080);
  }

  // Frames until pred holds: the server answers on real sockets and the pool reads files, so the number
  // of frames depends on the machine; only a generous bound ends the wait.
  bool RunUntil(const std::function<bool()>& pred) {
    return QvTest::StepUntil(pred, [] { QvTest::RunFrames(1); }, std::chrono::microseconds(200)) >= 0;
  }
  // A tap where a player's finger would land, in virtual points (origin at the centre, y up).
  void TapVirtual(float vx, float vy) {
    QvTest::TapAt(vx, vy, [] { QvTest::RunFrames(2); });
  }
  void Tap(const UiContent::Box& b) { TapVirtual(b.CenterX(), b.CenterY()); }
  void Tap(const Qv::AeLayer* l) {
    const Qv::Position4 p = l->Pos();
    TapVirtual((p.X0 + p.X2) / 2, (p.Y0 + p.Y2) / 2);
  }
  // The picture of the next frame, kept as NN-scene.png, and the screen check of that frame.
  void Shot(const std::string& scene) {
    char name[96];
    std::snprintf(name, sizeof name, "/%02d-%s.png", ++stop_, scene.c_str());
    bool ok = false;
    Platform::Host::CaptureNextFrame([&](const std::vector<uint8_t>& rgba, int w, int h) {
      ok = Platform::WritePng(out_ + name, w, h, rgba.data());
    });
    QvTest::ScreenRecord rec;
    rec.Capture([] { QvTest::RunFrames(1); });
    EXPECT_TRUE(ok) << name;
    if (std::getenv("TOUR_FILL_DETAIL") != nullptr) FillDetail(rec, name);
    const auto faults = QvTest::CheckScreen(rec, QvTest::GameScreenOptions());
    EXPECT_TRUE(faults.empty()) << name << ":\n" << QvTest::JoinFindings(faults);
    if (faults.empty()) return;
    const std::string found = name + std::string(":\n") + QvTest::JoinFindings(faults);
    if (std::FILE* f = std::fopen((out_ + "/screen-check.txt").c_str(), "a"))
      std::fputs(found.c_str(), f), std::fclose(f);
  }
  // Where a stop's fill comes from (TOUR_FILL_DETAIL=1): the screens each layer's quads cover, largest
  // first, in test-out/tour/fill-detail.txt (quads queued by code, not by a layout, by their size).
  void FillDetail(const QvTest::ScreenRecord& rec, const char* name) {
    const QvTest::ScreenBox screen{-Qv::Graphic::ScreenW / 2, -Qv::Graphic::ScreenH / 2,
                                   Qv::Graphic::ScreenW / 2, Qv::Graphic::ScreenH / 2};
    std::map<std::string, std::pair<double, int>> by;
    for (const auto& it : rec.items) {
      if (it.order < 0) continue;
      std::string key = it.text ? "(text)" : rec.NameOf(it.owner);
      if (it.owner < 0 && !it.text) {
        char size[48];
        std::snprintf(size, sizeof size, " %.0fx%.0f alpha %.2f", it.box.W(), it.box.H(), it.alpha);
        key += size;
      }
      auto& e = by[key];
      e.first += it.box.Overlap(screen) / screen.Area();
      ++e.second;
    }
    std::vector<std::pair<double, std::string>> top;
    for (const auto& [n, e] : by) top.emplace_back(e.first, n + " x" + std::to_string(e.second));
    std::sort(top.rbegin(), top.rend());
    if (std::FILE* f = std::fopen((out_ + "/fill-detail.txt").c_str(), "a")) {
      std::fprintf(f, "%s\n", name);
      for (size_t i = 0; i < top.size() && i < 25; ++i)
        std::fprintf(f, "  %.3f %s\n", top[i].first, top[i].second.c_str());
      std::fclose(f);
    }
  }
  // A stop: its picture, and the fill of that same frame from the renderer's statistic, listed in the
  // test's output and in test-out/tour/fill.txt, held to two screens. A stop whose draws cannot yet come
  // under two without changing what the player sees (a full-screen veil over a drawn scene, a cross-fade
  // of two full backgrounds) is held to a ceiling of its own a little above today's figure, so it cannot
  // grow unnoticed; its line says so.
  void Stop(const std::string& scene, double ceiling = kMaxScreens) {
    const QvTest::Fill f = QvTest::FillOf([&] { Shot(scene); });
    char line[160];
    std::snprintf(line, sizeof line, "fill %02d-%s %.2f screens%s\n", stop_, scene.c_str(), f.Screens(),
                  ceiling > kMaxScreens ? " (above two: held to its own ceiling)" : "");
    std::fputs(line, stdout);
    if (std::FILE* file = std::fopen((out_ + "/fill.txt").c_str(), "a"))
      std::fputs(line, file), std::fclose(file);
    EXPECT_GT(f.pixels, 0) << scene;
    EXPECT_LE(f.Screens(), ceiling) << scene << " fills each pixel more than " << ceiling
                                    << " times on average";
  }

  // The tutorial as a player meets it: each of its windows waits for a tap anywhere, each highlight for a
  // tap on the button it frames. Frames run, answering those waits, until pred holds.
  static bool WindowWaits() {
    using Op = ScriptFormat::Op;
    const int32_t op = Script::Player::NowOpcode();
    return Script::Player::Active() &&
           (op == static_cast<int32_t>(Op::TutorialText) || op == static_cast<int32_t>(Op::TutorialDescription)) &&
           EventScript::Touch::Running();
  }
  static const Qv::AeLayer* WaitingHighlight() {
    if (!Script::Player::Active() || !EventScript::TouchAe::Ready() || !EventScript::TouchAe::Active()) return nullptr;
    const auto& ae = EventScript::TouchAe::Ae();
    return ae ? ae->Item("Button") : nullptr;
  }
  // Where the game stands (TOUR_TRACE=1 prints it now and then while the tutorial is driven).
  static void Trace() {
    static int n = 0;
    if (std::getenv("TOUR_TRACE") == nullptr || ++n % 120 != 0) return;
    const auto* g = Home::Gacha::Instance();
    const auto head = Popup::System::Head();
    std::string popup = "-";
    if (head) {
      const auto& window = *head;  // typeid of a named reference: no call (operator*) inside it
      popup = Qv::EngineEx::TypeName(typeid(window));
    }
    std::printf("scene=%s op=%d script=%d touch=%d highlight=%d popup=%s gacha=%d requests=%llu err=%s\n",
                Qv::SceneManager::ActiveSceneName().c_str(), Script::Player::NowOpcode(), Script::Player::Active(),
                Qv::Touch::Enable ? 1 : 0, WaitingHighlight() != nullptr ? 1 : 0,
                popup.c_str(), g ? static_cast<int>(g->GetState()) : -1,
                static_cast<unsigned long long>(Network::System::RequestCount()), Script::Player::LastError().c_str());
  }
  bool Drive(const std::function<bool()>& pred) {
    return QvTest::StepUntil(
               pred,
               [&] {
                 Trace();
                 if (WindowWaits()) {
                   TapVirtual(0, 300);  // anywhere
                 } else if (const Qv::AeLayer* button = WaitingHighlight()) {
                   QvTest::RunFrames(1);  // drawn once, so its quads are placed
                   ++highlights_;
                   Tap(button);
                 } else {
                   bot_.Step(SceneRoot<MainGame>(MainGame::SCENE_NAME));
                   QvTest::RunFrames(1);
                 }
               },
               std::chrono::microseconds(200)) >= 0;
  }
  static std::string Scene() { return Qv::SceneManager::ActiveSceneName(); }
  // To the gacha scene's first highlight, which its script may put up before the gacha's fade-in ends;
  // then frames, with no tap, until the gacha takes taps under it.
  bool ToGachaHighlight(Home::Gacha** gacha) {
    if (!Drive([&] {
          *gacha = SceneRoot<Home::Gacha>("Gacha");
          return *gacha != nullptr && WaitingHighlight() != nullptr;
        }))
      return false;
    return RunUntil([&] { return (*gacha)->GetState() == Home::Gacha::State::MAIN; }) && WaitingHighlight() != nullptr;
  }
  // The gacha's highlight frames the one-draw button of the panel of the gacha of `type`, so its tap
  // presses that button.
  static void HighlightOverPanelButton(Home::Gacha* gacha, Id::GACHA_TYPE type) {
    QvTest::RunFrames(1);  // drawn once, so its quads are placed
    ASSERT_NE(WaitingHighlight(), nullptr);
    const Home::Gacha::Element* panel = nullptr;
    for (const auto& e : gacha->Elements())
      if (e.Result.type == type && panel == nullptr) panel = &e;
    ASSERT_NE(panel, nullptr) << "no gacha of type " << static_cast<int>(type) << " listed";
    // The one-draw button has one index on every panel kind that has it.
    static_assert(AeId::GachaA::GachaBotton2 == AeId::GachaB::GachaBotton2);
    const Qv::Position4 own = panel->Ae->Item(AeId::GachaA::GachaBotton2)->Pos();
    const Qv::Position4 hl = WaitingHighlight()->Pos();
    EXPECT_NEAR((hl.X0 + hl.X2) / 2, (own.X0 + own.X2) / 2, 1.0f);
    EXPECT_NEAR((hl.Y0 + hl.Y2) / 2, (own.Y0 + own.Y2) / 2, 1.0f);
  }

  std::unique_ptr<DevServer::Server> server_;
  std::string out_;
  int stop_ = 0;
  int highlights_ = 0;
  E2e::RunBot bot_{kW * 0.5f, kH * 0.5f};  // the tutorial run's jumps: one before each gap
};

TEST_F(TourTest, FromBootThroughTheTutorialARunAndARestart) {
  // 01: the boot scene's terms splash.
  ASSERT_TRUE(RunUntil([] {
    auto* splash = SceneRoot<GameStart>(App::START_SCENE);
    return splash != nullptr && splash->State() == GameStart::STATE::MAIN;
  }));
  Stop("start");

  // 02: the title of a phone with no account yet.
  Title* title = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    title = SceneRoot<Title>(Title::SCENE_NAME);
    return title != nullptr && title->Step() == Title::STEP::MAIN;
  })) << "scene " << Qv::SceneManager::ActiveSceneName();
  EXPECT_NE(title->TitleAe()->Item(AeId::Title::UserIDText)->String().find("未発行"), std::string::npos);
  Stop("title");

  // 03: sign-up with a typed name.
  Tap(AppTitleContent::kTitleTap);
  ::Login* login = title->GetLogin();
  ASSERT_NE(login, nullptr);
  const auto in_main = [](UIBaseInOut* p) { return p->GetState() == UIBaseInOut::BaseState::Main; };
  ASSERT_TRUE(RunUntil([&] { return in_main(login->UISelectCreateMenuInst()); }));
  Tap(AppTitleContent::kSelectSignUp);
  ASSERT_TRUE(RunUntil(
      [&] { return login->GetState() == ::Login::State::SignUp && in_main(login->UIUserCreateInst()); }));
  Tap(AppTitleContent::kFieldUpper);
  ASSERT_TRUE(RunUntil([] { return Platform::TextInput::Active(); }));
  Platform::TextInput::InjectCommit("たろう");
  QvTest::RunFrames(2);
  TapVirtual(180, -154);  // the text-entry window's accept button (its right one)
  ASSERT_TRUE(RunUntil([&] { return login->UIUserCreateInst()->UsernameStr() == "たろう"; }));
  QvTest::RunFrames(UiContent::kRippleFrames);  // the accept tap's ripple, where no window is any more, fades
  Stop("signup", 2.9);  // the title under the sign-up veil and its window
  Tap(AppTitleContent::kPanelYes);
  ASSERT_TRUE(RunUntil([] {
    auto win = std::dynamic_pointer_cast<Popup::OneWindow>(Popup::System::Head());
    return win && win->GetState() == Popup::OneWindow::State::MAIN && win->Text() == "「たろう」でよろしいですか？";
  }));
  Tap(UiContent::kButtonYes);

  // 04: home, with the new account's name, where the tutorial's welcome starts.
  Home::Home* home = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    home = SceneRoot<Home::Home>(Home::Home::SCENE_NAME);
    return home != nullptr && home->GetState() != Home::Home::State::NONE &&
           home->GetState() != Home::Home::State::START && WindowWaits();
  })) << "scene " << Scene() << " script " << Script::Player::Active() << " " << Script::Player::LastError();
  ASSERT_NE(UserData::Player(), nullptr);
  EXPECT_EQ(UserData::Player()->UserName, "たろう");
  EXPECT_EQ(Platform::Preferences::GetString(Config::USER_ID_KEY).size(), 32u);
  EXPECT_FALSE(TutorialManager::FirstEnd());
  EXPECT_EQ(TutorialManager::Data()->FlagId, Id::TUTORIAL_FLAGS::FIRST_HOME_END);
  Stop("home-tutorial", 2.7);  // the home under the lesson's veil
  const std::string qv_id = UserData::Player()->QvID;
  ASSERT_FALSE(qv_id.empty());

  // 05: the welcome's windows, then its highlight over the home's gacha button leads to the gacha, where
  // the free draw is highlighted.
  Home::Gacha* gacha = nullptr;
  ASSERT_TRUE(ToGachaHighlight(&gacha)) << "scene " << Scene() << " op " << Script::Player::NowOpcode() << " "
                                        << Script::Player::LastError();
  EXPECT_GE(highlights_, 1) << "the home's gacha button was the way there";
  ASSERT_NO_FATAL_FAILURE(HighlightOverPanelButton(gacha, Id::GACHA_TYPE::TUTORIAL));
  EXPECT_EQ(UserData::Chara()->Count(), 0) << "a new account has no character before its free draw";
  Stop("gacha");

  // 06: the free draw, its confirmation and its result: the account's first character.
  std::shared_ptr<Popup::GachaResultWindow> result;
  ASSERT_TRUE(Drive([&] {
    result = std::dynamic_pointer_cast<Popup::GachaResultWindow>(Popup::System::Head());
    return result && result->GetState() == Popup::GachaResultWindow::State::MAIN;
  })) << "op " << Script::Player::NowOpcode() << " " << Script::Player::LastError();
  EXPECT_EQ(UserData::Chara()->Count(), 1);
  Stop("gacha-result", 3.7);  // the gacha under the result's veil, its dialog and panel
  result.reset();

  // 07: home again, where the tutorial's next step points at the run.
  ASSERT_TRUE(Drive([&] {
    home = SceneRoot<Home::Home>(Home::Home::SCENE_NAME);
    return home != nullptr && TutorialManager::Data() != nullptr &&
           TutorialManager::Data()->FlagId == Id::TUTORIAL_FLAGS::SECOND_HOME_END && WindowWaits();
  })) << "scene " << Scene() << " op " << Script::Player::NowOpcode() << " " << Script::Player::LastError();
  EXPECT_TRUE(UserData::Tutorial()->Check(Id::TUTORIAL_FLAGS::FIRST_GACHA_END));
  Stop("home-second", 2.6);  // the home under the lesson's veil

  // 08: the tutorial run, from the detail panel's start button, with its lessons at the checkpoints.
  MainGame* run = nullptr;
  ASSERT_TRUE(Drive([&] {
    run = SceneRoot<MainGame>(MainGame::SCENE_NAME);
    return run != nullptr && run->Step() == MainGame::STEP::GAME && WindowWaits();
  })) << "scene " << Scene() << " op " << Script::Player::NowOpcode() << " " << Script::Player::LastError();
  EXPECT_EQ(StageData::StageId, StageData::TUTORIAL_STAGE_ID);
  Stop("run-tutorial", 2.3);  // the run's three background layers, its floor and the lesson window

  // 09: its result, where the tutorial highlights the way home.
  ASSERT_TRUE(Drive([&] {
    run = SceneRoot<MainGame>(MainGame::SCENE_NAME);
    return run != nullptr && run->Step() == MainGame::STEP::GAMESTATE_END && WaitingHighlight() != nullptr;
  })) << "scene " << Scene() << " op " << Script::Player::NowOpcode() << " " << Script::Player::LastError();
  EXPECT_GT(run->GetDist(), 0u);
  EXPECT_TRUE(UserData::Tutorial()->Check(Id::TUTORIAL_FLAGS::GAME_END));
  Stop("run-tutorial-result", 5.0);  // a background cross-fade held by the result, under its veil

  // 10: the second draw, and the last home visit's pictures end the tutorial.
  ASSERT_TRUE(ToGachaHighlight(&gacha)) << "scene " << Scene() << " op " << Script::Player::NowOpcode() << " "
                                        << Script::Player::LastError();
  ASSERT_NO_FATAL_FAILURE(HighlightOverPanelButton(gacha, Id::GACHA_TYPE::GOLD));
  Stop("gacha-second");
  ASSERT_TRUE(Drive([&] {
    home = SceneRoot<Home::Home>(Home::Home::SCENE_NAME);
    return home != nullptr && TutorialManager::FirstEnd() && !Script::Player::Active() &&
           home->GetState() == Home::Home::State::MAIN;
  })) << "scene " << Scene() << " op " << Script::Player::NowOpcode() << " " << Script::Player::LastError();
  EXPECT_EQ(Script::Player::LastError(), "");
  EXPECT_EQ(UserData::Chara()->Count(), 2);
  EXPECT_TRUE(Qv::Touch::Enable);
  Stop("home");

  // 11: stage select, from the detail panel's start button now that the tutorial is over.
  Tap(HomeContent::Detail::kAction);
  Home::StageSelect* select = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    select = SceneRoot<Home::StageSelect>("StageSelect");
    return select != nullptr && select->GetState() == Home::StageSelect::State::MAIN;
  })) << "scene " << Scene();
  ASSERT_FALSE(select->Challenge().empty() && select->Ranking().empty()) << "no stage to pick";
  Stop("stage-select");
  const bool challenge = !select->Challenge().empty();
  const int stage = challenge ? select->Challenge()[0].id : select->Ranking()[0].id;
  Tap(select->Ae()->Item(challenge ? Home::StageSelect::challenge_index_tbl_[0]
                                   : Home::StageSelect::ranking_index_tbl_[0]));
  std::shared_ptr<Popup::StageSelectWindow> start;
  ASSERT_TRUE(RunUntil([&] {
    start = std::dynamic_pointer_cast<Popup::StageSelectWindow>(Popup::System::Head());
    return start && start->GetState() == Popup::StageSelectWindow::State::MAIN;
  }));
  QvTest::RunFrames(1);
  Tap(start->Ae()->Item(AeId::StageStart::ButtonRun));
  start.reset();

  // 12: the run, with a jump every second while it goes on.
  ASSERT_TRUE(RunUntil([&] {
    run = SceneRoot<MainGame>(MainGame::SCENE_NAME);
    return run != nullptr && run->Step() == MainGame::STEP::GAME;
  })) << "scene " << Scene();
  EXPECT_EQ(StageData::StageId, stage);
  int jumps = 0, airborne = 0;
  for (int i = 0; i < 5; ++i) {
    const float x = kW * 0.5f, y = kH * 0.6f;  // clear of the pause and skill buttons
    Platform::Input::InjectDown(1, x, y);
    QvTest::RunFrames(6);
    Platform::Input::InjectUp(1, x, y);
    ++jumps;
    for (int f = 0; f < 54; ++f) {
      QvTest::RunFrames(1);
      if (run->Step() == MainGame::STEP::GAME && !run->Player().is_ground) ++airborne;
    }
    if (i == 1) Stop("run");
    if (run->Step() != MainGame::STEP::GAME) break;
  }
  EXPECT_GT(airborne, 0) << jumps << " scripted jumps left the ground never";

  // 13: without more jumps the runner soon falls (or clears the stage), and the result comes.
  ASSERT_TRUE(RunUntil([&] {
    return run->Step() == MainGame::STEP::GAMESTATE_END && run->Result().Step() == Retry::STEP::RETRY;
  }))
      << "run step " << static_cast<int>(run->Step());
  EXPECT_GT(run->GetDist(), 0u);
  EXPECT_GE(server_->Runs("game/stage_result"), 2) << "both runs' results went to the server";
  Stop("result", 5.1);  // a background cross-fade held by the result, under its veil

  // 14: home from the result's button.
  Tap(Run2Content::kResultBack);
  ASSERT_TRUE(RunUntil([&] {
    home = SceneRoot<Home::Home>(Home::Home::SCENE_NAME);
    return home != nullptr && home->GetState() == Home::Home::State::MAIN;
  })) << "scene " << Scene();
  EXPECT_FALSE(Script::Player::Active());
  Stop("home-again");

  // 15 to 18: the home's popups a player opens first: the options, the presents, a character's profile
  // and the sort popup; each closed again by its own button.
  const auto home_main = [&] {
    return RunUntil(
        [&] { return home->GetState() == Home::Home::State::MAIN && Popup::System::Head() == nullptr; });
  };
  Tap(HomeContent::HeaderBar::kOptions);
  std::shared_ptr<Popup::OptionWindow> options;
  ASSERT_TRUE(RunUntil([&] {
    options = std::dynamic_pointer_cast<Popup::OptionWindow>(Popup::System::Head());
    return options && options->GetState() == Popup::OptionWindow::State::MAIN;
  }));
  Stop("options", 3.0);  // the home under the popup's veil
  TapVirtual(0, -370);  // its back button
  options.reset();
  ASSERT_TRUE(home_main()) << "the options did not close";

  Tap(HomeContent::MainPage::kNotice);
  std::shared_ptr<Popup::NoticeWindow> presents;
  ASSERT_TRUE(RunUntil([&] {
    presents = std::dynamic_pointer_cast<Popup::NoticeWindow>(Popup::System::Head());
    return presents && presents->GetState() == Popup::ScrollViewWindow::State::MAIN;
  }));
  QvTest::RunFrames(2);
  Stop("presents", 3.1);  // the home under the popup's veil
  Tap(presents->Ae()->Item(AeId::MailBox::CloseButton));
  presents.reset();
  ASSERT_TRUE(home_main()) << "the presents did not close";

  // A long press on the selected character's tile.
  {
    const float x = QvTest::ScreenX(HomeContent::MainPage::kTile.CenterX());
    const float y = QvTest::ScreenY(HomeContent::MainPage::kTile.CenterY());
    Platform::Input::InjectDown(1, x, y);
    QvTest::RunFrames(90);
    Platform::Input::InjectUp(1, x, y);
    QvTest::RunFrames(2);
  }
  std::shared_ptr<Popup::CharaProfileWindow> profile;
  ASSERT_TRUE(RunUntil([&] {
    profile = std::dynamic_pointer_cast<Popup::CharaProfileWindow>(Popup::System::Head());
    return profile && profile->GetState() == Popup::CharaProfileWindow::State::MAIN;
  }));
  QvTest::RunFrames(2);
  Stop("profile", 3.6);  // the home under the popup's veil, its dialog and panel
  Tap(profile->Ae()->Item(AeId::CharaProfile::ButtonClose));
  profile.reset();
  ASSERT_TRUE(home_main()) << "the profile did not close";

  // The sort popup of the character select page (the tile's change button leads there).
  Tap(HomeContent::MainPage::kChange);
  QvTest::RunFrames(30);
  ASSERT_TRUE(home_main());
  Tap(HomeContent::ListPage::kSort);
  std::shared_ptr<Popup::SortWindow> sort;
  ASSERT_TRUE(RunUntil([&] {
    sort = std::dynamic_pointer_cast<Popup::SortWindow>(Popup::System::Head());
    return sort && sort->GetState() == Popup::SortWindow::State::MAIN;
  }));
  QvTest::RunFrames(2);
  Stop("sort", 3.6);       // the select page under the popup's veil
  TapVirtual(-300, -345);  // its cancel button (left)
  sort.reset();
  ASSERT_TRUE(home_main()) << "the sort popup did not close";
  Tap(HomeContent::ListPage::kMenuHome);
  QvTest::RunFrames(30);
  ASSERT_TRUE(home_main());

  // 19: back on the title (no screen of the home leads there: the tour goes as the reopened game would),
  // now with the account's transfer id.
  if (::Header* header = ::Header::Instance()) header->Destroy();  // a reopened game has none
  Qv::SceneManager::LoadScene(Title::SCENE_NAME);
  ASSERT_TRUE(RunUntil([&] {
    title = SceneRoot<Title>(Title::SCENE_NAME);
    return title != nullptr && title->Step() == Title::STEP::MAIN;
  }));
  EXPECT_NE(title->TitleAe()->Item(AeId::Title::UserIDText)->String().find(qv_id), std::string::npos);
  Stop("title-account");

  // 20: the cache clear asks, then restarts the whole start-up with an empty store.
  const std::string store = Asset::System::StoragePath();
  ASSERT_TRUE(Platform::Files::IsFile(store + Asset::System::DATA_FILE));
  Tap(AppTitleContent::kTitleCache);
  ASSERT_TRUE(RunUntil([] {
    auto win = std::dynamic_pointer_cast<Popup::TwoWindow>(Popup::System::Head());
    return win && win->GetState() == Popup::OneWindow::State::MAIN;
  }));
  Stop("cache-clear");
  Tap(UiContent::kButtonYes);
  // The restart scene hands over to the boot scene.
  ASSERT_TRUE(RunUntil([] {
    return Qv::SceneManager::SceneName() == Restart::SCENE_NAME &&
           Qv::SceneManager::ActiveSceneName() == App::START_SCENE;
  }));
  EXPECT_FALSE(Platform::Files::IsFile(store + Asset::System::DATA_FILE));
  Stop("restart");

  // 21: the title again, the packs fetched anew, the account kept.
  ASSERT_TRUE(RunUntil([&] {
    title = SceneRoot<Title>(Title::SCENE_NAME);
    return title != nullptr && title->Step() == Title::STEP::MAIN;
  }));
  EXPECT_TRUE(Platform::Files::IsFile(store + Asset::System::DATA_FILE));
  EXPECT_NE(title->TitleAe()->Item(AeId::Title::UserIDText)->String().find(qv_id), std::string::npos);
  Stop("title-again");
}

}  // namespace
