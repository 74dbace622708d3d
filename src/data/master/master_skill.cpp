/*
 * Supplies the key table through which the parser fills Skill rows, then builds the keyed table
 * from the parsed array. Parsing therefore has to come before Create, which reports an error when
 * there is no master data.
 */
#include "data/master/master_skill.h"

#include "data/master/master_data.h"

bool MasterSkill::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Skill: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->Skill), "Skill", error);
}

std::span<const MasterField<MasterSkill::Items>> MasterSkill::Fields() {
  // Spelling must match the JSON exactly: level_1 has an underscore, duration1 and cooltime1 do
  // not.
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, name),
      QV_MASTER_FIELD(Items, kana_name),
      QV_MASTER_FIELD(Items, text),
      QV_MASTER_FIELD(Items, level_up_text),
      QV_MASTER_FIELD(Items, level_1),
      QV_MASTER_FIELD(Items, level_2),
      QV_MASTER_FIELD(Items, level_3),
      QV_MASTER_FIELD(Items, level_4),
      QV_MASTER_FIELD(Items, duration1),
      QV_MASTER_FIELD(Items, duration2),
      QV_MASTER_FIELD(Items, duration3),
      QV_MASTER_FIELD(Items, duration4),
      QV_MASTER_FIELD(Items, cooltime1),
      QV_MASTER_FIELD(Items, cooltime2),
      QV_MASTER_FIELD(Items, cooltime3),
      QV_MASTER_FIELD(Items, cooltime4),
  };
  return kFields;
}
