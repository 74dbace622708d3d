/*
 * Drives the music, effect and voice channels from a manually stepped clock, so that fades,
 * priorities and volume products come out as exact numbers. Most tests play a clip, advance with
 * Frame and then compare the player's own state with that of its source. Where only real playback
 * can give the answer, a test waits on the audio thread or measures the level captured from the
 * mixer. Volumes, players and clock are static state that outlives a test, so the fixture rebuilds
 * them before each test and tears them down after it. The last test leaves the fixture out and
 * lets the headless host create, update and destroy the channels.
 */
#include "framework/sound/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "framework/core/sys.h"
#include "platform/host/clock.h"
#include "support/headless.h"
#include "support/audio_capture.h"
#include "support/wait.h"

namespace {

using Qv::Bgm;
using Qv::Se;
using Qv::Sound;
using Qv::Voice;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears whatever ran before in this process, so that Init starts from nothing. The clock goes
    // manual before Init, and from then on time moves only through Frame.
    Sound::OnDestroy();
    Sound::Volume = 1.0f;
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);
    Sound::Init();
    const auto wav = qv_test::MakeWav(0.5f);
    clip_ = Platform::AudioClip::FromMemory(wav.data(), wav.size());
    ASSERT_NE(clip_, nullptr);
  }
  void TearDown() override {
    clip_.reset();
    Sound::OnDestroy();
    Sound::Volume = 1.0f;
    Platform::GetClock().Reset();
  }
  // End of a frame as the sound channels see it.
  void Frame(double dt) {
    // The channels update last, so dt already counts in this very update: after Stop(0.5f), one
    // Frame(0.125) gives a volume of 0.75.
    Platform::GetClock().Step(dt);
    Platform::GetClock().BeginFrame();
    Sound::Update();
  }
  // Eight busy looping effects with these priorities.
  void FillEffects(const std::vector<int>& pri) {
    // Needs every effect player idle, because the i-th Play must land on the i-th player. The
    // sounds loop so that none ends by itself during a test. A failed assertion leaves only this
    // helper, not the test that called it.
    for (size_t i = 0; i < pri.size(); ++i) {
      Sound::Player* p = Se::Play(clip_, pri[i], 1.0f, true);
      ASSERT_EQ(p, Se::Item(static_cast<int>(i)));
    }
  }
  static int IndexOf(const Sound::Player* p) {
    // Needs the players built by Init: a null p gives -1 only because no item is null itself.
    for (int i = 0; i < Qv::Define::SOUND_SE_MAX; ++i) {
      if (Se::Item(i) == p) return i;
    }
    return -1;
  }
  Qv::AudioClip clip_;
};

TEST_F(SoundTest, InitBuildsEveryPlayerUnderTheSoundObject) {
  ASSERT_NE(Sound::Object(), nullptr);
  EXPECT_EQ(Sound::Object()->Name(), "Sound");
  ASSERT_NE(Bgm::GetPlayer(), nullptr);
  std::vector<int> channels{Bgm::GetPlayer()->Source().Channel()};
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(Se::Item(i), nullptr);
    ASSERT_NE(Voice::Item(i), nullptr);
    channels.push_back(Se::Item(i)->Source().Channel());
    channels.push_back(Voice::Item(i)->Source().Channel());
  }
  // One music, eight effect and eight voice sources make 17 channels. std::unique only compares
  // neighbours, so the sort is what lets it find a channel used twice.
  std::sort(channels.begin(), channels.end());
  EXPECT_EQ(std::unique(channels.begin(), channels.end()), channels.end());
  EXPECT_EQ(Se::Item(8), nullptr);
  EXPECT_EQ(Voice::Item(-1), nullptr);
  EXPECT_FLOAT_EQ(Bgm::Volume, 1.0f);
}

struct ChoiceCase {
  std::vector<int> busy;  // -1: that player is idle
  int pri;
  int want;  // index, or -1 for none
};

TEST_F(SoundTest, EffectPlayerChoice) {
  // A larger number means less important. In the first row players 1 and 3 both hold 200, which is
  // above the requested 128, and the later one is taken.
  const ChoiceCase cases[] = {
      {{100, 200, 150, 200, 50, 60, 70, 80}, 128, 3},  // least important, the later of the ties
      {{50, 50, 50, 50, 50, 50, 50, 50}, 128, -1},     // all more important: dropped
      {{50, 50, 50, 50, 50, 50, 50, 50}, 50, 7},       // equal counts as not more important
      {{10, 250, 10, -1, 10, 10, 10, 10}, 128, 3},     // a free player beats any busy one
  };
  for (const ChoiceCase& c : cases) {
    // The previous case left its loops running, and FillEffects needs idle players again.
    Sound::Init();
    std::vector<int> pri = c.busy;
    for (int& p : pri) p = p < 0 ? 0 : p;
    FillEffects(pri);
    for (size_t i = 0; i < c.busy.size(); ++i) {
      if (c.busy[i] < 0) Se::Item(static_cast<int>(i))->Stop(0.0f);
    }
    // A stopped player gives up Active during an update, so a frame has to pass before it counts
    // as free.
    Frame(1.0 / 60.0);
    Sound::Player* got = Se::GetPlayer(c.pri);
    EXPECT_EQ(IndexOf(got), c.want) << "case want " << c.want;
  }
}

TEST_F(SoundTest, DroppedEffectPlaysNothing) {
  FillEffects({50, 50, 50, 50, 50, 50, 50, 50});
  std::vector<int> before;
  for (int i = 0; i < 8; ++i) before.push_back(Se::Item(i)->Priority());
  // The refused call differs from the filled ones in both priority and loop flag, so an
  // overwritten player would show in the checks below.
  EXPECT_EQ(Se::Play(clip_, 128, 1.0f, false), nullptr);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Se::Item(i)->Priority(), 50);
    EXPECT_TRUE(Se::Item(i)->Source().Loop());  // still the old looping sounds
  }
}

TEST_F(SoundTest, LoudnessIsPlayerTimesCategoryTimesMaster) {
  Sound::Volume = 0.5f;
  Se::Volume = 0.5f;
  Sound::Player* p = Se::Play(clip_, 100, 0.8f, true);
  ASSERT_NE(p, nullptr);
  // 0.8 x 0.5 x 0.5 = 0.2, applied by Play itself without waiting for a frame.
  EXPECT_NEAR(p->Source().Volume(), 0.2f, 1e-6);
  Se::Volume = 1.0f;  // reaches busy players at their next update
  EXPECT_NEAR(p->Source().Volume(), 0.2f, 1e-6);
  Frame(1.0 / 60.0);
  EXPECT_NEAR(p->Source().Volume(), 0.4f, 1e-6);
}

TEST_F(SoundTest, CategoryVolumeHalvesEveryBusyEffect) {
  FillEffects({1, 2, 3, 4, 5, 6, 7, 8});
  // Set after the effects started, so only the update in Frame can carry it to their sources: 1.0
  // x 0.5 x 1.0.
  Se::Volume = 0.5f;
  Frame(1.0 / 60.0);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(Se::Item(i)->Source().Volume(), 0.5f, 1e-6) << i;
  EXPECT_NEAR(Bgm::GetPlayer()->Source().Volume(), 1.0f, 1e-6);  // other categories untouched
}

TEST_F(SoundTest, StopWithFadeFallsLinearlyThenStops) {
  Sound::Player* p = Bgm::Play(clip_, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Priority(), 255);
  // From 1 to 0 in 0.5 s, each frame of 0.125 s takes off 0.25.
  p->Stop(0.5f);
  const float want[] = {0.75f, 0.5f, 0.25f};
  for (float v : want) {
    Frame(0.125);
    EXPECT_FLOAT_EQ(p->Volume, v);
    EXPECT_NEAR(p->Source().Volume(), v, 1e-6);
    EXPECT_TRUE(p->Source().IsPlaying());
  }
  Frame(0.125);  // the fade ends: the source stops
  EXPECT_FLOAT_EQ(p->Volume, 0.0f);
  EXPECT_FALSE(p->Source().IsPlaying());
  EXPECT_TRUE(p->Active);
  // Ending takes two updates: the first brings the volume to 0 and stops the source, the second
  // clears Active and Playing.
  Frame(0.125);
  EXPECT_FALSE(p->Active);
  EXPECT_FALSE(p->Playing);
}

TEST_F(SoundTest, FadeFreezesWhileTimeScaleIsZero) {
  Sound::Player* p = Bgm::Play(clip_, true);
  p->Stop(0.5f);
  Frame(0.125);
  EXPECT_FLOAT_EQ(p->Volume, 0.75f);
  // Fades run on scaled time, so these ten frames, 1.25 s unscaled, move nothing.
  Platform::GetClock().SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) Frame(0.125);
  EXPECT_FLOAT_EQ(p->Volume, 0.75f);
  EXPECT_TRUE(p->Active);
  Platform::GetClock().SetTimeScale(2.0f);
  // At double speed the frame counts as 0.25 s, half of the fade: 0.75 - 0.5 = 0.25.
  Frame(0.125);
  EXPECT_FLOAT_EQ(p->Volume, 0.25f);
  Platform::GetClock().SetTimeScale(1.0f);
}

TEST_F(SoundTest, FadeBetweenVolumes) {
  Sound::Player* p = Bgm::Play(clip_, true);
  p->Fade(0.0f, 1.0f, 0.25f);
  // The start volume applies at once, before any frame.
  EXPECT_FLOAT_EQ(p->Volume, 0.0f);
  Frame(0.125);
  EXPECT_FLOAT_EQ(p->Volume, 0.5f);
  Frame(0.125);
  // Runs past the end of the fade; the volume holds at the target instead of overshooting.
  Frame(0.125);
  EXPECT_FLOAT_EQ(p->Volume, 1.0f);
  EXPECT_TRUE(p->Source().IsPlaying());  // a plain fade never stops
  // With no duration the target is set immediately.
  p->Fade(1.0f, 0.3f, 0.0f);
  EXPECT_FLOAT_EQ(p->Volume, 0.3f);
}

TEST_F(SoundTest, NewSoundDoesNotInheritTheOldFadeOut) {
  Sound::Player* p = Bgm::Play(clip_, true);
  p->Stop(0.5f);
  Frame(0.125);
  Frame(0.125);
  ASSERT_FLOAT_EQ(p->Volume, 0.5f);
  Bgm::Play(clip_, true);  // the next scene's music on the same player
  // One second is far more than the 0.25 s the old fade had left, so had Play kept that fade, the
  // music would be stopped by now.
  for (int i = 0; i < 8; ++i) Frame(0.125);
  EXPECT_TRUE(p->Active);
  EXPECT_TRUE(p->Source().IsPlaying());
  EXPECT_FLOAT_EQ(p->Volume, 1.0f);
}

TEST_F(SoundTest, StopOnPausedPlayerStartsNoFade) {
  Sound::Player* p = Bgm::Play(clip_, true);
  p->SetPause(true);
  // A paused player stays Active while Playing is false.
  EXPECT_TRUE(p->Pause());
  EXPECT_FALSE(p->Playing);
  // The request is dropped, not postponed: after 1 s the volume is still full, and resuming below
  // continues the sound.
  p->Stop(0.5f);
  for (int i = 0; i < 8; ++i) Frame(0.125);
  EXPECT_TRUE(p->Active);
  EXPECT_TRUE(p->Pause());
  EXPECT_TRUE(p->Source().IsPaused());
  EXPECT_FLOAT_EQ(p->Volume, 1.0f);
  p->SetPause(false);
  Frame(0.125);
  EXPECT_TRUE(p->Source().IsPlaying());
}

TEST_F(SoundTest, StopAtOnceEndsAPausedPlayerToo) {
  Sound::Player* p = Se::Play(clip_, 10, 1.0f, true);
  p->SetPause(true);
  p->Stop(0.0f);
  Frame(1.0 / 60.0);
  EXPECT_FALSE(p->Active);
  EXPECT_FALSE(p->Source().IsPlaying());
  // 255 is the least important request and a free player is preferred to a busy one, so getting p
  // back shows that it is idle.
  EXPECT_EQ(Se::GetPlayer(255), p);  // free again
}

TEST_F(SoundTest, StopOnIdlePlayerDoesNothing) {
  Sound::Player* p = Se::Item(2);
  p->Stop(0.5f);
  p->Stop(0.0f);
  p->SetPause(true);  // only while active
  EXPECT_FALSE(p->Pause());
  EXPECT_FALSE(p->Active);
  // A fade left pending by the Stop calls above would end this sound within the 1 s of frames that
  // follow.
  p->Play(clip_, 1.0f, 1.0f, true, 10);
  for (int i = 0; i < 8; ++i) Frame(0.125);
  EXPECT_TRUE(p->Active);
}

TEST_F(SoundTest, FinishedSoundClearsActive) {
  const auto wav = qv_test::MakeWav(0.03f);
  auto blip = Platform::AudioClip::FromMemory(wav.data(), wav.size());
  Sound::Player* p = Se::Play(blip, 10, 1.0f, false);
  ASSERT_NE(p, nullptr);
  // Stepping the manual clock does not play the clip, but Active is only cleared in an update, so
  // the wait has to keep calling Frame.
  Frame(1.0 / 60.0);
  // The audio thread plays it out: a generous wall-clock bound.
  QvTest::StepUntil([p] { return !p->Active; }, [this] { Frame(1.0 / 60.0); }, std::chrono::milliseconds(5));
  EXPECT_FALSE(p->Active);
  EXPECT_EQ(Se::GetPlayer(255), Se::Item(0));
}

TEST_F(SoundTest, VoiceChannels) {
  Sound::Player* v = Voice::Play(clip_, 0.5f, 5);
  // The caller names the voice channel; no priority search takes place, and an index outside 0 to
  // 7 gives null.
  ASSERT_EQ(v, Voice::Item(5));
  EXPECT_EQ(v->Priority(), 255);
  EXPECT_FALSE(v->Loop());
  EXPECT_TRUE(v->Active);
  EXPECT_EQ(Voice::Play(clip_, 1.0f, 8), nullptr);
  EXPECT_EQ(Voice::Play(clip_, 1.0f, -1), nullptr);
  Voice::Volume = 0.5f;
  Frame(1.0 / 60.0);
  EXPECT_NEAR(v->Source().Volume(), 0.25f, 1e-6);
  for (int ch = 0; ch < 8; ++ch) {
    if (ch != 5) {
      EXPECT_FALSE(Voice::Item(ch)->Active) << ch;
    }
  }
}

TEST_F(SoundTest, PlayingDataFollowsTheSource) {
  // Filled with ones so that the zeros expected from an idle player must have been written by the
  // call.
  std::vector<float> data(64, 1.0f);
  Sound::Player* p = Bgm::GetPlayer();
  p->GetPlayingData(data);
  EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](float v) { return v == 0.0f; }));
  Bgm::Play(clip_, true);
  // Until the audio thread has mixed some of it (a generous wall-clock bound).
  QvTest::StepUntil(
      [&] {
        p->GetPlayingData(data);
        return std::any_of(data.begin(), data.end(), [](float v) { return v != 0.0f; });
      },
      [] {}, std::chrono::milliseconds(5));
  EXPECT_TRUE(std::any_of(data.begin(), data.end(), [](float v) { return v != 0.0f; }));
  // Set through the music player and read through an effect player: the position is shared between
  // them.
  p->SetPosition({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(Se::Item(0)->Position(), (Platform::Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(SoundTest, WithoutInitNothingPlays) {
  Sound::OnDestroy();
  EXPECT_EQ(Bgm::Play(clip_, false), nullptr);
  EXPECT_EQ(Se::Play(clip_, 0, 1.0f, false), nullptr);
  EXPECT_EQ(Voice::Play(clip_, 1.0f, 0), nullptr);
  Sound::Update();
  Sound::OnDestroy();  // twice is fine
}

// What the mixer actually writes, through SDL's disk driver.
class SoundDiskTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // A fatal failure in the base SetUp only returns to here, so it has to be checked before going
    // on.
    if (HasFatalFailure()) return;
    capture_ = std::make_unique<qv_test::DiskCapture>(
        std::string("sound_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!capture_->Ok()) GTEST_SKIP() << "SDL disk audio driver unavailable";
    const auto wav = qv_test::MakeWav(0.5f);
    clip_ = Platform::AudioClip::FromMemory(wav.data(), wav.size());  // in the capture device's format
    ASSERT_NE(clip_, nullptr);
  }
  void TearDown() override {
    // The players go while the capture still exists; the base TearDown then repeats OnDestroy,
    // which is allowed.
    Sound::OnDestroy();
    capture_.reset();
    SoundTest::TearDown();
  }
  std::unique_ptr<qv_test::DiskCapture> capture_;
};

TEST_F(SoundDiskTest, ClipIsHeardAndStopEndsIt) {
  EXPECT_LT(capture_->LevelAfterNow(2), 0.001);
  Se::Play(clip_, 10, 1.0f, true);
  const double level = capture_->LevelAfterNow();
  EXPECT_GT(level, 0.3);
  // The source falls silent without a frame; only Active waits for the update.
  Se::Item(0)->Stop(0.0f);
  EXPECT_LT(capture_->LevelAfterNow(), 0.001);
  Frame(1.0 / 60.0);
  EXPECT_FALSE(Se::Item(0)->Active);
}

TEST_F(SoundDiskTest, FadeLowersTheLevel) {
  Sound::Player* p = Bgm::Play(clip_, true);
  const double full = capture_->LevelAfterNow();
  ASSERT_GT(full, 0.3);
  // The fade follows the manual clock, so the level stands still while the capture is being
  // measured.
  p->Stop(1.0f);
  Frame(0.25);
  Frame(0.25);
  Frame(0.25);  // 0.75 s into a 1 s fade
  const double low = capture_->LevelAfterNow();
  EXPECT_NEAR(low / full, 0.25, 0.05);
  Frame(0.25);
  EXPECT_LT(capture_->LevelAfterNow(), 0.001);
}

TEST_F(SoundDiskTest, MutedCategoryIsSilent) {
  Voice::Volume = 0.0f;  // the options window's "off"
  Voice::Play(clip_, 1.0f, 0);
  Sound::Player* v = Voice::Item(0);
  // Looping keeps the voice running, so the silence must come from the volume and not from the
  // clip's end.
  v->SetLoop(true);
  EXPECT_LT(capture_->LevelAfterNow(), 0.001);
  EXPECT_TRUE(v->Source().IsPlaying());
  Se::Volume = 0.0f;
  Se::Play(clip_, 10, 1.0f, true);
  Frame(1.0 / 60.0);
  EXPECT_LT(capture_->LevelAfterNow(), 0.001);
  // The muted effect was never stopped, so raising the volume is enough to hear it.
  Se::Volume = 1.0f;
  Frame(1.0 / 60.0);
  EXPECT_GT(capture_->LevelAfterNow(), 0.3);
  Voice::Volume = 1.0f;
  Se::Volume = 1.0f;
}

// The channels as the running game has them: made at wake-up under the system object, updated at
// the end of every host frame, gone with the system object.
TEST(SoundHostTest, ChannelsLiveWithTheSystemObject) {
  ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
  QvTest::ResetWorld();
  Qv::Sys::Create();
  ASSERT_NE(Sound::Object(), nullptr);
  EXPECT_EQ(Sound::Object()->Parent(), Qv::Sys::Object);
  const auto wav = qv_test::MakeWav(0.5f);
  auto clip = Platform::AudioClip::FromMemory(wav.data(), wav.size());
  Sound::Player* p = Bgm::Play(clip, true);
  ASSERT_NE(p, nullptr);
  p->Stop(0.25f);
  QvTest::RunFrames(1, 0.125);
  EXPECT_FLOAT_EQ(p->Volume, 0.5f);
  // The first of these frames ends the fade, the second clears Active.
  QvTest::RunFrames(2, 0.125);
  EXPECT_FALSE(p->Active);
  QvTest::ResetWorld();
  EXPECT_EQ(Bgm::GetPlayer(), nullptr);
  EXPECT_FALSE(Platform::Audio::IsOpen());
}

}  // namespace
