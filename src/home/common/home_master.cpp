/*
 * Finds master rows by scanning a table for an id, and derives a character's KP limit from its
 * row. A missing table and a missing row give the same result, null or the fallback, so callers
 * need one test for both.
 */
#include "home/common/home_master.h"

#include <string>
#include <type_traits>

#include "data/master/master_constants.h"
#include "data/master/master_data.h"
#include "framework/debug/qv_debug.h"

namespace HomeMaster {

namespace {

template <class Table>
const auto* FindRow(const Table* table, int32_t id) {
  using Row = std::remove_cvref_t<decltype(table->Values().front())>;
  // The result points at a row, not a copy, so it must not be kept longer than the table.
  if (table == nullptr) return static_cast<const Row*>(nullptr);
  for (const Row& row : table->Values()) {
    if (row.id == id) return &row;
  }
  return static_cast<const Row*>(nullptr);
}

}  // namespace

const MasterChara::Items* Chara(int32_t chara_id) {
  return FindRow(MasterData::Chara(), chara_id);
}

const MasterSkill::Items* Skill(int32_t skill_id) {
  return FindRow(MasterData::Skill(), skill_id);
}

const MasterCharaKind::Items* CharaKind(int32_t kind_id) {
  return FindRow(MasterData::CharaKind(), kind_id);
}

int32_t Constant(int32_t id, int32_t fallback) {
  const MasterConstants* table = MasterData::Constants();
  if (table == nullptr) return fallback;
  for (const auto& row : table->Values()) {
    if (static_cast<int32_t>(row.id) == id) return row.value;
  }
  return fallback;
}

int32_t MaxKP(const MasterChara::Items& row) {
  // Summed in 64 bits so that large master values cannot overflow. Four maxima of 10 leave 40 - 4
  // = 36 levels; at a cost of 50 that makes 1800 KP.
  const int64_t levels = int64_t{row.max_sha} + row.max_spd + row.max_jmp + row.max_fli - 4;
  const int64_t kp = int64_t{row.power_up_cost} * levels;
  // Clamped, because narrowing a larger product would give an unrelated number.
  if (kp > INT32_MAX) return INT32_MAX;
  if (kp < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(kp);
}

void LogMissingChara(int32_t uid, int32_t chara_id) {
  Qv::QvDebug::LogWarning("home: owned character " + std::to_string(uid) + " names character id " +
                   std::to_string(chara_id) + ", which the master data lacks; skipped");
}

}  // namespace HomeMaster
