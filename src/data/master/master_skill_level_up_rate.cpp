/*
 * Moves the parsed SkillLevelUpRate array into keyed rows and publishes the row's JSON keys.
 */
#include "data/master/master_skill_level_up_rate.h"

#include "data/master/master_data.h"

bool MasterSkillLevelUpRate::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "SkillLevelUpRate: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->SkillLevelUpRate), "SkillLevelUpRate", error);
}

std::span<const MasterField<MasterSkillLevelUpRate::Items>> MasterSkillLevelUpRate::Fields() {
  // Static storage keeps the returned span valid after the call; a plain local array would leave
  // it dangling.
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, level),
      QV_MASTER_FIELD(Items, rate),
  };
  return kFields;
}
