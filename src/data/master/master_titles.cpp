/*
 * Hands the parsed title rows to the id-keyed table and lists the JSON keys of a row for the
 * parser.
 */
#include "data/master/master_titles.h"

#include "data/master/master_data.h"

bool MasterTitles::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Titles: no master data";
    return false;
  }
  // The rows are given up here, and Build's verdict becomes Create's.
  return rows_.Build(std::move(datas->Titles), "Titles", error);
}

std::span<const MasterField<MasterTitles::Items>> MasterTitles::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, text),
      QV_MASTER_FIELD(Items, id),
  };
  return kFields;
}
