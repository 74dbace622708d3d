/*
 * Builds the integer constants table, indexed by id, and joins pairs of its rows into 64-bit
 * values.
 */
#include "data/master/master_constants.h"

#include "data/master/master_data.h"

bool MasterConstants::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "Constants: no master data";
    return false;
  }
  return rows_.Build(std::move(datas->Constants), "Constants", error);
}

std::span<const MasterField<MasterConstants::Items>> MasterConstants::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, value),
  };
  return kFields;
}

// The two halves must have neighbouring ids. Values 2 and 5 give 2,000,000,005; an absent low row
// is reported and counts as 0, giving 2,000,000,000.
uint64_t MasterConstants::GetULong(Id::CONSTANTS id_hi) const {
  const int64_t hi = Item(id_hi).value;
  const int64_t lo = Item(static_cast<Id::CONSTANTS>(static_cast<int32_t>(id_hi) + 1)).value;
  // |hi| * 10^9 + |lo| stays far inside 64 bits, so the signed arithmetic cannot overflow.
  return static_cast<uint64_t>(hi * 1000000000LL + lo);
}
