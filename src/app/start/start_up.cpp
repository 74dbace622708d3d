/*
 * Runs the start-up as a state machine stepped once per frame by a single task. Start builds a
 * fresh run and holds the scene manager; Update steps the run and, once its Active turns false,
 * lets everything go and sets Ready. Server requests park the run in NONE, and their replies
 * choose the next state. PACKAGE and MAINTENANCE also finish in NONE, but with Active still true,
 * so Ready stays false and the scenes stay held.
 */
#include "app/start/start_up.h"

#include <string>

#include "app/start/user_entry.h"
#include "data/asset/asset_system.h"
#include "data/master/master_data.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "data/settings/user_text.h"
#include "framework/core/define.h"
#include "framework/debug/qv_debug.h"
#include "framework/core/scene_manager.h"
#include "framework/core/task.h"
#include "net/client/api.h"
#include "net/endpoints/api_project_url.h"
#include "net/endpoints/api_version_check.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/device/store_page.h"

// Replacing impl_ drops an earlier run together with its life token, so a reply still on its way
// to that run returns without touching the new one.
void StartUp::Start() {
  Ready = false;
  impl_ = std::make_shared<Implement>();
  // One task steps whichever run is current; a second Start must not step it twice a frame.
  delete task_;
  task_ = Qv::Task::Create([] { Update(); }, Qv::QV_SCENE_MAIN);
  Qv::SceneManager::SetActive(false);
  Platform::Host::SetScreenSaver(false);
}

// Ready is set last, so code that waits for it finds the scene manager active again and the run
// gone.
void StartUp::Update() {
  if (!impl_) return;
  impl_->Update();
  if (impl_->Active) return;
  impl_.reset();
  Platform::Host::SetScreenSaver(true);
  Qv::SceneManager::SetActive(true);
  delete task_;  // the walk goes on with the next task
  task_ = nullptr;
  Ready = true;
}

void StartUp::ResetForTest() {
  impl_.reset();
  delete task_;
  task_ = nullptr;
  Ready = false;
  Platform::Host::SetScreenSaver(true);
  Qv::SceneManager::SetActive(true);
}

// "1.2.0_b" passes; "1/2" fails on the slash, and ".." is refused although its characters are
// allowed, because in an address it would mean the parent folder.
bool StartUp::ValidVersion(std::string_view version) {
  if (version.empty() || version.size() > 32 || version == "." || version == "..") return false;
  for (const char c : version) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Takes at most one state change per frame from here; a case that is still waiting just breaks and
// is tried again next frame.
void StartUp::Implement::Update() {
  using ServerEnvironment = ServerSetting::ServerEnvironment;
  switch (state_) {
    case State::START:
      SaveLoad::Load("");
      state_ = State::SAVELOAD;
      break;
    case State::SAVELOAD:
      if (SaveLoad::IsBusy()) break;
      // NoData is no failure: a player without a record goes on to the project lookup like one
      // whose record loaded.
      if (!SaveLoad::Error().empty() && SaveLoad::Error() != SaveLoad::ErrorCode::NoData) {
        state_ = State::SAVELOAD_ERR;
      } else {
        state_ = State::GET_PROJECT_URL;
      }
      break;
    case State::SAVELOAD_ERR:
      // The first step in this state opens the window, later steps poll it, and win_ tells the two
      // apart.
      if (!win_) {
        win_ = Popup::System::Open<Popup::OneWindow>(UserText::START_SAVEDATA_BROKEN(), UserText::OK());
      } else if (win_->Done()) {
        SaveLoad::Init();
        state_ = State::GET_PROJECT_URL;
        win_.reset();  // the popup queue deletes the window itself
      }
      break;
    case State::GET_PROJECT_URL: {
      const ServerEnvironment env = ServerSetting::ServerEnv();
      // These two environments skip the project lookup and keep the addresses they already have;
      // the wait for the network then happens in CHECK_VERSION.
      if (env == ServerEnvironment::DEVELOP || env == ServerEnvironment::PERSONAL) {
        state_ = State::CHECK_VERSION;
      } else if (Network::System::Ready()) {
        // NONE has to be set before the request goes out; set afterwards, it would overwrite the
        // state chosen by a reply that came during the call.
        state_ = State::NONE;
        SendProjectUrl();
      }
      break;
    }
    case State::CHECK_VERSION:
      if (Network::System::Ready()) {
        state_ = State::NONE;
        SendCheckVersion();
      }
      break;
    case State::PACKAGE:
      if (win_ && win_->Done()) {
        win_.reset();
        Platform::StorePage::Open(UserText::SHARE_URL());
        state_ = State::NONE;
      }
      break;
    case State::MAINTENANCE:
      if (win_ && win_->Done()) {
        win_.reset();
        Platform::Host::RequestQuit();
        state_ = State::NONE;
      }
      break;
    case State::INIT_USER_ENTRY:
      InitUserEntry();
      state_ = State::INIT_USER_ENTRY_WAIT;
      break;
    case State::INIT_USER_ENTRY_WAIT:
      // InitRestart cleared UserEntry::Ready in the previous step, so a true value here belongs to
      // this run. The splash time is a minimum only: services ready after 0.5 s wait until 2 s,
      // slower ones end the run as soon as they are ready.
      if (UserEntry::Ready && time_ >= TOS_DISP_TIME) state_ = State::END;
      break;
    case State::END:
      Active = false;
      state_ = State::NONE;
      break;
    case State::NONE:
      break;
  }
  // Counted in every state, so time spent on replies and windows also uses up the minimum.
  time_ += Platform::GetClock().UnscaledDeltaTime();
}

void StartUp::Implement::SendProjectUrl() {
  auto api = Network::Api::Create<Network::ApiGetProjectUrl>(false);
  WebUtility::Connect<Network::ApiGetProjectUrl>(api, [this,
                                                       life = life_.Take()](Network::ApiGetProjectUrl& done) {
    if (!life) return;
    const auto& r = done.Result();
    // A non-zero result ends in the maintenance window, and the addresses are left as they were.
    if (r.result != 0) {
      win_ = Popup::System::Open<Popup::OkWindow>(UserText::START_UP_MAINTENANCE());
      state_ = State::MAINTENANCE;
      return;
    }
    // The settings refuse (and log) an address that is not fit for the environment; the old one stays.
    ServerSetting::ProjectManagerSet(r.api_url.value_or(std::string()), r.web_url.value_or(std::string()));
    state_ = State::CHECK_VERSION;
  });
}

void StartUp::Implement::SendCheckVersion() {
  auto api = Network::Api::Create<Network::ApiCheckVersion>(false);
  WebUtility::Connect<Network::ApiCheckVersion>(api, [this,
                                                      life = life_.Take()](Network::ApiCheckVersion& done) {
    if (!life) return;
    const auto& r = done.Result();
    // The versions become parts of download addresses: only plain version texts are taken.
    if (r.resver && ValidVersion(*r.resver)) {
      Qv::Define::RES_VERSION = *r.resver;
    } else {
      Qv::QvDebug::LogError("start-up: unusable resource version in the version check; kept " +
                            Qv::Define::RES_VERSION);
    }
    // A missing package version counts as an empty text and so as a mismatch, unless VERSION is
    // empty too. This test comes before the maintenance check, so an outdated package is sent to
    // the store even during maintenance.
    if (r.pkgver.value_or(std::string()) != Qv::Define::VERSION) {
      win_ = Popup::System::Open<Popup::OkWindow>(UserText::START_UP_PACKAGE());
      state_ = State::PACKAGE;
      return;
    }
    if (r.check != 0) {
      win_ = Popup::System::Open<Popup::OkWindow>(UserText::START_UP_MAINTENANCE());
      state_ = State::MAINTENANCE;
      return;
    }
    if (r.master_version && ValidVersion(*r.master_version)) {
      ServerSetting::SetMasterData(*r.master_version);
    } else {
      Qv::QvDebug::LogError("start-up: unusable master-data version in the version check; kept " +
                            ServerSetting::MasterData());
    }
    state_ = State::INIT_USER_ENTRY;
  });
}

// InitRestart comes last because its routine starts the asset registry and the master data, whose
// addresses and storage path must be in place by then.
void StartUp::Implement::InitUserEntry() {
  ServerSetting::SetUpRerource();
  Asset::System::SetServerPath(ServerSetting::ResourceUrl());
  MasterData::ServerMasterDataPath = ServerSetting::MasterDataUrl();
  Asset::System::SetStoragePath(ServerSetting::StoragePath());
  UserEntry::InitRestart();
}
