/*
 * Fills the gacha table from the root record and names its JSON keys.
 */
#include "data/master/master_gachas.h"

#include "data/master/master_data.h"

bool MasterGachas::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Gachas: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->Gachas), "Gachas", error);
}

std::span<const MasterField<MasterGachas::Items>> MasterGachas::Fields() {
  // The order affects only speed: the parser matches by key, trying the field after the last match
  // first.
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, name),
      QV_MASTER_FIELD(Items, id),
  };
  return kFields;
}
