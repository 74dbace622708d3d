#pragma once
// MasterTitles: player titles.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterTitles final : public MasterBase {
 public:
  // One row of the "Titles" array; the JSON keys are the field names.
  struct Items {
    std::string text;
    int32_t id = 0;
  };

  const Items& Item(int32_t id) const { return rows_.Item(id, "Titles"); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
