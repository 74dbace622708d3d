// The development sounds: every music, effect and voice id has its own clip, and the players can be
// told which one they play by its opening pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "data/sound/bgm_player.h"
#include "data/sound/se_player.h"
#include "data/sound/sound_system.h"
#include "data/sound/voice_player.h"
#include "popup_test_support.h"
#include "tools/content/sound_content.h"

namespace {

using Asset::Group;

using Item = std::pair<Group, int32_t>;

// The opening pitch of a clip, from the zero crossings of its first 90 ms (past the note's fade-in).
float OpeningHz(const Qv::AudioClip& clip) {
  const int rate = clip->Frequency(), channels = clip->Channels();
  // GetData fills interleaved samples, so the buffer needs frames times channels, while the start
  // is counted in frames. At 44100 Hz the reading starts at frame 441 and covers 3969 frames.
  const int64_t from = rate / 100, frames = rate * 9 / 100;
  std::vector<float> data(static_cast<size_t>(frames * channels));
  clip->GetData(data, from);
  int crossings = 0;
  // Only the first channel is looked at. Zero counts as positive, so a run of exact zeros adds no
  // crossings of its own.
  for (int64_t i = 1; i < frames; ++i) {
    const float a = data[static_cast<size_t>((i - 1) * channels)], b = data[static_cast<size_t>(i * channels)];
    if ((a < 0) != (b < 0)) ++crossings;
  }
  // A wave crosses zero twice in a period, hence the half. A 440 Hz note gives about 79 crossings
  // in 0.09 s, which comes out as 438.9 Hz. One crossing more or less shifts the result by about
  // 5.6 Hz, so base pitches must lie further apart than that to be told apart.
  return static_cast<float>(crossings) / 2.0f / (static_cast<float>(frames) / static_cast<float>(rate));
}

// The item whose opening pitch lies nearest the clip's.
Item Identify(const Qv::AudioClip& clip) {
  const float hz = OpeningHz(clip);
  Item best{Group::Bgm, -1};
  float best_d = 1e9f;
  // The search runs over every group, so a clip put in the wrong group is noticed as well. On a
  // tie the earlier item stays, because the comparison is strict.
  for (Group g : {Group::Bgm, Group::Se, Group::Voice})
    for (const auto& n : SoundContent::Ids(g)) {
      const float d = std::fabs(SoundContent::BaseHz(g, n.id) - hz);
      if (d < best_d) {
        best_d = d;
        best = {g, n.id};
      }
    }
  return best;
}

Qv::AudioClip Decode(const std::vector<uint8_t>& bytes) {
  return SoundReader::Decode(std::make_shared<std::vector<uint8_t>>(bytes));
}

TEST(SoundContentTest, EveryIdHasItsOwnOggClipOfItsKindsLength) {
  const auto files = SoundContent::AssetFiles();
  // As many clips as the id tables name (UNDEFINE aside), each slot once.
  EXPECT_EQ(files.size(), 7u + 24u + 24u);
  std::set<Item> slots;
  // Pitches must differ across all groups, not just within one, since Identify compares a clip
  // with every item of all three.
  std::set<float> pitches;
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(slots.insert({f.group, f.id}).second);
    EXPECT_TRUE(pitches.insert(SoundContent::BaseHz(f.group, f.id)).second);
    // Stops the test here on a short file, as the next check reads four bytes.
    ASSERT_GE(f.bytes.size(), 4u);
    EXPECT_EQ(std::string(f.bytes.begin(), f.bytes.begin() + 4), "OggS");
    EXPECT_EQ(f.name.substr(f.name.size() - 4), ".ogg");
    const Qv::AudioClip clip = Decode(f.bytes);
    ASSERT_TRUE(clip);
    if (f.group == Group::Bgm) {
      EXPECT_GE(clip->Length(), 2.0f);
      EXPECT_LE(clip->Length(), 5.0f);
    } else {
      EXPECT_LT(clip->Length(), 1.0f);
    }
    // Closes the circle: the pitch measured in the decoded audio must lead back to the slot the
    // file was listed under.
    EXPECT_EQ(Identify(clip), (Item{f.group, f.id}));
  }
  EXPECT_TRUE(slots.count({Group::Se, static_cast<int32_t>(Id::Se::se001_decision)}));
  EXPECT_TRUE(slots.count({Group::Voice, static_cast<int32_t>(Id::Voice::voice_sample)}));
  EXPECT_TRUE(slots.count({Group::Bgm, static_cast<int32_t>(Id::Bgm::bgm_001)}));
}

TEST(SoundContentTest, SameBytesOnEveryBuild) {
  const auto a = SoundContent::AssetFiles(), b = SoundContent::AssetFiles();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].name;
}

TEST(SoundContentTest, MusicEndsInSilenceSoItsLoopDoesNotClick) {
  for (const auto& n : SoundContent::Ids(Group::Bgm)) {
    const Qv::AudioClip clip = Decode(SoundContent::Clip(Group::Bgm, n.id));
    ASSERT_TRUE(clip) << n.name;
    std::vector<float> tail(static_cast<size_t>(clip->Channels()) * 64);
    // The last 64 frames, all channels. The jump from the loop's end back to its start is heard as
    // a click unless the samples there are close to zero.
    clip->GetData(tail, clip->Samples() - 64);
    for (float v : tail) EXPECT_LT(std::fabs(v), 0.02f) << n.name;
  }
}

class SoundContentPlayersTest : public UiTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    for (const auto& f : SoundContent::AssetFiles())
      sounds_.Put(f.group, f.id, f.bytes, f.name.substr(0, f.name.size() - 4));
    // The fake sounds have to be filled and installed before Init, which starts loading the
    // effects. SePlayer::Play gives null until Ready, so the set-up waits for it.
    sounds_.Install();
    SoundSystem::Init();
    ASSERT_TRUE(RunUntil([] { return SoundSystem::Ready(); }));
  }
  void TearDownServices() override { SoundSystem::OnDestroy(); }

  UiTest::FakeSounds sounds_;
};

TEST_F(SoundContentPlayersTest, PlayersTellWhichClipTheyPlay) {
  for (Id::Se id : {Id::Se::se001_decision, Id::Se::se002_cancel}) {
    Qv::Sound::Player* p = SePlayer::Play(id, 1, 1.0f, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Identify(p->Source().Clip()), (Item{Group::Se, static_cast<int32_t>(id)}));
  }
  EXPECT_NE(Identify(SePlayer::Clip(Id::Se::se001_decision)), Identify(SePlayer::Clip(Id::Se::se002_cancel)));

  BgmPlayer::Play(Id::Bgm::bgm_001, 0, true);
  ASSERT_TRUE(RunUntil([] { return BgmPlayer::GetState() == BgmPlayer::State::PLAY; }));
  ASSERT_NE(BgmPlayer::GetPlayer(), nullptr);
  EXPECT_EQ(Identify(BgmPlayer::GetPlayer()->Source().Clip()),
            (Item{Group::Bgm, static_cast<int32_t>(Id::Bgm::bgm_001)}));

  // A voice is short: its clip is taken in the frame it starts.
  Qv::AudioClip voice;
  VoicePlayer::Play(Id::Voice::voice_sample, 0);
  // The clip is kept at the moment the state is PLAY, because the voice may have ended and been
  // unloaded by the time the wait returns.
  ASSERT_TRUE(RunUntil([&] {
    if (VoicePlayer::GetState() == VoicePlayer::State::PLAY && VoicePlayer::GetPlayer() != nullptr)
      voice = VoicePlayer::GetPlayer()->Source().Clip();
    return voice != nullptr;
  }));
  EXPECT_EQ(Identify(voice), (Item{Group::Voice, static_cast<int32_t>(Id::Voice::voice_sample)}));
}

}  // namespace
