#pragma once
// Audio over SDL2_mixer: decoded clips and sources, one mixer channel per source.
//
// The device opens on first use (a clip load or a play) at 44.1 kHz, 16-bit stereo. Where no device
// can be opened the mixer runs on SDL's silent dummy driver, so playback state and timing behave the
// same; only if even that fails are clips refused and sources silent no-ops.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Platform {

class Audio {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;

  // Opens the device if not yet open. False when no audio at all is available.
  static bool Open();
  // Halts every channel and closes the device (tests, quit). Safe twice and before Open.
  static void Close();
  static bool IsOpen();
  // Name of the SDL audio driver in use ("dummy" after the fallback), empty when closed.
  static std::string DriverName();
};

// A clip decoded whole into the device's format (interleaved stereo).
class AudioClip {
 public:
  // Ogg Vorbis or WAV from memory. nullptr (and a message in *error) when the data is not a clip
  // this mixer can decode or no audio is available.
  static std::shared_ptr<AudioClip> FromMemory(const void* data, size_t size, std::string* error = nullptr);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  int64_t Samples() const;  // sample frames
  int Channels() const { return Audio::kChannels; }
  int Frequency() const { return Audio::kFrequency; }
  float Length() const { return static_cast<float>(Samples()) / static_cast<float>(Frequency()); }
  // Interleaved samples in -1..1 from sample frame `offset`; what lies past the end is zero.
  void GetData(std::span<float> out, int64_t offset) const;

 private:
  friend class AudioSource;
  AudioClip() = default;
  void* chunk_ = nullptr;  // Mix_Chunk
};

// One mixer channel. Volume 0..1; priority 0 (most important) .. 256 as the game's players use it.
class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool IsPlaying() const;
  bool IsPaused() const;

  float Volume() const { return volume_; }
  void SetVolume(float v);
  bool Loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  int Priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p < 0 ? 0 : (p > 256 ? 256 : p); }
  // The mixer plays at the clip's rate only; the value is kept for callers that read it back.
  float Pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }

  // Play position (what has been mixed), wrapping with the loop.
  int64_t TimeSamples() const;
  float Time() const;
  // Restarts playback from `seconds` into the clip (a looping clip then loops from there).
  void SetTime(float seconds);

  int Channel() const { return channel_; }

 private:
  struct Tracker;
  void Start(int64_t offset_frames);

  int channel_ = -1;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  int priority_ = 128;
  float pitch_ = 1.0f;
  std::unique_ptr<Tracker> tracker_;
};

}  // namespace Platform
