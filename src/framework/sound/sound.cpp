/*
 * Plays music, effects and voices through groups of players, each driving its own audio source. A
 * group's Play hands the clip to one of its players; the frame update then notices when the source
 * has stopped, advances the fade and sets the loudness again, so a changed volume also reaches
 * sounds already running. Init has to come before the first Play, because a group without players
 * returns null.
 */
#include "framework/sound/sound.h"

#include <algorithm>

#include "framework/core/sys.h"
#include "platform/host/clock.h"

namespace Qv {
namespace {
constexpr int kFixedPriority = 255;  // music and voices
}

// ---- player

Sound::Player::Player() : audio_(std::make_unique<Platform::AudioSource>()) {}
Sound::Player::~Player() {
  audio_->Stop();
}

void Sound::Player::Play(const AudioClip& clip, float volume, float sys_vol, bool loop, int pri) {
  // Keeps the player's own share only, since Update multiplies the other volumes in again. With
  // volume 0.5, category 0.8 and master 1 the source gets 0.4 while Volume stays 0.5.
  Volume = volume;
  if (audio_->IsPlaying() || audio_->IsPaused()) audio_->Stop();
  audio_->SetClip(clip);
  audio_->SetVolume(volume * sys_vol * Sound::Volume);
  audio_->SetLoop(loop);
  audio_->SetPriority(pri);
  audio_->Play();
  Active = Playing = true;
  pause_ = false;
  // A reused player must not fade out and stop the new sound with the old one's fade.
  fade_ = false;
  fade_stop_ = false;
  fade_time_ = fade_endtime_ = 0.0f;
}

void Sound::Player::Stop(float time) {
  if (!Active) return;
  if (time == 0.0f) {
    audio_->Stop();
    // A paused player is skipped by the update; unpause the bookkeeping so Active still falls.
    if (pause_) {
      pause_ = false;
      Playing = true;
    }
    return;
  }
  if (Playing) {
    fade_ = true;
    fade_start_ = Volume;
    fade_end_ = 0.0f;
    fade_time_ = 0.0f;
    fade_endtime_ = time;
  }
  // Only a request: Update stops the source once the fade has reached its end.
  fade_stop_ = true;
}

// Ignored while paused or stopped. The new Volume reaches the source at the next Update.
void Sound::Player::Fade(float start, float end, float time) {
  if (!Playing) return;
  if (time == 0.0f) {
    Volume = end;
    return;
  }
  Volume = start;
  fade_ = true;
  fade_start_ = start;
  fade_end_ = end;
  fade_time_ = 0.0f;
  fade_endtime_ = time;
}

void Sound::Player::Update(float category_volume) {
  // A paused player leaves here, so its silent source isn't mistaken for a finished sound.
  if (!Playing) return;
  Playing = audio_->IsPlaying();
  if (!Playing) {
    Active = false;
    return;
  }
  if (fade_) {
    // Scaled time: a fade holds still while the game's time scale is 0.
    fade_time_ += Platform::GetClock().DeltaTime();
    if (fade_time_ < fade_endtime_) {
      // From 1 to 0 over 2 seconds, 0.5 seconds in gives 1 + 0.5 * -1 / 2 = 0.75. This branch
      // can't divide by zero, as the end time is above the elapsed time.
      Volume = fade_start_ + fade_time_ * (fade_end_ - fade_start_) / fade_endtime_;
    } else {
      Volume = fade_end_;
      fade_ = false;
      if (fade_stop_) {
        audio_->Stop();
        // Active stays true here; the next Update finds the source stopped and clears it.
        return;
      }
    }
  }
  audio_->SetVolume(Volume * category_volume * Sound::Volume);
}

void Sound::Player::SetPause(bool pause) {
  if (!Active) return;
  pause_ = pause;
  if (pause) {
    audio_->Pause();
    Playing = false;
  } else {
    audio_->UnPause();
    Playing = true;
  }
}

Platform::Vector3 Sound::Player::Position() const {
  return Sound::position_;
}
void Sound::Player::SetPosition(const Platform::Vector3& p) {
  Sound::position_ = p;
}

void Sound::Player::GetPlayingData(std::span<float> data) const {
  const AudioClip& clip = audio_->Clip();
  const int64_t pos = audio_->TimeSamples();
  // The position must lie inside the clip before samples are read; otherwise the buffer is zeroed,
  // so the caller doesn't see old data.
  if (clip && audio_->IsPlaying() && pos < clip->Samples()) {
    clip->GetData(data, pos);
    return;
  }
  std::fill(data.begin(), data.end(), 0.0f);
}

// ---- sound

void Sound::Init() {
  // Tears down an earlier set first, so a repeated Init leaves no second object. Unlike OnDestroy,
  // it keeps the audio device open.
  Voice::OnDestroy();
  Se::OnDestroy();
  Bgm::OnDestroy();
  if (object_ != nullptr && Platform::SceneObject::Alive(object_)) Platform::SceneObject::Destroy(object_);
  object_ = Platform::SceneObject::Create("Sound", Sys::Object);
  Bgm::Init();
  Se::Init();
  Voice::Init();
}

void Sound::OnDestroy() {
  // Players go before the device closes, because each destructor still stops its source.
  Voice::OnDestroy();
  Se::OnDestroy();
  Bgm::OnDestroy();
  if (object_ != nullptr && Platform::SceneObject::Alive(object_)) Platform::SceneObject::Destroy(object_);
  object_ = nullptr;
  Platform::Audio::Close();
}

void Sound::Update() {
  Bgm::Update();
  Se::Update();
  Voice::Update();
}

// ---- music

void Bgm::Init() {
  Volume = 1.0f;
  player_ = std::make_unique<Sound::Player>();
}

void Bgm::OnDestroy() {
  player_.reset();
}

void Bgm::Update() {
  if (player_ && player_->Active) player_->Update(Volume);
}

Sound::Player* Bgm::Play(const AudioClip& clip, bool loop) {
  if (!player_) return nullptr;
  player_->Play(clip, 1.0f, Volume, loop, kFixedPriority);
  return player_.get();
}

// ---- effects

void Se::Init() {
  Volume = 1.0f;
  for (auto& p : list_) p = std::make_unique<Sound::Player>();
}

void Se::OnDestroy() {
  for (auto& p : list_) p.reset();
}

void Se::Update() {
  for (auto& p : list_) {
    if (p && p->Active) p->Update(Volume);
  }
}

// A larger number means less important. With pri 100 and busy players at 50, 120, 200 and 150, the
// candidate moves from 120 to 200 and stays there. Equal priority counts as replaceable, and the
// last of equals wins. An inactive player is returned as soon as it is met.
Sound::Player* Se::GetPlayer(int pri) {
  Sound::Player* candidate = nullptr;
  int threshold = pri;
  for (auto& p : list_) {
    if (!p) continue;
    if (!p->Active) return p.get();
    if (p->Priority() >= threshold) {
      candidate = p.get();
      threshold = p->Priority();
    }
  }
  return candidate;
}

Sound::Player* Se::Play(const AudioClip& clip, int pri, float vol, bool loop) {
  Sound::Player* p = GetPlayer(pri);
  if (p != nullptr) p->Play(clip, vol, Volume, loop, pri);
  return p;
}

// The players still count as busy in GetPlayer until the next Update clears Active.
void Se::Stop() {
  for (auto& p : list_) {
    if (p) p->Stop(0.0f);
  }
}

Sound::Player* Se::Item(int i) {
  if (i < 0 || i >= static_cast<int>(list_.size())) return nullptr;
  return list_[i].get();
}

// ---- voices

void Voice::Init() {
  Volume = 1.0f;
  for (auto& p : player_) p = std::make_unique<Sound::Player>();
}

void Voice::OnDestroy() {
  for (auto& p : player_) p.reset();
}

void Voice::Update() {
  for (auto& p : player_) {
    if (p && p->Active) p->Update(Volume);
  }
}

// The channel isn't checked for being busy: a new voice cuts off the one playing there.
Sound::Player* Voice::Play(const AudioClip& clip, float vol, int ch) {
  Sound::Player* p = Item(ch);
  if (p != nullptr) p->Play(clip, vol, Volume, false, kFixedPriority);
  return p;
}

Sound::Player* Voice::Item(int ch) {
  if (ch < 0 || ch >= static_cast<int>(player_.size())) return nullptr;
  return player_[ch].get();
}

}  // namespace Qv
