#pragma once
// MasterItemTypes: kinds of goods a reward can give.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterItemTypes final : public MasterBase {
 public:
  // One row of the "ItemTypes" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    std::string name;
  };

  const Items& Item(int32_t id) const { return rows_.Item(id, "ItemTypes"); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
