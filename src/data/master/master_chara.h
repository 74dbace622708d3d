#pragma once
// MasterChara: characters: looks, movement tuning, collision rectangles, power-up limits and voices.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/ids/resource_id.h"
#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterChara final : public MasterBase {
 public:
  // One row of the "Chara" array; the JSON keys are the field names.
  struct Items {
    std::string name;
    int32_t id = 0;
    std::string disp_name;
    int32_t chara_kind = 0;
    int32_t rarity = 0;
    int32_t type = 0;
    Id::Atlas atlas{};
    float base_add_speed = 0.0f;
    float jump_min = 0.0f;
    float jump_max = 0.0f;
    float flight_min = 0.0f;
    float flight_max = 0.0f;
    int32_t power_up_cost = 0;
    float kui_x = 0.0f;
    float kui_y = 0.0f;
    float kui_w = 0.0f;
    float kui_h = 0.0f;
    float item_x = 0.0f;
    float item_y = 0.0f;
    float item_w = 0.0f;
    float item_h = 0.0f;
    float box_x = 0.0f;
    float box_y = 0.0f;
    float box_w = 0.0f;
    float box_h = 0.0f;
    float atk_x = 0.0f;
    float atk_y = 0.0f;
    float atk_w = 0.0f;
    float atk_h = 0.0f;
    int32_t max_sha = 0;
    int32_t max_spd = 0;
    int32_t max_jmp = 0;
    int32_t max_fli = 0;
    Id::Voice voice_1{};  // dummy (0) when the character has no voice
    Id::Voice voice_2{};  // dummy (0) when the character has no voice
    Id::Voice voice_3{};  // dummy (0) when the character has no voice
    Id::Voice voice_4{};  // dummy (0) when the character has no voice
  };

  const Items& Item(int32_t id) const { return rows_.Item(id, "Chara"); }
  std::vector<int32_t> Keys() const { return rows_.Keys(); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
