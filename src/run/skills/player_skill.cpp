/*
 * Runs the equipped skill from recharge to effect: a finished recharge pays a power, a start
 * spends one, and the effect then lives as a timer, a charge count or a status. The caller asks
 * IsUse() first and passes the outcome to Update(), which does not check it again. Other code
 * polls the rates and flags. IsFlightStart(), IsCoinFall() and AddShadow() change state as they
 * answer, so a second call in the same frame can get a different result.
 */
#include "run/skills/player_skill.h"

#include <algorithm>

#include "data/master/master_data.h"
#include "data/sound/voice_player.h"
#include "platform/host/clock.h"
#include "run/scene/main_game.h"
#include "run/scene/run_sound.h"
#include "run/scene/run_trace.h"
#include "run/status/player_status.h"

namespace {

float EngineDelta() { return Platform::GetClock().DeltaTime(); }

// 1 - left / length; an effect or recharge of no length is complete (rate 1), never NaN.
float Progress(float left, float length) {
  // Written as a negated test so that a NaN length is caught too. With 2 left of 8 the rate is
  // 0.75.
  if (!(length > 0.0f)) return 1.0f;
  return 1.0f - left / length;
}

}  // namespace

PlayerSkill::PlayerSkill(SKILL skill, int level) {
  // The constructor never leaves the skill at NONE; Init() on its own takes it as given.
  if (skill == SKILL::NONE) skill = SKILL::SUPER_JUMP;
  Init(skill, level);
}

void PlayerSkill::Init(SKILL skill, int level) {
  // Skill is set first because the three lookups below find their row by it. Clear() comes last
  // because it starts the recharge from the new CoolTime.
  Skill = skill;
  SkillLevel = level;
  SkillValue = GetSkillValue(level);
  DurationTime = GetDurationTime(level);
  CoolTime = GetCoolTime(level);
  Clear();
}

// Levels run from 1 to 4 and others give OUT_OF_RANGE_VALUE. The row is fetched before the level
// is looked at, so the skill needs a table entry either way.
float PlayerSkill::GetSkillValue(int level) const {
  const auto& row = MasterData::Skill()->Item(static_cast<int32_t>(Skill));
  switch (level) {
    case 1: return row.level_1;
    case 2: return row.level_2;
    case 3: return row.level_3;
    case 4: return row.level_4;
    default: return OUT_OF_RANGE_VALUE;
  }
}

float PlayerSkill::GetDurationTime(int level) const {
  const auto& row = MasterData::Skill()->Item(static_cast<int32_t>(Skill));
  switch (level) {
    case 1: return row.duration1;
    case 2: return row.duration2;
    case 3: return row.duration3;
    case 4: return row.duration4;
    default: return OUT_OF_RANGE_VALUE;
  }
}

float PlayerSkill::GetCoolTime(int level) const {
  const auto& row = MasterData::Skill()->Item(static_cast<int32_t>(Skill));
  switch (level) {
    case 1: return row.cooltime1;
    case 2: return row.cooltime2;
    case 3: return row.cooltime3;
    case 4: return row.cooltime4;
    default: return OUT_OF_RANGE_VALUE;
  }
}

void PlayerSkill::Clear() {
  ad_power_count_ = 0;
  duration_time_ = 0.0f;
  cool_time_ = CoolTime;  // the first power comes after one full recharge
  armed_count_ = 0;
  add_shadow_flag_ = false;
  flight_status_ = FlightStatus::NONE;
  super_jump_ = SuperJumpStatus::NONE;
  // The slow rate is kept by MainGame, so a slow effect that was cut off has to be undone there.
  MainGame::SetSlowRate(1.0f);
}

// Each skill's own condition comes first: a held charge, a jump in progress, a full chain or
// standing on the ground can refuse. After that it takes a power in hand and no timed effect
// running.
bool PlayerSkill::IsUse(bool is_shadow_add, bool is_ground) const {
  switch (Skill) {
    case SKILL::ARMED:
    case SKILL::BARRIER:
      if (armed_count_ > 0) return false;
      break;
    case SKILL::SUPER_JUMP:
      if (super_jump_ != SuperJumpStatus::NONE) return false;
      break;
    case SKILL::SHADOW_ADD:
      if (!is_shadow_add) return false;
      break;
    case SKILL::GLIDING:
      if (is_ground || flight_status_ != FlightStatus::NONE) return false;
      break;
    default:
      break;
  }
  return ad_power_count_ > 0 && duration_time_ <= 0.0f;
}

void PlayerSkill::StartSound() const {
  Id::Voice voice{};
  if (MasterData::Chara() != nullptr) voice = MasterData::Chara()->Item(PlayerStatus::CharaId).voice_3;
  // A voice of zero, which is also what remains when there is no character table, means the plain
  // skill sound.
  if (static_cast<int32_t>(voice) != 0) {
    VoicePlayer::Play(voice, 0.0f);
  } else {
    RunSound::Se(Id::Se::se017_skill);
  }
}

// Adds to what is left instead of replacing it: 3 seconds left plus 5 gives 8. The maximum
// follows, so the progress rate starts again from 0.
void PlayerSkill::Extend() {
  duration_time_ += DurationTime;
  durraton_max_ = duration_time_;
}

void PlayerSkill::Update(bool skillstart, bool skillend, bool is_ground) {
  if (skillstart) {
    if (RunTrace::On()) RunTrace::Event("skill start %d power=%d", static_cast<int>(Skill), ad_power_count_);
    StartSound();
    --ad_power_count_;
    // Spending the last power starts a recharge unless one is already under way, whose progress is
    // kept. Spending one of two starts none.
    if (ad_power_count_ <= 0 && cool_time_ <= 0.0f) cool_time_ = CoolTime;
    switch (Skill) {
      case SKILL::SUPER_JUMP:
        super_jump_ = SuperJumpStatus::START;
        break;
      case SKILL::GLIDING:
        flight_status_ = FlightStatus::START;
        break;
      case SKILL::ARMED:
      case SKILL::BARRIER:
        ++armed_count_;
        break;
      case SKILL::COIN_FALL:
        // Checked before Extend() lengthens the effect, so an effect already running keeps its
        // wave rhythm.
        if (!Running()) coinfall_respawn_time_ = 0.0f;  // the first wave falls at once
        Extend();
        break;
      case SKILL::SHADOW_ADD:
        // Only a request; AddShadow() hands it over once.
        add_shadow_flag_ = true;
        Extend();
        break;
      case SKILL::BOOST:
      case SKILL::INVINCIBLE:
      case SKILL::SLOW:
      case SKILL::COIN_UP:
      case SKILL::GRAVITY_REVERSAL:
        Extend();
        break;
      case SKILL::NONE:
        break;
    }
  }
  // A glide lasts while the button is held in the air.
  if (skillend || is_ground) flight_status_ = FlightStatus::NONE;

  const float dt = EngineDelta();
  // The frame that starts an effect already counts against it.
  duration_time_ = std::max(0.0f, duration_time_ - dt);
  // The outer test makes each recharge pay once. Any overshoot is dropped: with 0.01 left and a
  // step of 0.016 the timer stops at 0 and stays there until it is set again.
  if (cool_time_ > 0.0f) {
    cool_time_ -= dt;
    if (cool_time_ <= 0.0f) {
      cool_time_ = 0.0f;
      ++ad_power_count_;  // not capped: a recharge that finishes always pays
    }
  }
  if (coinfall_respawn_time_ > 0.0f) coinfall_respawn_time_ -= dt;
  // Set after the timers have moved, so the speed returns to normal in the frame the slow effect
  // runs out.
  MainGame::SetSlowRate(GetSlowRate());
}

void PlayerSkill::AddPower(int add) {
  // The sum is cut to AD_POWER_MAX, so powers beyond it are lost.
  ad_power_count_ = std::min(ad_power_count_ + add, MainGame::AD_POWER_MAX);
}

// Rises from 0 to 1 as the recharge completes: 5 seconds left of 20 gives 0.75.
float PlayerSkill::GetCoolTimeRate() const { return Progress(cool_time_, CoolTime); }
float PlayerSkill::GetDurationTimeRate() const { return Progress(duration_time_, durraton_max_); }

// Like the other rates, it gives the neutral factor 1 when another skill is equipped or the effect
// is not active.
float PlayerSkill::GetBoostRate() const { return Skill == SKILL::BOOST && Running() ? SkillValue : 1.0f; }
float PlayerSkill::GetSlowRate() const { return Skill == SKILL::SLOW && Running() ? SkillValue : 1.0f; }
float PlayerSkill::GetCoinUpRate() const { return Skill == SKILL::COIN_UP && Running() ? SkillValue : 1.0f; }
float PlayerSkill::GetFlightRate() const {
  return Skill == SKILL::GLIDING && flight_status_ != FlightStatus::NONE ? SkillValue : 1.0f;
}
bool PlayerSkill::IsInvincible() const { return Skill == SKILL::INVINCIBLE && Running(); }
bool PlayerSkill::IsGravityReversal() const { return Skill == SKILL::GRAVITY_REVERSAL && Running(); }
bool PlayerSkill::IsArmed() const { return Skill == SKILL::ARMED && armed_count_ > 0; }
bool PlayerSkill::IsBarrier() const { return Skill == SKILL::BARRIER && armed_count_ > 0; }
bool PlayerSkill::IsSuperJumpStart() const {
  return Skill == SKILL::SUPER_JUMP && super_jump_ == SuperJumpStatus::START;
}
bool PlayerSkill::IsSuperJump() const { return Skill == SKILL::SUPER_JUMP && super_jump_ == SuperJumpStatus::JUMP; }

// True once per glide, because the answer moves the status from START to FLIGHT. GetFlightRate()
// applies in both.
bool PlayerSkill::IsFlightStart() {
  if (Skill != SKILL::GLIDING || flight_status_ != FlightStatus::START) return false;
  flight_status_ = FlightStatus::FLIGHT;
  return true;
}

bool PlayerSkill::IsCoinFall() {
  if (Skill != SKILL::COIN_FALL || !Running() || coinfall_respawn_time_ > 0.0f) return false;
  // For this skill SkillValue is the time between waves: at 0.5 the next wave waits half a second.
  coinfall_respawn_time_ = SkillValue;
  return true;
}

// Reads and clears the request, so one skill start yields one shadow.
bool PlayerSkill::AddShadow() {
  const bool add = add_shadow_flag_;
  add_shadow_flag_ = false;
  return add;
}

// Two stakes under one attack frame may both ask; a charge already spent is not spent again.
void PlayerSkill::DecArmed() {
  if (armed_count_ > 0) --armed_count_;
}

std::string PlayerSkill::GetSkillName() const {
  if (Skill == SKILL::NONE) return "なし";
  return MasterData::Skill()->Item(static_cast<int32_t>(Skill)).name;
}
