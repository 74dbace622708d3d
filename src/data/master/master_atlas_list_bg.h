#pragma once
// MasterAtlasListBg: background atlases of the run with the weights of their random choice.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/ids/resource_id.h"
#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterAtlasListBg final : public MasterBase {
 public:
  // One row of the "AtlasListBg" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    Id::Atlas atlas{};
    int32_t rate = 0;
  };

  const std::vector<Items>& ItemList() const { return rows_.Items(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterListRows<Items> rows_;
};
