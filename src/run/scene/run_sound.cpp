/*
 * Plays a sound effect, first writing its number to the trace if one listens.
 */
#include "run/scene/run_sound.h"

#include "data/sound/se_player.h"
#include "run/scene/run_trace.h"

namespace RunSound {

void Se(Id::Se id) {
  if (RunTrace::On()) RunTrace::Event("se %d", static_cast<int>(id));
  SePlayer::Play(id, 1, 1.0f, false);
}

}  // namespace RunSound
