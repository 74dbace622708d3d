#pragma once
// MasterSkillLevelUpRate: chance of a skill level-up by level.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterSkillLevelUpRate final : public MasterBase {
 public:
  // One row of the "SkillLevelUpRate" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    int32_t level = 0;
    int32_t rate = 0;
  };

  const Items& Item(int32_t id) const { return rows_.Item(id, "SkillLevelUpRate"); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
