/*
 * Hands the parsed tutorial items to a plain list without an id index, and lists the JSON keys of
 * a row.
 */
#include "data/master/master_tutorial_item.h"

#include "data/master/master_data.h"

bool MasterTutorialItem::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "TutorialItem: no master data";
    return false;
  }
  // This Build has no result to check, so missing master data is the one failure.
  rows_.Build(std::move(datas->TutorialItem));
  return true;
}

std::span<const MasterField<MasterTutorialItem::Items>> MasterTutorialItem::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, item_type),
      QV_MASTER_FIELD(Items, xpos),
      QV_MASTER_FIELD(Items, ypos),
  };
  return kFields;
}
