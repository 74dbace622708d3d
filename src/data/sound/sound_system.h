#pragma once
// Sound items of the asset packs (groups Bgm, Se, Voice) turned into clips, and the service that
// starts, steps and stops the three players. Each item holds one clip in a container the audio layer
// decodes from memory (Ogg Vorbis or WAV).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/asset_group.h"
#include "framework/sound/sound.h"
#include "framework/core/task.h"

namespace Asset {
class Reader;
}

// Where the players' bytes come from: the asset packs (Asset::Reader and the item tables). Tests put
// a table of their own in its place.
class SoundSource {
 public:
  using Bytes = std::shared_ptr<std::vector<uint8_t>>;
  struct ItemInfo {
    int32_t Size = 0;
    std::string Name;  // file name without extension
  };

  virtual ~SoundSource() = default;
  virtual void ReadAsync(Asset::Group grp, int id) = 0;
  virtual bool Reading() const = 0;
  virtual Bytes Result() const = 0;
  // Synchronous read (null when not at hand).
  virtual Bytes Read(Asset::Group grp, int id) = 0;

  // A new source on the asset packs, or the test's.
  static std::unique_ptr<SoundSource> Make();
  // The item table of a group.
  static std::vector<ItemInfo> Items(Asset::Group grp);

  struct Override {
    std::function<std::unique_ptr<SoundSource>()> make;
    std::function<std::vector<ItemInfo>(Asset::Group)> items;
  };
  // Tests: replace the asset packs; an empty override restores them.
  static void SetOverride(Override o);

 private:
  static Override& Current();
};

// Loads one music or voice item at a time.
class SoundReader {
 public:
  enum class State { NONE = 0, READING = 1, CREATE_AB = 2, LOAD_AB = 3, END = 4 };

  SoundReader();
  ~SoundReader();
  SoundReader(const SoundReader&) = delete;
  SoundReader& operator=(const SoundReader&) = delete;

  // Synchronous: the clip, or null when the bytes are missing or hold no clip.
  Qv::AudioClip Read(Asset::Group grp, int id);
  void ReadAsync(Asset::Group grp, int id);
  void Update();
  const Qv::AudioClip& Clip() const { return clip_; }
  State GetState() const { return state_; }
  void Unload();
  void OnDestroy();

  // Bytes of one item to a clip (null when they hold none).
  static Qv::AudioClip Decode(const SoundSource::Bytes& bytes);

 private:
  std::unique_ptr<SoundSource> reader_;
  State state_ = State::NONE;
  SoundSource::Bytes bytes_;
  Qv::AudioClip pending_;
  Qv::AudioClip clip_;
};

class SoundSystem {
 public:
  static constexpr float DEFAULT_VOLUME = 0.5f;

  static void Init();
  static void Update();
  static bool Ready();
  // Safe twice and before Init.
  static void OnDestroy();
  static void ChangeBgmVolume(float v);
  static void ChangeSeVolume(float v);
  static void ChangeVoiceVolume(float v);

 private:
  static Qv::Task& SoundTask();
};
