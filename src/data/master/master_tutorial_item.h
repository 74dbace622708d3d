#pragma once
// MasterTutorialItem: items placed on the course of the first-run tutorial.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/id_master.h"
#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterTutorialItem final : public MasterBase {
 public:
  // One row of the "TutorialItem" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    Id::ITEM_TYPE item_type{};
    float xpos = 0.0f;
    float ypos = 0.0f;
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
