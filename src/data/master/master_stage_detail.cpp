/*
 * Describes the StageDetail row to the parser and later builds the keyed table from the rows it
 * parsed. The two halves meet only in the shared master data, so Create depends on a parse having
 * filled it.
 */
#include "data/master/master_stage_detail.h"

#include "data/master/master_data.h"

bool MasterStageDetail::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "StageDetail: no master data";
    return false;
  }
  // Build's result is passed straight on, so a false here means the table is not usable and error
  // should be read.
  return rows_.Build(std::move(datas->StageDetail), "StageDetail", error);
}

std::span<const MasterField<MasterStageDetail::Items>> MasterStageDetail::Fields() {
  // Two entries per line, in the order of the struct. The kui and enemy groups come three times:
  // plain, s3 and s4. A new field needs an entry here too, or it stays at zero in every row.
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),          QV_MASTER_FIELD(Items, floor_coin),
      QV_MASTER_FIELD(Items, floor_kuic),  QV_MASTER_FIELD(Items, floor_kuip),
      QV_MASTER_FIELD(Items, floor_power), QV_MASTER_FIELD(Items, floor_rare1),
      QV_MASTER_FIELD(Items, floor_rare2), QV_MASTER_FIELD(Items, floor_rare3),
      QV_MASTER_FIELD(Items, lane),        QV_MASTER_FIELD(Items, naraku_min),
      QV_MASTER_FIELD(Items, naraku_max),  QV_MASTER_FIELD(Items, yuka_min),
      QV_MASTER_FIELD(Items, yuka_max),    QV_MASTER_FIELD(Items, step_min),
      QV_MASTER_FIELD(Items, step_max),    QV_MASTER_FIELD(Items, kui1),
      QV_MASTER_FIELD(Items, kui2),        QV_MASTER_FIELD(Items, kui3),
      QV_MASTER_FIELD(Items, s3kui1),      QV_MASTER_FIELD(Items, s3kui2),
      QV_MASTER_FIELD(Items, s3kui3),      QV_MASTER_FIELD(Items, s4kui1),
      QV_MASTER_FIELD(Items, s4kui2),      QV_MASTER_FIELD(Items, s4kui3),
      QV_MASTER_FIELD(Items, enemy0),      QV_MASTER_FIELD(Items, enemy1),
      QV_MASTER_FIELD(Items, enemy2),      QV_MASTER_FIELD(Items, enemy3),
      QV_MASTER_FIELD(Items, s3enemy0),    QV_MASTER_FIELD(Items, s3enemy1),
      QV_MASTER_FIELD(Items, s3enemy2),    QV_MASTER_FIELD(Items, s3enemy3),
      QV_MASTER_FIELD(Items, s4enemy0),    QV_MASTER_FIELD(Items, s4enemy1),
      QV_MASTER_FIELD(Items, s4enemy2),    QV_MASTER_FIELD(Items, s4enemy3),
  };
  return kFields;
}
