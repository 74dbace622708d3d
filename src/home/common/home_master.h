#pragma once
// Look-ups of the master rows the home screens need, without the "missing row" default: the server can
// name a character or skill that the master data lacks, and the screens skip such an entry (and log it)
// rather than show a blank one.

#include <cstdint>

#include "data/master/master_chara.h"
#include "data/master/master_chara_kind.h"
#include "data/master/master_skill.h"

namespace HomeMaster {

const MasterChara::Items* Chara(int32_t chara_id);
const MasterSkill::Items* Skill(int32_t skill_id);
const MasterCharaKind::Items* CharaKind(int32_t kind_id);
// A master constant, or `fallback` when the table or the row is absent.
int32_t Constant(int32_t id, int32_t fallback);

// The most KP a character of that row can ever collect: its power-up cost times the levels that its
// four statuses can still gain from level 1.
int32_t MaxKP(const MasterChara::Items& row);

// Logs an owned record whose character the master data does not hold (once per call).
void LogMissingChara(int32_t uid, int32_t chara_id);

}  // namespace HomeMaster
