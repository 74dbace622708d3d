#pragma once
// MasterStages: stages: title, order, unlock, goal, generation details and open period.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterStages final : public MasterBase {
 public:
  // One row of the "Stages" array; the JSON keys are the field names.
  struct Items {
    std::string title;
    int32_t id = 0;
    int32_t stage_type = 0;
    int32_t sort_id = 0;
    int32_t before_stage = 0;
    int32_t goal_type = 0;
    int32_t goal = 0;
    int32_t stage_detail = 0;
    std::string start_at;
    std::string finish_at;
  };

  const Items& Item(int32_t id) const { return rows_.Item(id, "Stages"); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }
  // Stage ids in file order, made by Create and kept by Destroy.
  const std::vector<int32_t>& IdList() const { return id_list_; }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
  std::vector<int32_t> id_list_;
};
