/*
 * Builds the float constants table, whose rows are found by id, not by position, so their order in
 * the file is free; a repeated id leaves it empty and fails Create.
 */
#include "data/master/master_constants_float.h"

#include "data/master/master_data.h"

bool MasterConstantsFloat::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "ConstantsFloat: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->ConstantsFloat), "ConstantsFloat", error);
}

std::span<const MasterField<MasterConstantsFloat::Items>> MasterConstantsFloat::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, value),
  };
  return kFields;
}
