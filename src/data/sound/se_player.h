#pragma once
// Every sound effect is loaded once at start-up (one per frame while its read runs) and stays
// resident, so playing one never loads anything.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/ids/resource_id.h"
#include "framework/sound/sound.h"
#include "platform/host/routine.h"

class SePlayer {
 public:
  // Starts the loading routine on the system object (nothing when already Ready).
  static void Init();
  // Plays clip `id` on an effect channel; nullptr before Ready, for an id without a clip, or when every
  // channel is busy with more important sounds.
  static Qv::Sound::Player* Play(Id::Se id, int pri, float vol, bool loop);
  static bool Ready() { return ready_; }
  // Stops the loading and drops every clip. Safe twice and before Init.
  static void OnDestroy();

  static int ClipCount() { return static_cast<int>(clips_.size()); }
  static const Qv::AudioClip& Clip(Id::Se id);
  static const Qv::AudioClip& Clip(const std::string& name);

 private:
  static Platform::Routine Load();

  static inline bool ready_ = false;
  static inline bool loading_ = false;
  static inline int generation_ = 0;  // a running load from before OnDestroy stops at its next step
  static inline std::vector<Qv::AudioClip> clips_;
  static inline std::unordered_map<std::string, Qv::AudioClip> dic_;
};
