/*
 * Runs the development menu as a state machine. Each Update first lets Step advance the state,
 * then draws the widgets, whose handlers either act at once (environments, language, wipe, test
 * user) or only set State for the next Step. Opening goes through INIT, LOAD and READY to IDLE,
 * where choices are taken. A scene choice runs the start-up, then a login unless the scene is the
 * title, and then loads the scene. The debug scenes are registered here too, and a build without
 * QV_DEVELOP keeps only an empty registration function.
 */
#include "app/debug/debug_settings.h"

#include "app/debug/debug_hooks.h"
#include "app/debug/test_obu.h"
#include "app/debug/test_pel.h"

#if QV_DEVELOP

#include <imgui.h>

#include "app/restart/data_folder.h"
#include "app/start/start_up.h"
#include "data/asset/asset_system.h"
#include "data/settings/config.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "framework/core/define.h"
#include "framework/core/scene_manager.h"
#include "framework/debug/qv_debug.h"
#include "framework/draw/fade.h"
#include "framework/text/language.h"
#include "framework/text/text.h"
#include "net/client/api.h"
#include "net/client/call_api.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_account.h"
#include "net/user/stage_data.h"
#include "platform/debug_gui/debug_gui.h"
#include "platform/device/system_language.h"
#include "platform/host/host.h"
#include "platform/host/scenes.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "run/status/player_status.h"

namespace {

// The scenes the menu offers, in its order; only registered ones get a button.
constexpr const char* kScenes[] = {"Title", "Home", "StageSelect", "Gacha", "MainGame", "FullInstall", "TestPel", "TestObu"};
// The order must follow the ServerEnvironment values, since the drop-down position is cast
// straight to that enum.
constexpr const char* kServerNames[] = {"PRODUCTION", "STAGING", "DEVELOP", "PERSONAL"};
// Same rule as above, for ResourceEnvironment.
constexpr const char* kResourceNames[] = {"S3", "S3_DEV", "QV_DEV", "LOCAL"};

// One range serves both drop-downs and guards the casts to their enums.
bool ValidPosition(int pos) {
  return pos >= 0 && pos < ServerSetting::ENVIRONMENT_COUNT;
}

}  // namespace

std::string DebugSettings::InfoText() {
  // The master address holds the master id as its last folder; until the start-up's project lookup
  // has told it, that folder is empty ("…/MasterData//"), which is no address at all.
  const std::string& master = ServerSetting::MasterDataUrl();
  // Either sign is enough: a master id is set, or the address does not end in an empty folder.
  // With no id and an address ending in "//", the placeholder is shown instead.
  const bool master_known = !ServerSetting::MasterData().empty() || !master.ends_with("//");
  return "kelmo2 - " + std::string(Qv::Define::VERSION) + " / " + Qv::Define::RES_VERSION + "\n" +
         "RES = " + ServerSetting::ResourceUrl() + "\n" +
         "MAS = " + (master_known ? master : MASTER_UNKNOWN) + "\n" + "BAN = " + ServerSetting::BannerUrl() +
         "\n" + "API = " + ServerSetting::ApiUrl() + "\n" + "WEB = " + ServerSetting::WebUrl();
}

void DebugSettings::Start() {
  NextScene.clear();
  State = STATE::INIT;
  TopTitle = InfoText();
  Platform::DebugGui::Init();
  // The task holds a bare this pointer, so OnDestroy has to clear it. It draws in STARTUP_WAIT
  // only.
  disp_task_.Set(
      [this] {
        if (State == STATE::STARTUP_WAIT) Qv::Text::Disp(WAITING_TEXT, 0.0f, 0.0f);
      },
      Qv::USER_SCENE_MAIN);
}

void DebugSettings::OnDestroy() {
  disp_task_.Clear();
  // A scene loaded past the scene manager would otherwise never be updated.
  Qv::SceneManager::SetActive(true);
}

void DebugSettings::Select(const std::string& name, bool use_qv) {
  // A choice outside IDLE is dropped, so a second click cannot swap NextScene while a start-up or
  // login is running.
  if (State != STATE::IDLE) return;
  NextScene = name;
  UseQv = use_qv;
  State = STATE::SCENE_SELECT;
}

void DebugSettings::OnSceneSelect(const std::string& name) {
  Select(name, false);
}
void DebugSettings::OnSceneSelectQv(const std::string& name) {
  Select(name, true);
}

void DebugSettings::OnFullInstall() {
  if (State == STATE::IDLE) State = STATE::FULL_INSTALL;
}

void DebugSettings::OnDropdownChangedServer() {
  if (!ValidPosition(ServerSet)) return;
  // The environment is set before SetUp builds the addresses, and the text is made last because it
  // reads them.
  ServerSetting::SetServerEnv(static_cast<ServerSetting::ServerEnvironment>(ServerSet));
  ServerSetting::SetUp();
  TopTitle = InfoText();
}

void DebugSettings::OnDropdownChangedResource() {
  if (!ValidPosition(ResourceSet)) return;
  ServerSetting::SetResourceEnv(static_cast<ServerSetting::ResourceEnvironment>(ResourceSet));
  ServerSetting::SetUp();
  TopTitle = InfoText();
}

void DebugSettings::OnDropdownChangedLanguage() {
  // Also stops the -1 that stands for no matching entry, before it can index the name table.
  if (LanguageSet < 0 || LanguageSet >= Platform::kSystemLanguageCount) return;
  // Goes through the entry's name, not its position; READY uses the same conversion to find the
  // entry again.
  SaveLoad::Data().Language =
      QvUtil::Language::StringToSystemLanguage(Platform::kSystemLanguageNames[static_cast<size_t>(LanguageSet)]);
  SaveLoad::Save();
}

void DebugSettings::OnDelSave() {
  Platform::Preferences::DeleteAll();
  // Saved before the folder is emptied; a save afterwards could put a preferences file back into
  // it.
  Platform::Preferences::Save();
  // The save folder is the game's data folder itself: what it holds goes (the preferences file, the
  // asset store, banner copies), the folder stays, and nothing outside it is touched.
  const std::string dir = SaveHeader::Dir();
  if (Platform::Files::IsDirectory(dir)) App::EmptyDataFolder(dir);
  // The asset store's folder again, empty, for the next start-up to fill.
  if (!Asset::System::StoragePath().empty()) Asset::System::SetStoragePath(ServerSetting::StoragePath());
}

void DebugSettings::OnCreateUser() {
  auto api = Network::Api::Create<Network::ApiCreate>(std::string(TEST_USER_NAME), std::nullopt, std::nullopt, false);
  // The reply handler captures nothing of the menu, so it may run after the menu is gone.
  WebUtility::Connect<Network::ApiCreate>(api, [](Network::ApiCreate& a) {
    const auto& r = a.Result();
    // A failed call, or a success without a hash, leaves the present login as it was.
    if (r.state != Network::ApiCreate::State::SUCCESS || !r.hash) return;
    Platform::Preferences::SetString(Config::USER_ID_KEY, *r.hash);
    Platform::Preferences::Save();
    // The preference keeps the hash for later runs; this call makes it the login of the current
    // one.
    Network::System::SetUserId(*r.hash);
  });
}

void DebugSettings::Update() {
  // Step comes before the drawing, so a click made in this frame is acted on in the next one.
  Step();
  Platform::DebugGui::BeginFrame();
  if (MenuActive) DrawMenu();
  // Begin and end stay paired even while the menu is hidden.
  Platform::DebugGui::EndFrame();
}

void DebugSettings::Step() {
  switch (State) {
    case STATE::INIT:
      SaveLoad::Load("");
      State = STATE::LOAD;
      break;
    case STATE::LOAD:
      if (!SaveLoad::IsBusy()) State = STATE::READY;
      break;
    case STATE::READY: {
      ServerSet = static_cast<int>(ServerSetting::ServerEnv());
      ResourceSet = static_cast<int>(ServerSetting::ResourceEnv());
      // Stays -1 when no name converts to the saved language, and DrawMenu then shows an empty
      // preview. If several names convert to it, the first one wins.
      LanguageSet = -1;
      const Platform::SystemLanguage lang = SaveLoad::Data().Language;
      for (int i = 0; i < Platform::kSystemLanguageCount; ++i) {
        if (QvUtil::Language::StringToSystemLanguage(Platform::kSystemLanguageNames[static_cast<size_t>(i)]) == lang) {
          LanguageSet = i;
          break;
        }
      }
      Qv::Fade::In(FADE_TIME);
      State = STATE::IDLE;
      break;
    }
    case STATE::SCENE_SELECT:
      // Hides the widgets while the start-up and the scene change are under way.
      SetActive(false);
      // A start-up still under way (the entry starts one outside the boot scene) is let finish: a
      // second one over it would build the loaders and readers twice.
      if (StartUp::Current() != nullptr) break;
      StartUp::Start();
      State = STATE::STARTUP_WAIT;
      break;
    case STATE::STARTUP_WAIT:
      // Drawn by the task below: this component may run before the framework's frame has begun, and
      // what it queued then would be cleared before the frame is drawn.
      if (!StartUp::Ready) break;
      TopTitle = InfoText();  // the master id is known now
      if (NextScene == "Title") {
        State = STATE::SCENE_CHANGE;
      } else {
        // NONE parks the machine so that Login is called once, not in each frame. It is set before
        // the call, so a callback that ran at once would not have its SCENE_CHANGE overwritten.
        State = STATE::NONE;
        CallApi::Login(
            [this, life = life_.Take()] {
              // The reply can arrive after this component is destroyed; the token is tested before
              // State is touched.
              if (life) State = STATE::SCENE_CHANGE;
            },
            nullptr);
      }
      break;
    case STATE::SCENE_CHANGE:
      if (NextScene.empty()) {
        State = STATE::IDLE;
        break;
      }
      // Stage and character are written before the load, so the new scene finds them from its
      // start.
      StageData::StageId = RunStageId;
      PlayerStatus::CharaId = RunCharaId;
      if (UseQv) {
        Qv::SceneManager::SetActive(true);
        Qv::SceneManager::LoadScene(NextScene);
      } else {
        // A direct load goes past the scene manager, which is switched off for it; OnDestroy
        // switches it on again.
        Qv::SceneManager::SetActive(false);
        Platform::Scenes::LoadDirect(NextScene);
      }
      State = STATE::NONE;
      break;
    case STATE::FULL_INSTALL:
      SetActive(false);
      State = STATE::FULL_INSTALL_WAIT;
      break;
    case STATE::FULL_INSTALL_WAIT:
      Qv::Fade::In(FADE_TIME);
      SetActive(true);
      State = STATE::IDLE;
      break;
    case STATE::NONE:
    case STATE::IDLE:
      break;
  }
}

void DebugSettings::DrawMenu() {
  if (!Platform::DebugGui::Ready()) return;
  ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_Always);
  // Leaves a 20 pixel margin on each side: a screen 1080 wide gives a window of 1040.
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(Platform::Host::ScreenWidth()) - 40,
                                  static_cast<float>(Platform::Host::ScreenHeight()) - 40),
                           ImGuiCond_Always);
  ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
  ImGui::TextUnformatted(TopTitle.c_str());
  ImGui::Separator();
  // Combo writes the new position into ServerSet before it returns true, so the handler reads the
  // new choice.
  if (ImGui::Combo("Server", &ServerSet, kServerNames, IM_ARRAYSIZE(kServerNames))) OnDropdownChangedServer();
  if (ImGui::Combo("Resource", &ResourceSet, kResourceNames, IM_ARRAYSIZE(kResourceNames)))
    OnDropdownChangedResource();
  const char* lang = LanguageSet >= 0 ? Platform::kSystemLanguageNames[static_cast<size_t>(LanguageSet)].data() : "";
  if (ImGui::BeginCombo("Language", lang)) {
    for (int i = 0; i < Platform::kSystemLanguageCount; ++i) {
      if (ImGui::Selectable(Platform::kSystemLanguageNames[static_cast<size_t>(i)].data(), i == LanguageSet)) {
        // Unlike Combo, Selectable is only told what is selected, so the position is stored by
        // hand before the handler reads it.
        LanguageSet = i;
        OnDropdownChangedLanguage();
      }
    }
    // EndCombo belongs only to a BeginCombo that returned true, whereas End below is due whatever
    // Begin returned.
    ImGui::EndCombo();
  }
  ImGui::Separator();
  if (ImGui::Button("Delete save")) OnDelSave();
  ImGui::SameLine();
  if (ImGui::Button("Create test user")) OnCreateUser();
  ImGui::SameLine();
  if (ImGui::Button("Full install")) OnFullInstall();
  ImGui::Separator();
  ImGui::InputInt("Stage id", &RunStageId);
  ImGui::InputInt("Chara id", &RunCharaId);
  for (const char* scene : kScenes) {
    if (!Platform::Scenes::Exists(scene)) continue;
    if (ImGui::Button(scene)) OnSceneSelectQv(scene);
    ImGui::SameLine();
    // ImGui derives a widget's id from its label, and each row has a button called "direct"; the
    // scene name on the id stack keeps them apart.
    ImGui::PushID(scene);
    if (ImGui::SmallButton("direct")) OnSceneSelect(scene);
    ImGui::PopID();
  }
  ImGui::End();
}

// The menu does not depend on this switch: DebugSettings::Start initialises the debug GUI itself.
bool DebuggerHelper::Init() {
  if (!Qv::QvDebug::IsConsoleOverlay()) return false;
  return Platform::DebugGui::Init();
}

namespace App {
// Registering only stores a function for each name; the scene object and its component are made
// when that function runs.
void RegisterDebugScenes() {
  Platform::Scenes::Register(DebugSettings::SCENE_NAME, [] {
    Platform::SceneObject::Create(DebugSettings::SCENE_NAME)->Attach<DebugSettings>();
  });
  Platform::Scenes::Register(TestObu::SCENE_NAME, [] {
    Platform::SceneObject::Create(TestObu::SCENE_NAME)->Attach<TestObu>();
  });
  Platform::Scenes::Register(TestPel::SCENE_NAME, [] {
    Platform::SceneObject::Create(TestPel::SCENE_NAME)->Attach<TestPel>();
  });
  Platform::Scenes::Register(DebugMenu::SCENE_NAME, [] {
    Platform::SceneObject::Create(DebugMenu::SCENE_NAME)->Attach<DebugMenu>();
  });
  Platform::Scenes::Register(CheckAe::SCENE_NAME, [] {
    Platform::SceneObject::Create(CheckAe::SCENE_NAME)->Attach<CheckAe>();
  });
}

}  // namespace App

#else

namespace App {
// Lets callers register without testing for the build type.
void RegisterDebugScenes() {}
}  // namespace App

#endif  // QV_DEVELOP
