/*
 * Loads the Quests rows out of the shared parsed master data and tells the parser which JSON keys
 * fill them.
 */
#include "data/master/master_quests.h"

#include "data/master/master_data.h"

bool MasterQuests::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Quests: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->Quests), "Quests", error);
}

std::span<const MasterField<MasterQuests::Items>> MasterQuests::Fields() {
  // A field left out here would silently keep its default, since the parser skips keys it does not
  // know.
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, title),
      QV_MASTER_FIELD(Items, action_type),
      QV_MASTER_FIELD(Items, goal),
      QV_MASTER_FIELD(Items, disp_trigger_id),
      QV_MASTER_FIELD(Items, reward_set_id),
      QV_MASTER_FIELD(Items, finish_at),
  };
  return kFields;
}
