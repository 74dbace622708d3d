#pragma once
// One voice at a time on voice channel 0; the voice that is playing can be restarted at once.

#include <memory>

#include "data/ids/resource_id.h"
#include "data/sound/sound_system.h"

class VoicePlayer {
 public:
  enum class State { WAIT = 0, ASYNC = 1, PLAY = 2, UNLOAD = 3 };

  static void Init();
  static void Play(Id::Voice id, float time);
  static void Stop(float time);
  static bool Active() { return state_ != State::WAIT || id_ != -1; }
  static void Update();
  // Safe twice and before Init.
  static void OnDestroy();

  static State GetState() { return state_; }
  static int Requested() { return id_; }
  static int Playing() { return id_play_; }
  static Qv::Sound::Player* GetPlayer() { return player_; }

 private:
  static inline State state_ = State::WAIT;
  static inline int id_ = -1;
  static inline int id_play_ = -1;
  static inline bool stop_ = false;
  static inline bool replay_ = false;
  static inline Qv::Sound::Player* player_ = nullptr;
  static inline std::unique_ptr<SoundReader> reader_;
};
