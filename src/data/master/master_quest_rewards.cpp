/*
 * Turns the parsed QuestRewards array into keyed rows and supplies the key table by which the
 * parser fills them.
 */
#include "data/master/master_quest_rewards.h"

#include "data/master/master_data.h"

bool MasterQuestRewards::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "QuestRewards: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->QuestRewards), "QuestRewards", error);
}

std::span<const MasterField<MasterQuestRewards::Items>> MasterQuestRewards::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, reward_set_id),
      QV_MASTER_FIELD(Items, item_type_id),
  };
  return kFields;
}
