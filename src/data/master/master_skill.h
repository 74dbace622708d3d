#pragma once
// MasterSkill: character skills: texts and the value, duration and cool time at each level.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterSkill final : public MasterBase {
 public:
  // One row of the "Skill" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    std::string name;
    std::string kana_name;
    std::string text;
    std::string level_up_text;
    float level_1 = 0.0f;
    float level_2 = 0.0f;
    float level_3 = 0.0f;
    float level_4 = 0.0f;
    float duration1 = 0.0f;
    float duration2 = 0.0f;
    float duration3 = 0.0f;
    float duration4 = 0.0f;
    float cooltime1 = 0.0f;
    float cooltime2 = 0.0f;
    float cooltime3 = 0.0f;
    float cooltime4 = 0.0f;
  };

  static constexpr int LEVEL_MAX = 4;  // skill levels run 1..LEVEL_MAX

  const Items& Item(int32_t id) const { return rows_.Item(id, "Skill"); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
