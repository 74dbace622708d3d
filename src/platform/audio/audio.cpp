#include "platform/audio/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <cstdio>
#include <vector>

namespace Platform {
namespace {

constexpr int kBytesPerFrame = 2 * Audio::kChannels;  // 16-bit samples
constexpr int kMinChannels = 32;
constexpr size_t kMaxClipBytes = size_t(64) << 20;

struct AudioState {
  bool open = false;
  bool failed = false;  // neither a device nor the dummy driver: stop trying
  int allocated = 0;
  std::vector<AudioSource*> channels;  // index is the mixer channel; nullptr when free
};

// Never destroyed: players held in statics may still stop their sources during exit.
AudioState& A() {
  static AudioState* s = new AudioState;
  return *s;
}

void EnsureChannels() {
  AudioState& s = A();
  const int want = std::max<int>(kMinChannels, static_cast<int>(s.channels.size()));
  if (s.allocated >= want) return;
  s.allocated = Mix_AllocateChannels(want);
  // Every channel belongs to a source; nothing may pick one with channel -1.
  Mix_ReserveChannels(s.allocated);
}

bool TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(Audio::kFrequency, AUDIO_S16SYS, Audio::kChannels, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The mixer marks a paused channel with the tick count of the pause, so a pause in SDL's first
  // millisecond (tick 0) would read as no pause at all. Let the clock leave 0 first.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  return true;
}

}  // namespace

struct AudioSource::Tracker {
  std::atomic<int64_t> mixed_bytes{0};  // written by the audio thread
  int64_t start_frames = 0;             // where the current play started in the clip
  int64_t pending_frames = 0;           // set while stopped: where the next Play starts
  Mix_Chunk tail{};                     // the clip from start_frames on, for seeking
};

namespace {

void CountMixed(int, void*, int len, void* udata) {
  static_cast<std::atomic<int64_t>*>(udata)->fetch_add(len, std::memory_order_relaxed);
}

}  // namespace

bool Audio::Open() {
  AudioState& s = A();
  if (s.open) return true;
  if (s.failed) return false;
  bool ok = TryOpen();
  if (!ok) {
    std::fprintf(stderr, "audio: no device (%s), playing silently\n", SDL_GetError());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ok = TryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (!ok) {
    std::fprintf(stderr, "audio: unavailable: %s\n", SDL_GetError());
    s.failed = true;
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  s.open = true;
  s.allocated = 0;
  EnsureChannels();
  return true;
}

void Audio::Close() {
  AudioState& s = A();
  if (!s.open) {
    s.failed = false;
    return;
  }
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.failed = false;
  s.allocated = 0;
}

bool Audio::IsOpen() {
  return A().open;
}

std::string Audio::DriverName() {
  if (!A().open) return {};
  const char* name = SDL_GetCurrentAudioDriver();
  return name != nullptr ? name : "";
}

// ---- clips

namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// SDL's WAV reader allocates what a chunk header declares before it reads the chunk, so a damaged
// file could ask for gigabytes. Every chunk of a RIFF/WAVE file must fit in the bytes we were given.
bool WaveChunksFit(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint64_t len = Le32(data + at + 4);
    if (len > size - at - 8) return false;
    at += 8 + static_cast<size_t>(len) + (len & 1);  // chunks are padded to even sizes
  }
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromMemory(const void* data, size_t size, std::string* error) {
  auto fail = [error](const char* what) {
    if (error != nullptr) *error = what;
    return nullptr;
  };
  if (data == nullptr || size < 12) return fail("audio clip: too short");
  if (size > kMaxClipBytes) return fail("audio clip: too large");
  // The game's clips are Ogg Vorbis or WAV; the mixer's other readers (AIFF, VOC, MIDI, ...) never see
  // outside data.
  const auto* bytes = static_cast<const uint8_t*>(data);
  const bool ogg = std::memcmp(bytes, "OggS", 4) == 0;
  if (!ogg && std::memcmp(bytes, "RIFF", 4) != 0) return fail("audio clip: neither Ogg nor WAV");
  if (!ogg && !WaveChunksFit(bytes, size)) return fail("audio clip: damaged WAV chunk sizes");
  if (!Audio::Open()) return fail("audio clip: no audio");
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) return fail("audio clip: no memory");
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (chunk == nullptr) {
    if (error != nullptr) *error = std::string("audio clip: ") + Mix_GetError();
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->chunk_ = chunk;
  return clip;
}

AudioClip::~AudioClip() {
  // Mix_FreeChunk halts any channel still playing it.
  if (chunk_ != nullptr) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

int64_t AudioClip::Samples() const {
  const auto* c = static_cast<const Mix_Chunk*>(chunk_);
  return c != nullptr ? static_cast<int64_t>(c->alen / kBytesPerFrame) : 0;
}

void AudioClip::GetData(std::span<float> out, int64_t offset) const {
  std::fill(out.begin(), out.end(), 0.0f);
  const auto* c = static_cast<const Mix_Chunk*>(chunk_);
  if (c == nullptr || offset < 0 || offset >= Samples()) return;
  const auto* pcm = reinterpret_cast<const int16_t*>(c->abuf);
  const int64_t total = Samples() * Audio::kChannels;
  int64_t src = offset * Audio::kChannels;
  for (size_t i = 0; i < out.size() && src < total; ++i, ++src)
    out[i] = static_cast<float>(pcm[src]) / 32768.0f;
}

// ---- sources

AudioSource::AudioSource() : tracker_(std::make_unique<Tracker>()) {
  AudioState& s = A();
  auto it = std::find(s.channels.begin(), s.channels.end(), nullptr);
  if (it == s.channels.end()) {
    s.channels.push_back(this);
    channel_ = static_cast<int>(s.channels.size()) - 1;
  } else {
    *it = this;
    channel_ = static_cast<int>(it - s.channels.begin());
  }
  if (s.open) EnsureChannels();
}

AudioSource::~AudioSource() {
  AudioState& s = A();
  if (s.open && channel_ < s.allocated) {
    // Halting (under the audio lock) unregisters the counter before it goes.
    Mix_HaltChannel(channel_);
    Mix_UnregisterAllEffects(channel_);
  }
  if (channel_ >= 0 && channel_ < static_cast<int>(s.channels.size())) s.channels[channel_] = nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip_ != clip && A().open && channel_ < A().allocated) Mix_HaltChannel(channel_);
  tracker_->pending_frames = 0;
  clip_ = std::move(clip);
}

void AudioSource::Start(int64_t offset_frames) {
  if (!clip_ || clip_->chunk_ == nullptr || !Audio::Open()) return;
  EnsureChannels();
  if (channel_ >= A().allocated) return;
  auto* chunk = static_cast<Mix_Chunk*>(clip_->chunk_);
  const int64_t frames = clip_->Samples();
  if (offset_frames < 0 || offset_frames >= frames) offset_frames = 0;
  Mix_HaltChannel(channel_);
  Mix_UnregisterAllEffects(channel_);
  tracker_->mixed_bytes.store(0, std::memory_order_relaxed);
  tracker_->start_frames = offset_frames;
  Mix_Chunk* play = chunk;
  if (offset_frames > 0) {
    tracker_->tail.allocated = 0;
    tracker_->tail.abuf = chunk->abuf + offset_frames * kBytesPerFrame;
    tracker_->tail.alen = static_cast<Uint32>((frames - offset_frames) * kBytesPerFrame);
    tracker_->tail.volume = chunk->volume;
    play = &tracker_->tail;
  }
  Mix_RegisterEffect(channel_, CountMixed, nullptr, &tracker_->mixed_bytes);
  Mix_Volume(channel_, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
  Mix_PlayChannel(channel_, play, loop_ ? -1 : 0);
}

void AudioSource::Play() {
  const int64_t from = tracker_->pending_frames;
  tracker_->pending_frames = 0;
  Start(from);
}

void AudioSource::Stop() {
  if (A().open && channel_ < A().allocated) Mix_HaltChannel(channel_);
}

void AudioSource::Pause() {
  if (A().open && channel_ < A().allocated) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
  if (A().open && channel_ < A().allocated) Mix_Resume(channel_);
}

bool AudioSource::IsPlaying() const {
  if (!A().open || channel_ >= A().allocated) return false;
  return Mix_Playing(channel_) != 0 && Mix_Paused(channel_) == 0;
}

bool AudioSource::IsPaused() const {
  if (!A().open || channel_ >= A().allocated) return false;
  return Mix_Playing(channel_) != 0 && Mix_Paused(channel_) != 0;
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (A().open && channel_ < A().allocated)
    Mix_Volume(channel_, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

int64_t AudioSource::TimeSamples() const {
  if (!clip_) return 0;
  const int64_t frames = clip_->Samples();
  if (frames <= 0) return 0;
  const int64_t start = tracker_->start_frames;
  const int64_t mixed = tracker_->mixed_bytes.load(std::memory_order_relaxed) / kBytesPerFrame;
  const int64_t span = frames - start;  // what one pass of the playing chunk covers
  if (span <= 0) return 0;
  int64_t pos = loop_ ? mixed % span : std::min(mixed, span);
  return std::min(start + pos, frames);
}

float AudioSource::Time() const {
  return static_cast<float>(TimeSamples()) / static_cast<float>(Audio::kFrequency);
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  const bool paused = IsPaused();
  if (!IsPlaying() && !paused) {
    tracker_->pending_frames = static_cast<int64_t>(seconds * Audio::kFrequency);
    return;
  }
  Start(static_cast<int64_t>(seconds * Audio::kFrequency));
  if (paused) Pause();
}

}  // namespace Platform
