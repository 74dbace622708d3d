/*
 * Takes the character kind rows over from the decoded master data, indexed by id, and lists their
 * two keys for the parser; a repeated id fails the build.
 */
#include "data/master/master_chara_kind.h"

#include "data/master/master_data.h"

bool MasterCharaKind::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "CharaKind: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->CharaKind), "CharaKind", error);
}

std::span<const MasterField<MasterCharaKind::Items>> MasterCharaKind::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, profile),
  };
  return kFields;
}
