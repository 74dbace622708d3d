#pragma once
// MasterConstants: integer tuning constants, keyed by Id::CONSTANTS.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/id_master.h"
#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterConstants final : public MasterBase {
 public:
  // One row of the "Constants" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    int32_t value = 0;
  };

  const Items& Item(Id::CONSTANTS id) const { return rows_.Item(static_cast<int32_t>(id), "Constants"); }
  // Item(id_hi).value * 1,000,000,000 + Item(id_hi + 1).value as one 64-bit value (signed product,
  // the low part sign-extended, the 64 bits read unsigned).
  uint64_t GetULong(Id::CONSTANTS id_hi) const;
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
