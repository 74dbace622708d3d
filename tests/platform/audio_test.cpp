/*
 * Turns short sine WAVs made in memory, and one Ogg file, into clips and checks them at three
 * levels: the decoded samples, the state and time a source reports, and the sound recorded through
 * SDL's disk driver. Sources share one output device, so the test that closes it and changes
 * SDL_AUDIODRIVER leaves the variable at "dummy" for whatever runs next. Ranges stand where
 * resampling, codec loss or running time enters; exact checks are kept for state and for zeroed
 * samples.
 */
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "support/audio_capture.h"
#include "support/wait.h"

namespace {

using Platform::AudioClip;
using Platform::AudioSource;
using qv_test::DiskCapture;
using qv_test::MakeWav;

// Samples() counts per channel, so the buffer for the whole clip needs that number times
// Channels(). Negative swings count through fabs, and a clip with no samples gives 0.
float Peak(const AudioClip& clip) {
  std::vector<float> buf(static_cast<size_t>(clip.Samples() * clip.Channels()));
  clip.GetData(buf, 0);
  float peak = 0.0f;
  for (float v : buf) peak = std::max(peak, std::fabs(v));
  return peak;
}

TEST(AudioClipTest, WavFromMemoryIsResampledToTheDevice) {
  const auto wav = MakeWav(0.5f, 440.0f, 0.5f, 22050);
  std::string err;
  auto clip = AudioClip::FromMemory(wav.data(), wav.size(), &err);
  ASSERT_NE(clip, nullptr) << err;
  // The WAV holds 0.5 s at 22050 Hz, which is 11025 samples. About 22050 are expected because the
  // clip is converted to 44100 Hz; without resampling the count would be half that.
  EXPECT_NEAR(static_cast<double>(clip->Samples()), 22050.0, 64.0);
  EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
  EXPECT_NEAR(Peak(*clip), 0.5f, 0.05f);
  // Filled with ones first, so the zeros can only come from GetData and not from a call that left
  // the buffer alone.
  std::vector<float> tail(8, 1.0f);
  clip->GetData(tail, clip->Samples());  // past the end: zeros
  EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](float v) { return v == 0.0f; }));
}

TEST(AudioClipTest, OggVorbisFixture) {
  const auto ogg = qv_test::ReadFile(std::string(QV_TEST_DATA_DIR) + "/audio/tone_440.ogg");
  ASSERT_FALSE(ogg.empty());
  std::string err;
  auto clip = AudioClip::FromMemory(ogg.data(), ogg.size(), &err);
  ASSERT_NE(clip, nullptr) << err;
  EXPECT_NEAR(clip->Length(), 0.5f, 0.02f);
  // Vorbis is lossy, so the peak gets more room here than in the WAV test.
  EXPECT_NEAR(Peak(*clip), 0.5f, 0.08f);
}

TEST(AudioClipTest, GarbageIsRefused) {
  std::string err;
  const std::vector<uint8_t> junk(4000, 0x5a);
  EXPECT_EQ(AudioClip::FromMemory(junk.data(), junk.size(), &err), nullptr);
  EXPECT_FALSE(err.empty());
  // Three bytes are too few for a header, and a null pointer must be refused even when the size
  // claims 100 bytes.
  EXPECT_EQ(AudioClip::FromMemory(junk.data(), 3, &err), nullptr);
  EXPECT_EQ(AudioClip::FromMemory(nullptr, 100, &err), nullptr);
}

TEST(AudioClipTest, WavChunksLargerThanTheFileAreRefused) {
  std::string err;
  const auto whole = MakeWav(0.2f);
  ASSERT_NE(AudioClip::FromMemory(whole.data(), whole.size(), &err), nullptr) << err;
  // Cut short: the data chunk claims more than is there.
  auto cut = whole;
  // The sizes in the header stay as they were; only the bytes behind them are gone.
  cut.resize(cut.size() / 2);
  EXPECT_EQ(AudioClip::FromMemory(cut.data(), cut.size(), &err), nullptr);
  // A header that declares gigabytes must not make the reader allocate them.
  auto huge = whole;
  // 12 bytes of RIFF header, 8 of fmt chunk header and 16 of fmt data put the tag at 36. The
  // assertion below guards this sum, as the loop overwrites the four size bytes right after the
  // tag.
  const size_t data_at = 36;  // "data" follows the 16-byte fmt chunk
  ASSERT_EQ(std::string(huge.begin() + data_at, huge.begin() + data_at + 4), "data");
  // The size becomes 0xCACACACA, about 3.4 billion bytes.
  for (int i = 0; i < 4; ++i) huge[data_at + 4 + i] = 0xCA;
  EXPECT_EQ(AudioClip::FromMemory(huge.data(), huge.size(), &err), nullptr);
  EXPECT_NE(err.find("WAV"), std::string::npos) << err;
  // Formats the game does not use never reach the mixer's readers.
  std::vector<uint8_t> bare(whole.begin() + 8, whole.end());  // "WAVEfmt ..." with no RIFF header
  EXPECT_EQ(AudioClip::FromMemory(bare.data(), bare.size(), &err), nullptr);
  std::vector<uint8_t> aiff = {'F', 'O', 'R', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 'A', 'I', 'F', 'F', 0, 0, 0, 0};
  EXPECT_EQ(AudioClip::FromMemory(aiff.data(), aiff.size(), &err), nullptr);
}

TEST(AudioSourceTest, ChannelsAreDistinctAndReused) {
  // Held by pointer so that one source can be destroyed while the other keeps its channel; the
  // next source must then get the freed number.
  auto a = std::make_unique<AudioSource>();
  auto b = std::make_unique<AudioSource>();
  EXPECT_NE(a->Channel(), b->Channel());
  const int freed = a->Channel();
  a.reset();
  AudioSource c;
  EXPECT_EQ(c.Channel(), freed);
}

TEST(AudioSourceTest, PlayEndsByItselfUnlessLooping) {
  const auto wav = MakeWav(0.05f);
  auto clip = AudioClip::FromMemory(wav.data(), wav.size());
  ASSERT_NE(clip, nullptr);
  // Both sources share one clip. The looping one is the control: it must still play when the other
  // has run out.
  AudioSource once, loop;
  once.SetClip(clip);
  loop.SetClip(clip);
  loop.SetLoop(true);
  once.Play();
  loop.Play();
  EXPECT_TRUE(once.IsPlaying());
  QvTest::StepUntil([&] { return !once.IsPlaying(); }, [] {}, std::chrono::milliseconds(5));
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(loop.IsPlaying());
  loop.Pause();
  EXPECT_FALSE(loop.IsPlaying());
  EXPECT_TRUE(loop.IsPaused());
  loop.UnPause();
  EXPECT_TRUE(loop.IsPlaying());
  loop.Stop();
  EXPECT_FALSE(loop.IsPlaying());
}

TEST(AudioDeviceTest, MissingDriverFallsBackToSilence) {
  // SDL reads the variable when its audio starts, so the device must be closed before the name is
  // changed.
  Platform::Audio::Close();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_TRUE(Platform::Audio::Open());
  EXPECT_EQ(Platform::Audio::DriverName(), "dummy");
  const auto wav = MakeWav(0.2f);
  auto clip = AudioClip::FromMemory(wav.data(), wav.size());
  ASSERT_NE(clip, nullptr);
  AudioSource src;
  src.SetClip(clip);
  src.Play();
  EXPECT_TRUE(src.IsPlaying());  // state and timing behave as with a device
  src.Stop();
  Platform::Audio::Close();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Platform::Audio::Close();  // twice is fine
}

TEST(AudioSourceTimeTest, PlayStartsWhereTheTimeWasSet) {
  const auto wav = MakeWav(0.5f);
  auto clip = AudioClip::FromMemory(wav.data(), wav.size());
  ASSERT_NE(clip, nullptr);
  AudioSource src;
  src.SetClip(clip);
  src.SetTime(0.25f);
  src.Play();
  // Time moves on while the clip plays, so ranges are checked. After the second SetTime the upper
  // bound of 0.25 proves the jump back, because the time had already reached 0.25.
  EXPECT_GE(src.Time(), 0.25f);
  EXPECT_LT(src.Time(), 0.5f);
  src.SetTime(0.1f);  // while playing: restarts from there
  EXPECT_GE(src.Time(), 0.1f);
  EXPECT_LT(src.Time(), 0.25f);
  src.Stop();
}

class AudioDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture_ = std::make_unique<DiskCapture>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A skip here leaves clip_ null; the test body does not run, but TearDown still does, and
    // reset() on an empty pointer does nothing.
    if (!capture_->Ok()) GTEST_SKIP() << "SDL disk audio driver unavailable";
    const auto wav = MakeWav(0.5f, 440.0f, 0.5f);
    clip_ = AudioClip::FromMemory(wav.data(), wav.size());
    ASSERT_NE(clip_, nullptr);
  }
  void TearDown() override {
    clip_.reset();
    capture_.reset();
  }
  std::unique_ptr<DiskCapture> capture_;
  std::shared_ptr<AudioClip> clip_;
};

TEST_F(AudioDiskTest, HeardAtItsVolumeAndSilentWhenStopped) {
  // Silence before anything plays shows that the later levels come from src alone.
  EXPECT_LT(capture_->LevelAfterNow(2), 0.001);
  AudioSource src;
  src.SetClip(clip_);
  // The tone lasts only 0.5 s, so it has to loop to sound through all the measurements.
  src.SetLoop(true);
  src.Play();
  const double full = capture_->LevelAfterNow();
  // 0.5 / sqrt(2) is about 0.354.
  EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.03);  // RMS of a 0.5 sine
  src.SetVolume(0.25f);
  const double quarter = capture_->LevelAfterNow();
  EXPECT_NEAR(quarter / full, 0.25, 0.03);
  src.Pause();
  EXPECT_LT(capture_->LevelAfterNow(), 0.001);
  src.UnPause();
  // Compared with the quarter level, not the full one: the volume must survive the pause.
  EXPECT_NEAR(capture_->LevelAfterNow(), quarter, 0.02);
  EXPECT_GT(src.Time(), 0.0f);
  EXPECT_LT(src.Time(), 0.5f);  // wraps with the loop
  src.Stop();
  EXPECT_LT(capture_->LevelAfterNow(), 0.001);
}

}  // namespace
