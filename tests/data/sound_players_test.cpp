/*
 * Drives the effect, music and voice players frame by frame over fake sounds held in memory.
 * SoundSystem::Init sets the volumes, adds one task and loads all effects up front, while music
 * and voices are read when Play asks for them. Those two go from a request through loading to
 * PLAY, and a stop or a new request ends the old piece before the next one loads. Tests wait on
 * the players' states and use the fake's read log and read count to see what was loaded and in
 * which order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "data/sound/bgm_player.h"
#include "data/sound/se_player.h"
#include "data/sound/sound_system.h"
#include "data/sound/voice_player.h"
#include "framework/core/task.h"
#include "popup_test_support.h"

namespace {

using Asset::Group;
using qv_test::MakeWav;

class SoundPlayersTest : public UiTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    sounds_.Install();
  }
  void TearDownServices() override { SoundSystem::OnDestroy(); }

  // Clips told apart by their length in sample frames.
  static int64_t Samples(const Qv::AudioClip& c) { return c ? c->Samples() : -1; }
  static int64_t SamplesOf(float seconds) {
    return Samples(SoundReader::Decode(std::make_shared<std::vector<uint8_t>>(MakeWav(seconds))));
  }
  // Asks the engine's music player rather than BgmPlayer, so it tells what is really set to sound.
  // An inactive player counts as having no clip.
  static Qv::AudioClip BgmClip() {
    auto* p = Qv::Bgm::GetPlayer();
    return p != nullptr && p->Active ? p->Source().Clip() : nullptr;
  }

  UiTest::FakeSounds sounds_;
};

TEST_F(SoundPlayersTest, EffectsLoadOneAfterAnotherSkippingEmptySlots) {
  sounds_.Put(Group::Se, 0, MakeWav(0.10f), "se_a", 3);
  sounds_.Put(Group::Se, 1, {}, "se_empty");
  sounds_.Put(Group::Se, 2, {'n', 'o', 't', 'a', 'c', 'l', 'i', 'p'}, "se_junk", 2);
  sounds_.Put(Group::Se, 4, MakeWav(0.20f), "se_b", 2);
  EXPECT_EQ(SePlayer::Play(Id::Se{0}, 1, 1.0f, false), nullptr);
  SoundSystem::Init();
  EXPECT_FALSE(SoundSystem::Ready());
  EXPECT_EQ(SePlayer::Play(Id::Se{0}, 1, 1.0f, false), nullptr);  // loaded, but not all of them yet
  ASSERT_TRUE(RunUntil([] { return SoundSystem::Ready(); }));
  // Empty slots (1 has no bytes, 3 is not in the table) are never read.
  EXPECT_EQ(sounds_.read_log, (std::vector<std::pair<int, int>>{{2, 0}, {2, 2}, {2, 4}}));
  // The count follows the highest id, 4, plus one, so gaps and failed slots are included.
  EXPECT_EQ(SePlayer::ClipCount(), 5);
  EXPECT_EQ(Samples(SePlayer::Clip(Id::Se{0})), SamplesOf(0.10f));
  EXPECT_EQ(Samples(SePlayer::Clip(Id::Se{4})), SamplesOf(0.20f));
  EXPECT_EQ(SePlayer::Clip("se_b"), SePlayer::Clip(Id::Se{4}));
  EXPECT_FALSE(SePlayer::Clip("se_junk"));

  struct Case {
    int id;
    bool plays;
  };
  // Besides the two good clips: no bytes, bytes that don't decode, a gap in the table, and ids
  // below and above the range. None of these may crash; they give no player.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true},
                       Case{-1, false}, Case{99, false}}) {
    Qv::Sound::Player* p = SePlayer::Play(Id::Se{c.id}, 1, 1.0f, false);
    EXPECT_EQ(p != nullptr, c.plays) << c.id;
    if (p != nullptr) {
      EXPECT_EQ(p->Source().Clip(), SePlayer::Clip(Id::Se{c.id}));
    }
  }
}

TEST_F(SoundPlayersTest, InitSetsVolumesAndTaskTeardownUndoesIt) {
  // Starts away from 0.5 so that the checks after Init can't pass by a value left from before.
  Qv::Bgm::Volume = Qv::Se::Volume = Qv::Voice::Volume = 0.9f;
  const int tasks = Qv::Task::Count();
  SoundSystem::Init();
  EXPECT_FLOAT_EQ(Qv::Bgm::Volume, 0.5f);
  EXPECT_FLOAT_EQ(Qv::Se::Volume, 0.5f);
  EXPECT_FLOAT_EQ(Qv::Voice::Volume, 0.5f);
  EXPECT_EQ(Qv::Task::Count(), tasks + 1);
  SoundSystem::ChangeSeVolume(0.25f);
  EXPECT_FLOAT_EQ(Qv::Se::Volume, 0.25f);
  SoundSystem::OnDestroy();
  // The second call must find nothing left to undo; the task count below would show a task removed
  // twice.
  SoundSystem::OnDestroy();
  EXPECT_EQ(Qv::Task::Count(), tasks);
  EXPECT_FALSE(SoundSystem::Ready());
  // Players torn down take requests without crashing and do nothing.
  BgmPlayer::Play(Id::Bgm{0}, 0, true);
  Frame(3);
  EXPECT_FALSE(BgmClip());
}

TEST_F(SoundPlayersTest, SameMusicAgainDoesNothingEvenWithAnotherLoopFlag) {
  sounds_.Put(Group::Bgm, 0, MakeWav(1.0f), "bgm_a", 2);
  SoundSystem::Init();
  BgmPlayer::Play(Id::Bgm{0}, 0, true);
  ASSERT_TRUE(RunUntil([] { return BgmPlayer::GetState() == BgmPlayer::State::PLAY; }));
  auto* p = BgmPlayer::GetPlayer();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Loop());
  // Both the fade time and the loop flag differ from the first request, yet the id is the same, so
  // the whole request is dropped: no second read, no fade and the old loop flag kept.
  BgmPlayer::Play(Id::Bgm{0}, 1.0f, false);
  Frame(5);
  EXPECT_EQ(sounds_.reads_started, 1);
  EXPECT_EQ(BgmPlayer::GetState(), BgmPlayer::State::PLAY);
  EXPECT_TRUE(p->Loop());
  EXPECT_FLOAT_EQ(p->Source().Volume(), 0.5f);  // no fade began
}

TEST_F(SoundPlayersTest, NewMusicDuringLoadingReplacesItUnheard) {
  sounds_.Put(Group::Bgm, 3, MakeWav(1.0f), "bgm_a", 6);
  sounds_.Put(Group::Bgm, 5, MakeWav(1.5f), "bgm_b", 2);
  SoundSystem::Init();
  BgmPlayer::Play(Id::Bgm{3}, 0, true);
  Frame(2);
  EXPECT_EQ(BgmPlayer::GetState(), BgmPlayer::State::ASYNC);
  BgmPlayer::Play(Id::Bgm{5}, 0, true);
  // Counts the frames in which the first piece, told by its length of 1.0 s, is set on the active
  // player. It must stay at zero although its read was started.
  int64_t heard_a = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (Samples(BgmClip()) == SamplesOf(1.0f)) ++heard_a;
    return BgmPlayer::GetState() == BgmPlayer::State::PLAY;
  }));
  EXPECT_EQ(heard_a, 0);
  // The given-up read stays in the log, as it had begun before the second request. Music is group
  // 1.
  EXPECT_EQ(sounds_.read_log, (std::vector<std::pair<int, int>>{{1, 3}, {1, 5}}));
  EXPECT_EQ(Samples(BgmClip()), SamplesOf(1.5f));
  EXPECT_EQ(BgmPlayer::Playing(), 5);
}

TEST_F(SoundPlayersTest, StopFadesOverItsTimeAndStaysActiveUntilUnloaded) {
  sounds_.Put(Group::Bgm, 0, MakeWav(3.0f), "bgm_a");
  SoundSystem::Init();
  BgmPlayer::Play(Id::Bgm{0}, 0, true);
  ASSERT_TRUE(RunUntil([] { return BgmPlayer::GetState() == BgmPlayer::State::PLAY; }));
  Frame();
  auto* p = BgmPlayer::GetPlayer();
  BgmPlayer::Stop(1.0f);
  // The frames here are a sixtieth of a second, so 15 of them are a quarter of the one second fade
  // and the volume has gone from 0.5 to about 0.375. After 30 more it is about 0.125.
  Frame(15);
  const float v_quarter = p->Source().Volume();
  Frame(30);
  const float v_three_quarters = p->Source().Volume();
  EXPECT_TRUE(BgmPlayer::Active());
  EXPECT_GT(v_quarter, v_three_quarters);
  EXPECT_NEAR(v_quarter, 0.5f * 0.75f, 0.05f);
  EXPECT_NEAR(v_three_quarters, 0.5f * 0.25f, 0.05f);
  Frame(12);  // one second: the fade ends, then the player stops and the clip is unloaded
  // After 57 of the 60 frames the fade is still running, so the player has to count as active.
  EXPECT_TRUE(BgmPlayer::Active());
  // The limit of 8 frames covers the rest of the fade plus the stop and the unload; a player that
  // hangs in either fails here.
  ASSERT_TRUE(RunUntil([] { return !BgmPlayer::Active(); }, 8));
  EXPECT_EQ(BgmPlayer::GetState(), BgmPlayer::State::WAIT);
  EXPECT_FALSE(BgmClip());
}

TEST_F(SoundPlayersTest, ReplacedMusicFadesOutFullyBeforeTheNextLoads) {
  sounds_.Put(Group::Bgm, 0, MakeWav(3.0f), "bgm_a");
  sounds_.Put(Group::Bgm, 1, MakeWav(2.0f), "bgm_b");
  SoundSystem::Init();
  BgmPlayer::Play(Id::Bgm{0}, 0, true);
  ASSERT_TRUE(RunUntil([] { return BgmPlayer::GetState() == BgmPlayer::State::PLAY; }));
  BgmPlayer::Play(Id::Bgm{1}, 0.5f, false);
  // Twenty frames are about a third of a second, short of the 0.5 s fade, so the read count must
  // still be one.
  Frame(20);
  EXPECT_EQ(sounds_.reads_started, 1);  // still fading the old one
  ASSERT_TRUE(
      RunUntil([] { return BgmPlayer::Playing() == 1 && BgmPlayer::GetState() == BgmPlayer::State::PLAY; }));
  EXPECT_EQ(Samples(BgmClip()), SamplesOf(2.0f));
  // The loop flag belongs to the new request and must not be carried over from the looping piece
  // before it.
  EXPECT_FALSE(BgmPlayer::GetPlayer()->Loop());
}

TEST_F(SoundPlayersTest, MusicWithoutAClipDoesNotBlockLaterMusic) {
  sounds_.Put(Group::Bgm, 0, {'j', 'u', 'n', 'k'}, "bgm_broken");
  sounds_.Put(Group::Bgm, 1, MakeWav(1.0f), "bgm_b");
  sounds_.Put(Group::Voice, 0, {'j', 'u', 'n', 'k'}, "voice_broken");
  sounds_.Put(Group::Voice, 1, MakeWav(1.0f), "voice_b");
  SoundSystem::Init();
  BgmPlayer::Play(Id::Bgm{0}, 0, true);
  VoicePlayer::Play(Id::Voice{0}, 0);
  // Time enough for both reads to end without a clip. The players must then fall back to inactive,
  // or the next request would wait behind a piece that never starts.
  Frame(10);
  EXPECT_FALSE(BgmPlayer::Active());
  EXPECT_FALSE(VoicePlayer::Active());
  BgmPlayer::Play(Id::Bgm{1}, 0, true);
  VoicePlayer::Play(Id::Voice{1}, 0);
  EXPECT_TRUE(RunUntil([] { return BgmPlayer::GetState() == BgmPlayer::State::PLAY; }));
  EXPECT_TRUE(RunUntil([] { return VoicePlayer::GetState() == VoicePlayer::State::PLAY; }));
}

TEST_F(SoundPlayersTest, SameVoiceRestartsAtOnceWithoutReloading) {
  sounds_.Put(Group::Voice, 2, MakeWav(30.0f), "voice_a");
  SoundSystem::Init();
  VoicePlayer::Play(Id::Voice{2}, 0);
  ASSERT_TRUE(RunUntil([] { return VoicePlayer::GetState() == VoicePlayer::State::PLAY; }));
  auto* p = VoicePlayer::GetPlayer();
  ASSERT_NE(p, nullptr);
  // Voices play on the engine's first voice item, so the restart below acts on that same player.
  EXPECT_EQ(p, Qv::Voice::Item(0));
  // Moves far into the 30 s clip, so that a restart can be told from a voice that simply went on.
  p->SetTime(25.0f);
  ASSERT_GE(p->Time(), 24.9f);
  // After the restart the position is what the device has mixed since, which keeps to the wall clock
  // (at most a buffer or so ahead) however long the frame takes; without it the voice would be past
  // 25 s. Measured against the frame's own length, so a slow machine cannot fail it.
  const auto before = std::chrono::steady_clock::now();
  VoicePlayer::Play(Id::Voice{2}, 0);
  Frame();
  const float since = std::chrono::duration<float>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LT(VoicePlayer::GetPlayer()->Time(), since + 0.5f) << "a frame of " << since << " s";
  EXPECT_TRUE(VoicePlayer::GetPlayer()->Active);
  // Still one read: the restart reuses the loaded clip.
  EXPECT_EQ(sounds_.reads_started, 1);
}

TEST_F(SoundPlayersTest, VoiceEndsUnloadsAndTakesTheNext) {
  sounds_.Put(Group::Voice, 0, MakeWav(3.0f), "voice_a");
  sounds_.Put(Group::Voice, 1, MakeWav(2.0f), "voice_b");
  SoundSystem::Init();
  VoicePlayer::Play(Id::Voice{0}, 0);
  ASSERT_TRUE(RunUntil([] { return VoicePlayer::GetState() == VoicePlayer::State::PLAY; }));
  // The second voice waits for the first to fade over 0.2 s and be unloaded, then loads.
  VoicePlayer::Play(Id::Voice{1}, 0.2f);
  ASSERT_TRUE(RunUntil(
      [] { return VoicePlayer::Playing() == 1 && VoicePlayer::GetState() == VoicePlayer::State::PLAY; }));
  EXPECT_EQ(Samples(VoicePlayer::GetPlayer()->Source().Clip()), SamplesOf(2.0f));
  VoicePlayer::Stop(0);
  ASSERT_TRUE(RunUntil([] { return !VoicePlayer::Active(); }, 5));
  // No voice is told by -1, which keeps id 0 usable as a real voice.
  EXPECT_EQ(VoicePlayer::Playing(), -1);
  EXPECT_EQ(sounds_.reads_started, 2);
}

// Requests made while a piece is still loading: the last one wins, also when it names the piece that
// is loading and was given up by a stop or a newer request in between.
TEST_F(SoundPlayersTest, LastRequestWinsWhileLoading) {
  // Long clips: they play on the real audio device, and must not end while a loaded machine runs frames.
  sounds_.Put(Group::Bgm, 0, MakeWav(6.0f), "bgm_a", 6);
  sounds_.Put(Group::Bgm, 1, MakeWav(8.0f), "bgm_b", 6);
  sounds_.Put(Group::Voice, 0, MakeWav(6.0f), "voice_a", 6);
  sounds_.Put(Group::Voice, 1, MakeWav(8.0f), "voice_b", 6);
  struct Case {
    const char* what;
    bool voice;
    std::vector<int> during_load;  // after the first Play(0); -1 stops
    int plays;                     // the id that ends up playing
  };
  const Case cases[] = {
      {"music stopped, asked again", false, {-1, 0}, 0},
      {"music replaced, first asked again", false, {1, 0}, 0},
      {"music replaced twice", false, {1, 0, 1}, 1},
      {"voice stopped, asked again", true, {-1, 0}, 0},
      {"voice replaced, first asked again", true, {1, 0}, 0},
  };
  for (const Case& c : cases) {
    SoundSystem::Init();
    const int group = static_cast<int>(c.voice ? Group::Voice : Group::Bgm);
    // One call for both players: a negative id stops without a fade, any other id is asked for
    // without a fade.
    auto play = [&](int id) {
      if (c.voice) {
        id < 0 ? VoicePlayer::Stop(0) : VoicePlayer::Play(Id::Voice{id}, 0);
      } else {
        id < 0 ? BgmPlayer::Stop(0) : BgmPlayer::Play(Id::Bgm{id}, 0, true);
      }
    };
    // Gives the id only in the PLAY state and -1 otherwise, so a piece that is loading or stopping
    // doesn't count as playing.
    auto playing = [&] {
      if (c.voice) return VoicePlayer::GetState() == VoicePlayer::State::PLAY ? VoicePlayer::Playing() : -1;
      return BgmPlayer::GetState() == BgmPlayer::State::PLAY ? BgmPlayer::Playing() : -1;
    };
    play(0);
    Frame(2);
    ASSERT_EQ(playing(), -1) << c.what;
    // No frame runs between these requests, so the player sees them all while the first read is
    // still under way. With 1, 0, 1 it must end up on 1, without playing 0 on the way.
    for (const int id : c.during_load) play(id);
    ASSERT_TRUE(RunUntil([&] { return playing() != -1; })) << c.what;
    EXPECT_EQ(playing(), c.plays) << c.what;
    ASSERT_FALSE(sounds_.read_log.empty());
    // Only the last read is compared, since reads of pieces given up earlier may come before it.
    EXPECT_EQ(sounds_.read_log.back(), std::make_pair(group, c.plays)) << c.what;
    // Nothing else is still queued behind it.
    const size_t reads = sounds_.read_log.size();
    Frame(20);
    EXPECT_EQ(sounds_.read_log.size(), reads) << c.what;
    // Each case starts from a fresh Init, so no loaded piece or waiting request is carried into
    // the next one.
    SoundSystem::OnDestroy();
  }
}

}  // namespace
