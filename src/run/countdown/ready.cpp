/*
 * Plays a loaded animation once and reports when it's over: Create requests the files, Start
 * plays, Disp draws, and IsEnd tells the caller to move on.
 */
#include "run/countdown/ready.h"

#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "framework/ae/ae_player.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_sound.h"

void RunBanner::Create() {
  atlas_ = Loader::Atlas::LoadAsync(atlas_id_);
  ae_ = Loader::AePlayer::LoadAsync(ae_id_, atlas_, false);
}

void RunBanner::Start() {
  if (ae_ && ae_->Ready()) {
    ae_->SetLoopCount(1);
    ae_->Play();
  }
  // Outside the readiness check, so the countdown is heard even when its animation hasn't loaded.
  if (sound_) RunSound::Se(Id::Se::me003_countdown);
}

void RunBanner::Disp() {
  if (ae_ && ae_->Ready()) RunDraw::Ae(*ae_);
}

bool RunBanner::IsEnd() const {
  // A file that never arrived must not hold the run at its countdown.
  if (!ae_ || !ae_->Ready()) return true;
  return ae_->EndFrame;
}

void RunBanner::Delete() {
  // The null check lets Delete run before Create or twice.
  if (ae_) ae_->Delete();
  ae_.reset();
  atlas_.reset();
}
