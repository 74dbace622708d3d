#pragma once
// One piece of music at a time: loaded on request, unloaded when it ends or is replaced. The old music
// fades out completely and is unloaded before the new one starts loading.

#include <memory>

#include "data/ids/resource_id.h"
#include "data/sound/sound_system.h"

class BgmPlayer {
 public:
  enum class State { WAIT = 0, ASYNC = 1, PLAY = 2, FADE = 3, UNLOAD = 4 };

  static void Init();
  // The same id as the one loading or playing does nothing.
  static void Play(Id::Bgm id, float time, bool loop);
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
  static inline bool loop_ = true;
  static inline bool stop_ = false;
  static inline Qv::Sound::Player* player_ = nullptr;
  static inline std::unique_ptr<SoundReader> reader_;
};
