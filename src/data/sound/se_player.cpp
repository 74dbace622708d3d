/*
 * Loads the clips of the Se group in one coroutine, then plays them from memory by index or finds
 * them by name. Init starts the coroutine, Load fills clips_ and dic_ over several frames, and
 * Play refuses until ready_ is set at the end. OnDestroy cancels a running load by raising
 * generation_, which Load compares after each wait.
 */
#include "data/sound/se_player.h"

#include "data/sound/sound_system.h"
#include "framework/core/sys.h"

namespace {
const Qv::AudioClip kNoClip;
}

void SePlayer::Init() {
  if (ready_ || loading_) return;
  if (Qv::Sys::Instance == nullptr) return;  // no system object to run on yet
  ready_ = false;
  loading_ = true;
  Platform::StartRoutine(Qv::Sys::Instance, Load());
}

Platform::Routine SePlayer::Load() {
  const int gen = generation_;
  auto reader = SoundSource::Make();
  const auto items = SoundSource::Items(Asset::Group::Se);
  clips_.assign(items.size(), nullptr);
  dic_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    // An item skipped here keeps its null slot, so the index still equals the item id.
    if (items[i].Size < 1) continue;
    reader->ReadAsync(Asset::Group::Se, static_cast<int>(i));
    while (reader->Reading()) {
      co_await Platform::NextFrame{};
      // Leaves before touching clips_ or the flags, which may already belong to a newer load.
      if (gen != generation_) co_return;  // torn down meanwhile
    }
    Qv::AudioClip clip = SoundReader::Decode(reader->Result());
    clips_[i] = clip;
    if (clip) dic_.insert_or_assign(items[i].Name, clip);
  }
  reader.reset();
  loading_ = false;
  ready_ = true;
}

Qv::Sound::Player* SePlayer::Play(Id::Se se, int pri, float vol, bool loop) {
  const int id = static_cast<int>(se);
  if (!ready_ || id < 0 || id >= static_cast<int>(clips_.size()) || !clips_[id]) return nullptr;
  return Qv::Se::Play(clips_[id], pri, vol, loop);
}

void SePlayer::OnDestroy() {
  ++generation_;
  ready_ = false;
  loading_ = false;
  clips_.clear();
  dic_.clear();
}

const Qv::AudioClip& SePlayer::Clip(Id::Se se) {
  const int id = static_cast<int>(se);
  if (id < 0 || id >= static_cast<int>(clips_.size())) return kNoClip;
  return clips_[id];
}

const Qv::AudioClip& SePlayer::Clip(const std::string& name) {
  auto it = dic_.find(name);
  return it == dic_.end() ? kNoClip : it->second;
}
