/*
 * Plays one voice at a time by taking a requested id through loading, playing and unloading, at
 * most one state change per Update. Play and Stop stop the current sound themselves but otherwise
 * just record what is wanted; Update acts on it. A newer request overwrites id_, so the last one
 * made while another voice is busy wins.
 */
#include "data/sound/voice_player.h"

void VoicePlayer::Init() {
  reader_ = std::make_unique<SoundReader>();
}

void VoicePlayer::Play(Id::Voice play, float time) {
  const int id = static_cast<int>(play);
  if (id == id_play_) {
    replay_ = true;
    return;
  }
  if (player_ != nullptr) player_->Stop(time);
  // Also while it still loads: a later request for the voice given up here must load it again.
  id_play_ = -1;
  id_ = id;
  stop_ = true;
}

void VoicePlayer::Stop(float time) {
  if (player_ != nullptr) player_->Stop(time);
  player_ = nullptr;
  id_play_ = -1;
  id_ = -1;
  stop_ = true;
}

void VoicePlayer::Update() {
  if (!reader_) return;
  switch (state_) {
    case State::WAIT:
      if (id_ != -1) {
        reader_->ReadAsync(Asset::Group::Voice, id_);
        id_play_ = id_;
        id_ = -1;
        // Play set this flag to end the previous voice; left set, it would discard the new clip
        // once loaded.
        stop_ = false;
        replay_ = false;
        state_ = State::ASYNC;
      }
      break;
    case State::ASYNC:
      reader_->Update();
      if (reader_->Clip()) {
        if (stop_) {
          // A voice given up during loading is unloaded without being heard, and WAIT then picks
          // up any replacement in id_.
          state_ = State::UNLOAD;
        } else {
          player_ = Qv::Voice::Play(reader_->Clip(), 1.0f, 0);
          state_ = State::PLAY;
        }
      } else if (reader_->GetState() == SoundReader::State::NONE) {
        // The item held no clip: give the request up so later ones still play.
        id_play_ = -1;
        state_ = State::UNLOAD;
      }
      break;
    case State::PLAY:
      if (replay_) {
        replay_ = false;
        // The reader still holds the clip, so a restart needs no new read.
        player_ = Qv::Voice::Play(reader_->Clip(), 1.0f, 0);
      } else if (player_ == nullptr || !player_->Active) {
        player_ = nullptr;
        id_play_ = -1;
        state_ = State::UNLOAD;
      }
      break;
    case State::UNLOAD:
      reader_->Unload();
      state_ = State::WAIT;
      break;
  }
}

void VoicePlayer::OnDestroy() {
  Stop(0);
  reader_.reset();
  id_ = -1;
  id_play_ = -1;
  stop_ = false;
  replay_ = false;
  state_ = State::WAIT;
}
