#pragma once
// MasterConstantsFloat: float tuning constants, keyed by Id::CONSTANTSFLOAT.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/id_master.h"
#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterConstantsFloat final : public MasterBase {
 public:
  // One row of the "ConstantsFloat" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    float value = 0.0f;
  };

  const Items& Item(Id::CONSTANTSFLOAT id) const {
    return rows_.Item(static_cast<int32_t>(id), "ConstantsFloat");
  }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
