#pragma once
// MasterStageDetail: course generation parameters of the run, one row per stage kind.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterStageDetail final : public MasterBase {
 public:
  // One row of the "StageDetail" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    float floor_coin = 0.0f;
    float floor_kuic = 0.0f;
    float floor_kuip = 0.0f;
    float floor_power = 0.0f;
    float floor_rare1 = 0.0f;
    float floor_rare2 = 0.0f;
    float floor_rare3 = 0.0f;
    int32_t lane = 0;
    int32_t naraku_min = 0;
    int32_t naraku_max = 0;
    int32_t yuka_min = 0;
    int32_t yuka_max = 0;
    float step_min = 0.0f;
    float step_max = 0.0f;
    float kui1 = 0.0f;
    float kui2 = 0.0f;
    float kui3 = 0.0f;
    float s3kui1 = 0.0f;
    float s3kui2 = 0.0f;
    float s3kui3 = 0.0f;
    float s4kui1 = 0.0f;
    float s4kui2 = 0.0f;
    float s4kui3 = 0.0f;
    float enemy0 = 0.0f;
    float enemy1 = 0.0f;
    float enemy2 = 0.0f;
    float enemy3 = 0.0f;
    float s3enemy0 = 0.0f;
    float s3enemy1 = 0.0f;
    float s3enemy2 = 0.0f;
    float s3enemy3 = 0.0f;
    float s4enemy0 = 0.0f;
    float s4enemy1 = 0.0f;
    float s4enemy2 = 0.0f;
    float s4enemy3 = 0.0f;
  };

  const Items& Item(int32_t id) const { return rows_.Item(id, "StageDetail"); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
