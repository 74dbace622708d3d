/*
 * Moves the background atlas rows out of the decoded master data into a plain list, in file order,
 * and names the keys a row is read from.
 */
#include "data/master/master_atlas_list_bg.h"

#include "data/master/master_data.h"

bool MasterAtlasListBg::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "AtlasListBg: no master data";
    return false;
  }
  // No id index is built, so repeated ids pass.
  rows_.Build(std::move(datas->AtlasListBg));
  return true;
}

std::span<const MasterField<MasterAtlasListBg::Items>> MasterAtlasListBg::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, atlas),
      QV_MASTER_FIELD(Items, rate),
  };
  return kFields;
}
