#include "app/start/game_start.h"

#include "app/start/start_up.h"
#include "app/start/user_entry.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_pkg_ae_player.h"
#include "data/loader/loader_pkg_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/fade.h"
#include "framework/core/scene_manager.h"
#include "framework/core/task.h"
#include "platform/host/clock.h"

void GameStart::Start() {
  state_ = STATE::IN;
  atlas_ = Loader::PkgAtlas::Load(Id::PkgAtlas::Terms);
  ae_ = Loader::PkgAePlayer::Load(Id::PkgAe::Terms, atlas_);
  // The splash draws itself, also while the scene manager is held during the start-up. A package
  // without it (a build fault, logged by the loader) leaves the screen blank but the boot goes on.
  if (ae_ && ae_->Ready()) ae_->Play(Qv::USER_SCENE_MAIN);
  time_ = DispTime;
  Qv::Fade::In(FADE_TIME);
}

void GameStart::UpdateMain() {
  switch (state_) {
    case STATE::IN:
      if (!Qv::Fade::Check()) {
        StartUp::Start();
        state_ = STATE::MAIN;
      }
      break;
    case STATE::MAIN:
      if (UserEntry::Ready && time_ < 0.0f) {
        Qv::Fade::Out(FADE_TIME);
        state_ = STATE::OUT;
      } else {
        time_ -= Platform::GetClock().DeltaTime();
      }
      break;
    case STATE::OUT:
      if (!Qv::Fade::Check()) state_ = STATE::EXIT;
      break;
    case STATE::EXIT:
      Qv::SceneManager::LoadScene(FirstScene);
      state_ = STATE::NONE;
      break;
    case STATE::NONE:
      break;
  }
}

void GameStart::OnDestroy() {
  if (atlas_) atlas_->Delete();
  atlas_.reset();
  if (ae_) ae_->Delete();
  ae_.reset();
}
