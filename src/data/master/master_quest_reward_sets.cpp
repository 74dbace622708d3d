/*
 * Builds the QuestRewardSets table from the parsed master data and names the JSON keys of its
 * rows.
 */
#include "data/master/master_quest_reward_sets.h"

#include "data/master/master_data.h"

bool MasterQuestRewardSets::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "QuestRewardSets: no master data";
    return false;
  }
  // The parsed array is handed over as an rvalue, so treat it as consumed afterwards.
  return rows_.Build(std::move(datas->QuestRewardSets), "QuestRewardSets", error);
}

std::span<const MasterField<MasterQuestRewardSets::Items>> MasterQuestRewardSets::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, name),
  };
  return kFields;
}
