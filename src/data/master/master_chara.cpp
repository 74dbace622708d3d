/*
 * Fills the character table from the decoded master file and tells the parser which keys a row
 * has. MasterData::BuildTables publishes the decoded rows just while it runs the Create calls, so
 * Create has to run inside that window. After it the rows belong to this table, and lookups by id
 * go through its index.
 */
#include "data/master/master_chara.h"

#include "data/master/master_data.h"

bool MasterChara::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Chara: no master data";
    return false;
  }
  // The rows are moved only once their ids prove unique. With ids 3, 7, 7 the build fails with
  // "Chara: id 7 given twice" and the table stays empty.
  return rows_.Build(std::move(datas->Chara), "Chara", error);
}

// The array is static because the returned span only points at it.
std::span<const MasterField<MasterChara::Items>> MasterChara::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, name),          QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, disp_name),     QV_MASTER_FIELD(Items, chara_kind),
      QV_MASTER_FIELD(Items, rarity),        QV_MASTER_FIELD(Items, type),
      QV_MASTER_FIELD(Items, atlas),         QV_MASTER_FIELD(Items, base_add_speed),
      QV_MASTER_FIELD(Items, jump_min),      QV_MASTER_FIELD(Items, jump_max),
      QV_MASTER_FIELD(Items, flight_min),    QV_MASTER_FIELD(Items, flight_max),
      QV_MASTER_FIELD(Items, power_up_cost), QV_MASTER_FIELD(Items, kui_x),
      QV_MASTER_FIELD(Items, kui_y),         QV_MASTER_FIELD(Items, kui_w),
      QV_MASTER_FIELD(Items, kui_h),         QV_MASTER_FIELD(Items, item_x),
      QV_MASTER_FIELD(Items, item_y),        QV_MASTER_FIELD(Items, item_w),
      QV_MASTER_FIELD(Items, item_h),        QV_MASTER_FIELD(Items, box_x),
      QV_MASTER_FIELD(Items, box_y),         QV_MASTER_FIELD(Items, box_w),
      QV_MASTER_FIELD(Items, box_h),         QV_MASTER_FIELD(Items, atk_x),
      QV_MASTER_FIELD(Items, atk_y),         QV_MASTER_FIELD(Items, atk_w),
      QV_MASTER_FIELD(Items, atk_h),         QV_MASTER_FIELD(Items, max_sha),
      QV_MASTER_FIELD(Items, max_spd),       QV_MASTER_FIELD(Items, max_jmp),
      QV_MASTER_FIELD(Items, max_fli),       QV_MASTER_FIELD(Items, voice_1),
      QV_MASTER_FIELD(Items, voice_2),       QV_MASTER_FIELD(Items, voice_3),
      QV_MASTER_FIELD(Items, voice_4),
  };
  return kFields;
}
