// The run's sounds go through the game's sound players by id: every effect the run plays is on an
// effect channel with that id's clip in the frame it was asked for (countdown, jumps, stakes, coins,
// power-ups, clear, death, result), the music is one of the run's two pieces and stops at the end, and
// the character's voices play by their ids (start, skill, death), or the death effect when it has none.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/sound/bgm_player.h"
#include "data/sound/se_player.h"
#include "data/sound/sound_system.h"
#include "data/sound/voice_player.h"
#include "framework/sound/sound.h"
#include "run/run_fixture.h"
#include "run/skills/player_skill.h"
#include "support/audio_capture.h"
#include "tools/content/sound_content.h"

namespace {

using SeId = Id::Se;

constexpr Id::Voice kStartVoice = Id::Voice::vo10101_002;
constexpr Id::Voice kSkillVoice = Id::Voice::vo10101_003;
constexpr Id::Voice kDeathVoice = Id::Voice::vo10101_004;

class RunSoundTest : public RunTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    if (HasFatalFailure()) return;
    SoundSystem::Init();
    ASSERT_TRUE(Until([] { return SoundSystem::Ready(); }));
    RunTrace::Attach([this](std::string_view line) {
      if (line.rfind("se ", 0) == 0) asked_.push_back(std::stoi(std::string(line.substr(3))));
    });
  }
  void TearDown() override {
    RunTrace::Detach();
    Up();
    SoundSystem::OnDestroy();
    PlayerStatus::Skill = PlayerSkill::SKILL::SUPER_JUMP;
    Fixture::TearDown();
  }

  // Effects and voices get clips of their own, three seconds long, so that a clip is still sounding when
  // it is looked for however slowly a loaded machine runs the frame; the music is the development
  // content's.
  AssetPackContent::Pack MakePack() override {
    AssetPackContent::Pack pack = Fixture::MakePack();
    auto has = [&](Asset::Group g, int id) {
      for (const auto& f : pack.groups[static_cast<size_t>(g)])
        if (f.id == id) return true;
      return false;
    };
    float hz = 300;
    auto ensure = [&](Asset::Group g, int id, const std::string& name) {
      if (!has(g, id)) pack.groups[static_cast<size_t>(g)].push_back({name + ".wav", qv_test::MakeWav(3.0f, hz += 37), id});
    };
    for (int id = static_cast<int>(SeId::se017_skill); id <= static_cast<int>(SeId::se016_get_star); ++id)
      ensure(Asset::Group::Se, id, "se_" + std::to_string(id));
    for (Id::Voice v : {Id::Voice::dummy, kStartVoice, kSkillVoice, kDeathVoice})
      ensure(Asset::Group::Voice, static_cast<int>(v), "voice_" + std::to_string(static_cast<int>(v)));
    for (const auto& f : SoundContent::AssetFiles())
      if (f.group == Asset::Group::Bgm && !has(f.group, f.id))
        pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
    for (Id::Bgm b : {Id::Bgm::bgm_002, Id::Bgm::bgm_102})
      ensure(Asset::Group::Bgm, static_cast<int>(b), "bgm_" + std::to_string(static_cast<int>(b)));
    return pack;
  }

  // The first character speaks: start, skill and death voices.
  static void GiveVoices() {
    nlohmann::ordered_json j =
        nlohmann::ordered_json::parse(MasterContent::BuildJson({.scale = 1, .run_rows = true}));
    for (auto& row : j["Chara"]) {
      if (row["id"] != RunContent::kCharaFirst) continue;
      row["voice_2"] = static_cast<int>(kStartVoice);
      row["voice_3"] = static_cast<int>(kSkillVoice);
      row["voice_4"] = static_cast<int>(kDeathVoice);
    }
    MasterData::OnDestroy();
    ASSERT_TRUE(MasterData::InitForTest(j.dump(), Platform::SystemLanguage::JAPANESE)) << MasterData::LastError();
  }

  // The effects asked for since the last check each sound on a channel with their own clip.
  void CheckAsked(int frame) {
    const std::vector<int> asked = std::move(asked_);
    asked_.clear();
    for (int id : asked) {
      const Qv::AudioClip& clip = SePlayer::Clip(SeId{id});
      ASSERT_TRUE(clip) << "no clip for effect " << id;
      bool on = false;
      std::string channels;
      for (int i = 0; i < Qv::Define::SOUND_SE_MAX; ++i) {
        const Qv::Sound::Player* p = Qv::Se::Item(i);
        on = on || (p != nullptr && p->Active && p->Source().Clip() == clip);
        if (p != nullptr)
          channels += " [" + std::to_string(p->Active) + " " + std::to_string(p->Source().Clip() == clip) + " " +
                      std::to_string(p->Source().Clip() ? p->Source().Clip()->Samples() : -1) + "]";
      }
      ASSERT_TRUE(on) << "effect " << id << " asked for in frame " << frame << " is on no channel;" << channels
                      << " clip samples " << clip->Samples();
      played_.insert(id);
    }
    // The hand-driven clock runs frames far faster than the device plays them, so clips would pile up
    // on every channel and each frame's newest sound would take the last one: the channels are freed
    // between checked frames, as clips this short are done at sixty frames a second.
    Qv::Se::Stop();
    Qv::Se::Update();
  }

  // Asked for and not yet loading, or loaded and playing.
  static bool BgmIs(Id::Bgm b) {
    return BgmPlayer::Requested() == static_cast<int>(b) || BgmPlayer::Playing() == static_cast<int>(b);
  }
  static bool VoiceIs(Id::Voice v) {
    return VoicePlayer::Requested() == static_cast<int>(v) || VoicePlayer::Playing() == static_cast<int>(v);
  }
  static bool VoicePlays(Id::Voice v) {
    const Qv::Sound::Player* p = Qv::Voice::Item(0);
    return VoicePlayer::Playing() == static_cast<int>(v) && p != nullptr && p->Active;
  }

  std::vector<int> asked_;
  std::set<int> played_;
};

int Taps(int i) {
  if (i < 150) return 0;
  const int k = (i - 150) % 45;
  return k == 0 ? 1 : k == 12 ? -1 : 0;
}

// A run past stakes, coins and power items to a death, without voices: every effect on its clip, the
// music one of the two pieces until the death, the death effect in place of a voice.
TEST_F(RunSoundTest, EffectsMusicAndDeathPlayByTheirIds) {
  ASSERT_TRUE(Enter(RunContent::kStageNone, 2024));
  MainGame& g = *Game();
  CheckAsked(-1);
  EXPECT_EQ(played_.count(static_cast<int>(SeId::me003_countdown)), 1u) << "the countdown";
  bool music_seen = false;
  int n = 0;
  for (; n < 1800 && g.Step() != MainGame::STEP::GAMESTATE_END; ++n) {
    const int a = Taps(n);
    if (a > 0) Down();
    if (a < 0) Up();
    Advance(RunTest::kFrame60);
    CheckAsked(n);
    if (g.Step() == MainGame::STEP::GAME && BgmPlayer::GetState() == BgmPlayer::State::PLAY) {
      const int bgm = BgmPlayer::Playing();
      ASSERT_TRUE(bgm == static_cast<int>(Id::Bgm::bgm_002) || bgm == static_cast<int>(Id::Bgm::bgm_102)) << bgm;
      ASSERT_NE(Qv::Bgm::GetPlayer(), nullptr);
      EXPECT_TRUE(Qv::Bgm::GetPlayer()->Active);
      music_seen = true;
    }
  }
  ASSERT_EQ(g.Step(), MainGame::STEP::GAMESTATE_END);
  EXPECT_TRUE(music_seen);
  EXPECT_EQ(BgmPlayer::Playing(), -1) << "the music stops at the death";
  EXPECT_EQ(BgmPlayer::Requested(), -1);
  for (SeId want : {SeId::se005_jump_a, SeId::se014_coin, SeId::se015_power_up, SeId::me004_death,
                    SeId::me001_new_record})
    EXPECT_EQ(played_.count(static_cast<int>(want)), 1u) << "effect " << static_cast<int>(want);
  int stakes = 0;
  for (int id = static_cast<int>(SeId::se008_kui_tree_break); id <= static_cast<int>(SeId::se013_kui_tornado); ++id)
    stakes += static_cast<int>(played_.count(id));
  EXPECT_GE(stakes, 1) << "a stake's sound";
}

// The music piece follows the engine generator's draw in the frame the countdown ends: up to 89 of
// [0, 99) the first piece, else the second. The generator is seeded before every countdown frame, so
// that frame's first draw is known.
TEST_F(RunSoundTest, TheMusicPieceIsTheGeneratorsChoice) {
  auto draw = [](uint64_t s) {
    Platform::Random::Seed(s);
    return Platform::Random::Range(0, 99);
  };
  uint64_t low = 0, high = 0;
  for (uint64_t s = 1; s < 100000 && (low == 0 || high == 0); ++s) {
    uint64_t& slot = draw(s) <= 89 ? low : high;
    if (slot == 0) slot = s;
  }
  ASSERT_NE(low, 0u);
  ASSERT_NE(high, 0u);
  for (const auto& [seed, want] : {std::pair{low, Id::Bgm::bgm_002}, std::pair{high, Id::Bgm::bgm_102}}) {
    ASSERT_TRUE(Enter(RunContent::kStageShort, 5));
    MainGame& g = *Game();
    for (int i = 0; i < 600 && g.Step() == MainGame::STEP::READY; ++i) {
      Platform::Random::Seed(seed);
      Advance(RunTest::kFrame60);
    }
    ASSERT_EQ(g.Step(), MainGame::STEP::GAME);
    EXPECT_TRUE(BgmIs(want)) << static_cast<int>(want);
    ASSERT_TRUE(Until([] { return BgmPlayer::GetState() == BgmPlayer::State::PLAY; }));
    EXPECT_EQ(BgmPlayer::Playing(), static_cast<int>(want));
    ASSERT_NE(Qv::Bgm::GetPlayer(), nullptr);
    EXPECT_TRUE(Qv::Bgm::GetPlayer()->Active);
    EXPECT_TRUE(Qv::Bgm::GetPlayer()->Loop());
    asked_.clear();
    Platform::Scenes::LoadNow("A");
    Step();
  }
}

// A clear with a speaking character: the start voice, the skill voice in place of the skill effect, the
// clear and the result effects; then a fall to death with the death voice in place of its effect.
TEST_F(RunSoundTest, VoicesClearAndResultPlayByTheirIds) {
  GiveVoices();
  ASSERT_FALSE(HasFatalFailure());
  PlayerStatus::Skill = PlayerSkill::SKILL::BARRIER;
  ASSERT_TRUE(Enter(RunContent::kStageShort, 5));
  MainGame& g = *Game();
  CheckAsked(-1);
  int n = 0;
  for (; n < 600 && g.Step() != MainGame::STEP::GAME; ++n) {
    Advance(RunTest::kFrame60);
    CheckAsked(n);
  }
  ASSERT_EQ(g.Step(), MainGame::STEP::GAME);
  EXPECT_TRUE(VoiceIs(kStartVoice));
  ASSERT_TRUE(Until([] { return VoicePlays(kStartVoice); }));

  g.Skill().AddPower(1);
  const auto& b = Run2Content::kSkillButton;
  Platform::Input::InjectDown(2, b.CenterX() + 960.0f, b.CenterY() + 540.0f);
  Advance(RunTest::kFrame60);
  Platform::Input::InjectUp(2, b.CenterX() + 960.0f, b.CenterY() + 540.0f);
  Advance(RunTest::kFrame60);
  CheckAsked(n);
  EXPECT_EQ(played_.count(static_cast<int>(SeId::se017_skill)), 0u) << "the voice stands in for the effect";
  EXPECT_TRUE(g.Skill().IsBarrier());
  EXPECT_TRUE(VoiceIs(kSkillVoice));
  ASSERT_TRUE(Until([] { return VoicePlays(kSkillVoice); }));

  for (; n < 3000 && g.Step() != MainGame::STEP::GAMESTATE_END; ++n) {
    Advance(RunTest::kFrame60);
    CheckAsked(n);
    ASSERT_NE(g.Step(), MainGame::STEP::DEAD_ACT);
  }
  ASSERT_EQ(g.Step(), MainGame::STEP::GAMESTATE_END);
  EXPECT_EQ(played_.count(static_cast<int>(SeId::se020_stage_clear)), 1u);
  EXPECT_EQ(played_.count(static_cast<int>(SeId::me001_new_record)), 1u);
  EXPECT_EQ(BgmPlayer::Playing(), -1) << "the music stops at the clear";
  Platform::Scenes::LoadNow("A");
  Step();

  played_.clear();
  ASSERT_TRUE(Enter(RunContent::kStageNone, 11));
  MainGame& d = *Game();
  bool death_voice = false;
  for (int i = 0; i < 1800 && d.Step() != MainGame::STEP::GAMESTATE_END; ++i) {
    Advance(RunTest::kFrame60);
    CheckAsked(i);
    if (d.Step() == MainGame::STEP::DEAD_ACT || d.Step() == MainGame::STEP::GAMESTATE_END)
      death_voice = death_voice || VoiceIs(kDeathVoice);
  }
  ASSERT_EQ(d.Step(), MainGame::STEP::GAMESTATE_END);
  EXPECT_TRUE(death_voice);
  EXPECT_EQ(played_.count(static_cast<int>(SeId::me004_death)), 0u) << "the voice stands in for the effect";
  EXPECT_EQ(played_.count(static_cast<int>(SeId::me002_result)) + played_.count(static_cast<int>(SeId::me001_new_record)),
            1u);
}

}  // namespace
