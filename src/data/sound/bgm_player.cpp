#include "data/sound/bgm_player.h"

void BgmPlayer::Init() {
  reader_ = std::make_unique<SoundReader>();
}

void BgmPlayer::Play(Id::Bgm play, float time, bool loop) {
  const int id = static_cast<int>(play);
  if (id == id_play_) return;
  if (player_ != nullptr) player_->Stop(time);
  // The music loading or playing is given up even while it still loads, so a later request for it
  // starts it again rather than being taken for the one already on its way.
  id_play_ = -1;
  id_ = id;
  loop_ = loop;
  stop_ = true;
}

void BgmPlayer::Stop(float time) {
  if (player_ != nullptr) player_->Stop(time);
  id_play_ = -1;
  id_ = -1;
  stop_ = true;
}

void BgmPlayer::Update() {
  if (!reader_) return;
  switch (state_) {
    case State::WAIT:
      if (id_ != -1) {
        reader_->ReadAsync(Asset::Group::Bgm, id_);
        id_play_ = id_;
        id_ = -1;
        stop_ = false;
        state_ = State::ASYNC;
      }
      break;
    case State::ASYNC:
      reader_->Update();
      if (reader_->Clip()) {
        if (stop_) {
          state_ = State::UNLOAD;
        } else {
          player_ = Qv::Bgm::Play(reader_->Clip(), loop_);
          state_ = State::PLAY;
        }
      } else if (reader_->GetState() == SoundReader::State::NONE) {
        // The item held no clip: give the request up so later ones still play.
        id_play_ = -1;
        state_ = State::UNLOAD;
      }
      break;
    case State::PLAY:
      if (player_ == nullptr || !player_->Active) {
        player_ = nullptr;
        id_play_ = -1;
        state_ = State::UNLOAD;
      }
      break;
    case State::FADE:
      break;
    case State::UNLOAD:
      reader_->Unload();
      state_ = State::WAIT;
      break;
  }
}

void BgmPlayer::OnDestroy() {
  Stop(0);
  player_ = nullptr;
  reader_.reset();
  id_ = -1;
  id_play_ = -1;
  stop_ = false;
  state_ = State::WAIT;
}
