/*
 * Builds the table of item types from the parsed rows and lists their JSON keys.
 */
#include "data/master/master_item_types.h"

#include "data/master/master_data.h"

bool MasterItemTypes::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "ItemTypes: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->ItemTypes), "ItemTypes", error);
}

std::span<const MasterField<MasterItemTypes::Items>> MasterItemTypes::Fields() {
  // Static because the returned span only points at this array, which must outlive the call.
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, name),
  };
  return kFields;
}
