/*
 * Hands the parsed enemy rows over to the table's own list and tells the parser which JSON keys
 * fill a row.
 */
#include "data/master/master_enemy.h"

#include "data/master/master_data.h"

bool MasterEnemy::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Enemy: no master data";
    return false;
  }
  // Build is given no error string, so Create fails only without a root record; datas->Enemy is
  // given up here and must not be read afterwards.
  rows_.Build(std::move(datas->Enemy));
  return true;
}

std::span<const MasterField<MasterEnemy::Items>> MasterEnemy::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, atlas),
      QV_MASTER_FIELD(Items, ae),
      QV_MASTER_FIELD(Items, ae_die),
      QV_MASTER_FIELD(Items, type),
      QV_MASTER_FIELD(Items, speed),
      QV_MASTER_FIELD(Items, hispeed),
      QV_MASTER_FIELD(Items, x),
      QV_MASTER_FIELD(Items, y),
      QV_MASTER_FIELD(Items, w),
      QV_MASTER_FIELD(Items, h),
      QV_MASTER_FIELD(Items, rate),
      QV_MASTER_FIELD(Items, rate_hispeed),
  };
  return kFields;
}
