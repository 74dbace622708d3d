/*
 * Builds the Stages table from the parsed master data, keeps a separate list of its keys, and
 * gives the parser the row's JSON keys.
 */
#include "data/master/master_stages.h"

#include "data/master/master_data.h"

bool MasterStages::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Stages: no master data";
    return false;
  }
  if (!rows_.Build(std::move(datas->Stages), "Stages", error)) return false;
  // Taken only after a successful Build, because the keys come from the built rows; a failed
  // Create leaves id_list_ as it was.
  id_list_ = rows_.Keys();
  return true;
}

std::span<const MasterField<MasterStages::Items>> MasterStages::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, title),        QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, stage_type),   QV_MASTER_FIELD(Items, sort_id),
      QV_MASTER_FIELD(Items, before_stage), QV_MASTER_FIELD(Items, goal_type),
      QV_MASTER_FIELD(Items, goal),         QV_MASTER_FIELD(Items, stage_detail),
      QV_MASTER_FIELD(Items, start_at),     QV_MASTER_FIELD(Items, finish_at),
  };
  return kFields;
}
