/*
 * Waits for the title scene and the master data, then drives one automatic start of a run. Step
 * starts the work once, in phase TITLE; from then on the network callbacks move the phase and
 * settle outcome_, which later Step calls only return. SignUp continues into LogIn, so both
 * account paths meet there, and every failure goes through Fail.
 */
#include "app/start/development_run.h"

#if QV_DEVELOP

#include <algorithm>

#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/master/master_stages.h"
#include "data/settings/config.h"
#include "framework/core/scene_manager.h"
#include "net/client/api.h"
#include "net/client/call_api.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_account.h"
#include "net/user/stage_data.h"
#include "platform/io/preferences.h"
#include "run/scene/main_game.h"
#include "run/status/player_status.h"

namespace App {

DevelopmentRun::Outcome DevelopmentRun::Step() {
  if (phase_ != Phase::TITLE || outcome_ != Outcome::WAITING) return outcome_;
  // Until both hold, the phase stays TITLE and the next frame tries again.
  if (Qv::SceneManager::SceneName() != "Title" || !MasterData::Ready()) return outcome_;
  if (!Check()) return outcome_;
  if (Platform::Preferences::GetString(Config::USER_ID_KEY).empty()) {
    SignUp();
  } else {
    LogIn();
  }
  return outcome_;
}

bool DevelopmentRun::Check() {
  const auto& stages = MasterData::Stages()->IdList();
  if (std::find(stages.begin(), stages.end(), stage_) == stages.end()) {
    Fail("--run: no stage " + std::to_string(stage_) + " in the master data");
    return false;
  }
  // Only a positive id is looked up; LogIn leaves PlayerStatus::CharaId alone in the same case.
  if (chara_ > 0) {
    const auto charas = MasterData::Chara()->Keys();
    if (std::find(charas.begin(), charas.end(), chara_) == charas.end()) {
      Fail("--run: no character " + std::to_string(chara_) + " in the master data");
      return false;
    }
  }
  return true;
}

void DevelopmentRun::SignUp() {
  phase_ = Phase::SIGN_UP;
  const Qv::LifeToken::Watch life = life_.Take();
  auto api =
      Network::Api::Create<Network::ApiCreate>(std::string(USER_NAME), std::nullopt, std::nullopt, false);
  WebUtility::Connect<Network::ApiCreate>(
      api,
      [this, life](Network::ApiCreate& a) {
        // The callback holds a raw this, so the watch has to be tested before any member is
        // touched.
        if (!life) return;
        const auto& r = a.Result();
        if (r.state != Network::ApiCreate::State::SUCCESS || !r.hash || r.hash->empty()) {
          Fail("--run: the server refused the development account (state " +
               std::to_string(static_cast<int>(r.state)) + ")");
          return;
        }
        // As the title's sign-up keeps a new account: the login hash and the transfer id.
        Platform::Preferences::SetString(Config::USER_ID_KEY, *r.hash);
        if (r.qv_id) Platform::Preferences::SetString(Config::QV_ID_KEY, *r.qv_id);
        // Saved before the login starts, so the account outlasts a failed login and the next --run
        // goes straight to LogIn.
        Platform::Preferences::Save();
        Network::System::SetUserId(*r.hash);
        LogIn();
      },
      [this, life] {
        if (life) Fail("--run: the sign-up of the development account failed");
      });
}

void DevelopmentRun::LogIn() {
  phase_ = Phase::LOGIN;
  const Qv::LifeToken::Watch life = life_.Take();
  CallApi::Login(
      [this, life] {
        if (!life) return;
        if (chara_ > 0) PlayerStatus::CharaId = chara_;
        // Stage and character are in place before the scene change is requested, so the run's
        // scene finds them when it starts.
        StageData::StageId = stage_;
        Qv::SceneManager::LoadScene(MainGame::SCENE_NAME);
        phase_ = Phase::END;
        outcome_ = Outcome::STARTED;
      },
      [this, life] {
        if (life) Fail("--run: the login failed");
      });
}

void DevelopmentRun::Fail(std::string why) {
  phase_ = Phase::END;
  outcome_ = Outcome::FAILED;
  error_ = std::move(why);
}

}  // namespace App

#endif  // QV_DEVELOP
