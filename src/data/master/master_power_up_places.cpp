/*
 * Takes the parsed PowerUpPlaces array into the keyed rows and lists the row's JSON keys for the
 * parser; with no master data loaded, Create fails before touching the rows.
 */
#include "data/master/master_power_up_places.h"

#include "data/master/master_data.h"

bool MasterPowerUpPlaces::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "PowerUpPlaces: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->PowerUpPlaces), "PowerUpPlaces", error);
}

std::span<const MasterField<MasterPowerUpPlaces::Items>> MasterPowerUpPlaces::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, name),
  };
  return kFields;
}
