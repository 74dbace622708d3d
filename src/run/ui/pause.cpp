/*
 * Steps the pause menu between closed, open and ended, at most one change per Update. The press
 * that opens the window therefore cannot also close it in the same call. The step changes even
 * when there is no window, so IsPause and IsEnd do not depend on the animation having loaded.
 */
#include "run/ui/pause.h"

#include "data/ids/ae_id.h"
#include "framework/ae/ae_player.h"
#include "framework/input/touch.h"
#include "run/scene/run_sound.h"
#include "run/scene/run_trace.h"

bool Pause::Tap(const Qv::AePlayer& ae_, int id, int no) {
  if (!ae_.Ready()) return false;
  const Qv::AeLayer* layer = ae_.Item(id);
  if (layer == nullptr || !layer->Active) return false;
  return Qv::Touch::CheckTap(layer->Pos(), no);
}

bool Pause::MultiTap(const Qv::AePlayer& ae_, int id) {
  // Checks every touch, so a button responds even if another finger is already on the screen.
  for (int no = 0; no < Qv::Touch::Count(); ++no)
    if (Tap(ae_, id, no)) return true;
  return false;
}

void Pause::Update(Qv::AePlayer* ae_, bool pausetap) {
  switch (step_) {
    case STEP::NONE:
      if (!pausetap) return;
      RunSound::Se(Id::Se::se004_pause);
      if (ae_ != nullptr && ae_->Ready()) ae_->Play();
      step_ = STEP::PAUSE;
      if (RunTrace::On()) RunTrace::Event("pause open");
      return;
    case STEP::PAUSE:
      // Back wins over End when both are tapped in one frame.
      if ((ae_ != nullptr && MultiTap(*ae_, AeId::Pause::BackButton)) || pausetap) {
        RunSound::Se(Id::Se::se001_decision);
        if (ae_ != nullptr) ae_->Stop();
        step_ = STEP::NONE;
        if (RunTrace::On()) RunTrace::Event("pause back");
      } else if (ae_ != nullptr && MultiTap(*ae_, AeId::Pause::EndButton)) {
        RunSound::Se(Id::Se::se002_cancel);
        // The branch condition has already ruled out a null ae_.
        ae_->Stop();
        step_ = STEP::END;
        if (RunTrace::On()) RunTrace::Event("pause end");
      }
      return;
    // Update never leaves this step; Create, PauseEnd or SetPause does.
    case STEP::END:
      return;
  }
}
