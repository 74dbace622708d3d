/*
 * Turns sound items into clips and drives the music, voice and effect players. Bytes come from a
 * SoundSource, which reads the asset packs unless an override is set; SoundReader decodes them
 * step by step while the music and voice players poll its clip and state. Those two players
 * advance on each SoundSystem::Update, whereas the effects load in a coroutine of their own and
 * alone decide Ready.
 */
#include "data/sound/sound_system.h"

#include "data/asset/asset_reader.h"
#include "data/asset/asset_system.h"
#include "data/sound/bgm_player.h"
#include "data/sound/se_player.h"
#include "data/sound/voice_player.h"
#include "platform/audio/audio.h"

// ---------------------------------------------------------------------------------------------------
// SoundSource

namespace {

class AssetSoundSource : public SoundSource {
 public:
  AssetSoundSource() : reader_(Asset::Reader::Create()) {}
  void ReadAsync(Asset::Group grp, int id) override { reader_->ReadAsync(grp, id); }
  bool Reading() const override { return reader_->Reading(); }
  Bytes Result() const override { return reader_->Bytes(); }
  Bytes Read(Asset::Group grp, int id) override { return reader_->Read(grp, id); }

 private:
  std::unique_ptr<Asset::Reader> reader_;
};

// Cuts at the last dot, so "a.b.ogg" becomes "a.b"; a name without a dot comes back whole.
std::string StripExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

SoundSource::Override& SoundSource::Current() {
  static Override o;
  return o;
}

void SoundSource::SetOverride(Override o) {
  Current() = std::move(o);
}

std::unique_ptr<SoundSource> SoundSource::Make() {
  // The two halves of an override work independently: with only items set, the bytes still come
  // from the asset packs.
  if (Current().make) return Current().make();
  return std::make_unique<AssetSoundSource>();
}

std::vector<SoundSource::ItemInfo> SoundSource::Items(Asset::Group grp) {
  if (Current().items) return Current().items(grp);
  std::vector<ItemInfo> out;
  const auto& items = Asset::System::GetItemGroup(grp);
  out.reserve(items.size());
  for (const Asset::Item& it : items) out.push_back({it.Size, StripExtension(it.Name)});
  return out;
}

// ---------------------------------------------------------------------------------------------------
// SoundReader

SoundReader::SoundReader() : reader_(SoundSource::Make()) {}

SoundReader::~SoundReader() {
  OnDestroy();
}

Qv::AudioClip SoundReader::Decode(const SoundSource::Bytes& bytes) {
  if (!bytes || bytes->empty()) return nullptr;
  return Platform::AudioClip::FromMemory(bytes->data(), bytes->size());
}

Qv::AudioClip SoundReader::Read(Asset::Group grp, int id) {
  if (!reader_) return nullptr;
  return Decode(reader_->Read(grp, id));
}

void SoundReader::ReadAsync(Asset::Group grp, int id) {
  if (!reader_) return;
  // clip_ is not cleared here, so callers Unload first; otherwise Clip() would still return the
  // old clip and look like a finished load.
  pending_.reset();
  bytes_.reset();
  reader_->ReadAsync(grp, id);
  state_ = State::READING;
}

void SoundReader::Update() {
  switch (state_) {
    case State::READING:
      // Each call takes at most one step. The call that finds the read finished takes the bytes,
      // the next decodes them, and the third publishes the clip.
      if (reader_->Reading()) return;
      bytes_ = reader_->Result();
      state_ = State::CREATE_AB;
      break;
    case State::CREATE_AB:
      // The container is opened from memory (decoded whole by the audio layer).
      pending_ = Decode(bytes_);
      bytes_.reset();
      state_ = State::LOAD_AB;
      break;
    case State::LOAD_AB:
      // A failed decode arrives here as null, leaving state NONE without a clip. The players rely
      // on that pair to tell an empty item from a load still running.
      clip_ = std::move(pending_);
      pending_.reset();
      state_ = State::NONE;
      break;
    case State::NONE:
    case State::END:
      break;
  }
}

void SoundReader::Unload() {
  clip_.reset();
  pending_.reset();
  bytes_.reset();
}

void SoundReader::OnDestroy() {
  Unload();
  // With the source gone, Read and ReadAsync return early, and state NONE keeps Update from using
  // the null pointer.
  reader_.reset();
  state_ = State::NONE;
}

// ---------------------------------------------------------------------------------------------------
// SoundSystem

Qv::Task& SoundSystem::SoundTask() {
  static Qv::Task task;
  return task;
}

void SoundSystem::Init() {
  SePlayer::Init();
  BgmPlayer::Init();
  VoicePlayer::Init();
  Qv::Bgm::Volume = DEFAULT_VOLUME;
  Qv::Se::Volume = DEFAULT_VOLUME;
  Qv::Voice::Volume = DEFAULT_VOLUME;
  SoundTask().Set([] { Update(); }, Qv::QV_SCENE_MAIN);
}

void SoundSystem::Update() {
  BgmPlayer::Update();
  VoicePlayer::Update();
}

bool SoundSystem::Ready() {
  return SePlayer::Ready();
}

void SoundSystem::OnDestroy() {
  // The task is cleared first so that it no longer steps players whose readers are being released.
  SoundTask().Clear();
  VoicePlayer::OnDestroy();
  BgmPlayer::OnDestroy();
  SePlayer::OnDestroy();
}

void SoundSystem::ChangeBgmVolume(float v) {
  Qv::Bgm::Volume = v;
}
void SoundSystem::ChangeSeVolume(float v) {
  Qv::Se::Volume = v;
}
void SoundSystem::ChangeVoiceVolume(float v) {
  Qv::Voice::Volume = v;
}
