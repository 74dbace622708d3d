#pragma once
// Test helpers for audio: small WAV clips made in memory, and SDL's disk audio driver as a capture
// of what the mixer actually wrote.

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "support/wait.h"

namespace qv_test {

// A 16-bit PCM WAV of a sine tone (mono), amplitude 0..1.
inline std::vector<uint8_t> MakeWav(float seconds, float freq = 440.0f, float amplitude = 0.5f,
                                    int rate = 22050) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t data_bytes = frames * 2;
  std::vector<uint8_t> w;
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&w](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&w](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  w.reserve(44 + data_bytes);
  tag("RIFF");
  u32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  tag("data");
  u32(data_bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double s = amplitude * std::sin(2.0 * 3.14159265358979 * freq * i / rate);
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0))));
  }
  return w;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The mixer's output written to a file by SDL's disk driver (16-bit stereo at 44.1 kHz, real-time
// pace). Marks are byte offsets into the file; what lies after a mark was mixed after it was taken.
class DiskCapture {
 public:
  static constexpr size_t kBuffer = 1024 * 4;  // one mixer buffer in bytes

  explicit DiskCapture(const std::string& name) : path_(std::string(QV_TEST_OUT_DIR) + "/" + name + ".raw") {
    Platform::Audio::Close();
    std::remove(path_.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    ok_ = Platform::Audio::Open() && Platform::Audio::DriverName() == "disk";
  }
  ~DiskCapture() {
    Platform::Audio::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }
  bool Ok() const { return ok_; }

  size_t Size() const {
    struct stat st {};
    return stat(path_.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  }
  // Waits (bounded) until `bytes` more have been written after `from`; returns the new size.
  // The audio device's own thread writes the file: a generous wall-clock bound.
  size_t WaitPast(size_t from, size_t bytes) const {
    QvTest::StepUntil([&] { return Size() >= from + bytes; }, [] {}, std::chrono::milliseconds(5));
    return Size();
  }
  // Skips one buffer (it may have been mixed while the state changed), then captures `buffers`.
  double LevelAfterNow(int buffers = 6) const {
    const size_t start = WaitPast(Size(), kBuffer);
    const size_t end = WaitPast(start, kBuffer * buffers);
    return Rms(start, end);
  }
  double Rms(size_t from, size_t to) const {
    const std::vector<uint8_t> raw = ReadFile(path_);
    to = std::min(to, raw.size()) & ~size_t(1);
    from &= ~size_t(1);
    if (to <= from) return 0.0;
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = from; i + 1 < to; i += 2) {
      int16_t s;
      std::memcpy(&s, raw.data() + i, 2);
      sum += static_cast<double>(s) * s;
      ++n;
    }
    return n != 0 ? std::sqrt(sum / n) / 32768.0 : 0.0;
  }

 private:
  std::string path_;
  bool ok_ = false;
};

}  // namespace qv_test
