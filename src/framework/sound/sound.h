#pragma once
// Music, sound-effect and voice channels: one music player, eight effect players and eight voice
// channels, each wrapping one platform audio source with its own volume, a linear fade on scaled
// time and fade-out-then-stop. Loudness = player volume x category volume x master volume.
//
// Categories update their active players at the end of every frame (Bgm, Se, Voice in this order);
// an owner learns that its sound finished when the player's Active falls.

#include <array>
#include <memory>
#include <span>

#include "framework/core/define.h"
#include "platform/audio/audio.h"
#include "platform/host/object.h"
#include "platform/host/types.h"

namespace Qv {

using AudioClip = std::shared_ptr<Platform::AudioClip>;

class Sound {
 public:
  class Player {
   public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts clip at volume x sys_vol x master. A fade or pending stop of the previous sound is
    // dropped, so the new sound never inherits it.
    void Play(const AudioClip& clip, float volume, float sys_vol, bool loop, int pri);
    // time 0: stops at once (Active falls at the next update). Otherwise fades to 0 over time
    // seconds of scaled time, then stops; a paused player only remembers to stop after its next fade.
    void Stop(float time);
    void Fade(float start, float end, float time);
    // Once per frame for an Active player, with its category's volume.
    void Update(float category_volume);

    bool Pause() const { return pause_; }
    void SetPause(bool pause);
    bool Loop() const { return audio_->Loop(); }
    void SetLoop(bool loop) { audio_->SetLoop(loop); }
    float Pitch() const { return audio_->Pitch(); }
    void SetPitch(float pitch) { audio_->SetPitch(pitch); }
    float Time() const { return audio_->Time(); }
    void SetTime(float t) { audio_->SetTime(t); }
    int Priority() const { return audio_->Priority(); }
    void SetPriority(int p) { audio_->SetPriority(p); }
    // All players share the "Sound" object's position.
    Platform::Vector3 Position() const;
    void SetPosition(const Platform::Vector3& p);
    // The clip's samples from the play position while playing; zeros otherwise.
    void GetPlayingData(std::span<float> data) const;

    const Platform::AudioSource& Source() const { return *audio_; }

    bool Active = false;   // from Play until an update finds the source stopped
    bool Playing = false;  // playing and not paused
    float Volume = 1.0f;   // the player's own volume

   private:
    std::unique_ptr<Platform::AudioSource> audio_;
    bool pause_ = false;
    bool fade_ = false;
    float fade_start_ = 0.0f;
    float fade_end_ = 0.0f;
    float fade_time_ = 0.0f;
    float fade_endtime_ = 0.0f;
    bool fade_stop_ = false;
  };

  static inline float Volume = 1.0f;  // master volume

  // Wake-up: the "Sound" object under the system object, then the three categories.
  static void Init();
  // Stops and drops every player and closes the audio device. Safe twice and before Init.
  static void OnDestroy();
  static void Update();
  static Platform::SceneObject* Object() { return object_; }

 private:
  friend class Player;
  static inline Platform::SceneObject* object_ = nullptr;
  static inline Platform::Vector3 position_{};
};

class Bgm {
 public:
  static inline float Volume = 1.0f;
  static void Init();
  static void OnDestroy();
  static void Update();
  // Plays on the one music player (priority 255) and returns it; nullptr before Init.
  static Sound::Player* Play(const AudioClip& clip, bool loop);
  static Sound::Player* GetPlayer() { return player_.get(); }

 private:
  static inline std::unique_ptr<Sound::Player> player_;
};

class Se {
 public:
  static inline float Volume = 1.0f;
  static void Init();
  static void OnDestroy();
  static void Update();
  // A free player, or the busy one of least importance not more important than pri; nullptr (the
  // sound is dropped) when every busy sound is more important.
  static Sound::Player* Play(const AudioClip& clip, int pri, float vol, bool loop);
  static Sound::Player* GetPlayer(int pri);
  static void Stop();
  static Sound::Player* Item(int i);

 private:
  static inline std::array<std::unique_ptr<Sound::Player>, Define::SOUND_SE_MAX> list_;
};

class Voice {
 public:
  static inline float Volume = 1.0f;
  static void Init();
  static void OnDestroy();
  static void Update();
  // Plays once on channel ch (0..7; another channel is refused with nullptr).
  static Sound::Player* Play(const AudioClip& clip, float vol, int ch);
  static Sound::Player* Item(int ch);

 private:
  static inline std::array<std::unique_ptr<Sound::Player>, Define::MAX_VOICE_CHANNEL> player_;
};

}  // namespace Qv
