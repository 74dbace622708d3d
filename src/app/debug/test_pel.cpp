/*
 * Walks the options popup through one pass: Start queues the loads, and UpdateMain moves one step
 * at a time from cover to popup to fade-out and the next scene. Each waiting step returns until
 * its loader, fade or popup is finished. OnDestroy gives back what Start loaded.
 */
#include "app/debug/test_pel.h"

#if QV_DEVELOP

#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/sound/bgm_player.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "framework/draw/atlas.h"
#include "home/popups/option_window.h"

void TestPel::Start() {
  // Requested first because the four animations are built on it.
  atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::Option);
  ae_option_ = Loader::AePlayer::LoadAsync(Id::Ae::Option, atlas_, false);
  // The same animation is loaded three times, since each button needs a player of its own.
  ae_bgm_button_ = Loader::AePlayer::LoadAsync(Id::Ae::BtnOptionTap, atlas_, false);
  ae_se_button_ = Loader::AePlayer::LoadAsync(Id::Ae::BtnOptionTap, atlas_, false);
  ae_voice_button_ = Loader::AePlayer::LoadAsync(Id::Ae::BtnOptionTap, atlas_, false);
}

void TestPel::UpdateMain() {
  switch (mStep) {
    case STEP::INIT:
      LoaderScreen::Out(LoaderScreen::Mode::Screen, 0.0f);
      mStep = STEP::LOAD;
      return;
    case STEP::LOAD:
      if (Loader::System::Loading()) return;
      LoaderScreen::In(LoaderScreen::Mode::Screen, 0.5f);
      mStep = STEP::FIN;
      return;
    case STEP::FIN:
      if (LoaderScreen::IsBusy()) return;
      BgmPlayer::Play(Id::Bgm::bgm_001, 0.5f, true);
      popup = Popup::System::Open<Popup::OptionWindow>(ae_bgm_button_, ae_se_button_, ae_voice_button_, ae_option_);
      mStep = STEP::GAME;
      return;
    case STEP::GAME:
      // A missing popup counts as closed, so the scene still moves on.
      if (popup && !popup->Done()) return;
      LoaderScreen::Out(LoaderScreen::Mode::Screen, 1.0f);
      mStep = STEP::FOUT;
      return;
    case STEP::FOUT:
      if (!LoaderScreen::IsBusy()) mStep = STEP::QUIT;
      return;
    case STEP::QUIT:
      Qv::SceneManager::LoadScene(NEXT_SCENE);
      // NONE keeps the next scene from being requested again in later frames.
      mStep = STEP::NONE;
      return;
    case STEP::NONE:
    case STEP::READY:
    case STEP::STAGE_CLEAR:
    case STEP::DEAD_ACT:
    case STEP::GAMESTATE_END:
    case STEP::RETRY_FOUT:
      return;
  }
}

void TestPel::OnDestroy() {
  // The popup was handed the players, so it is let go before they are deleted.
  popup.reset();
  for (auto* ae : {&ae_bgm_button_, &ae_se_button_, &ae_voice_button_, &ae_option_}) {
    if (*ae) (*ae)->Delete();
    ae->reset();
  }
  // Dropped, not deleted: the loaders' cache may hand the same atlas to the header.
  atlas_.reset();
}

#endif  // QV_DEVELOP
