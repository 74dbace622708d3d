#pragma once
// MasterEnemy: enemies of the run: looks, element, speeds, hit rectangle and appearance rates.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/id_master.h"
#include "data/ids/resource_id.h"
#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterEnemy final : public MasterBase {
 public:
  // One row of the "Enemy" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    Id::Atlas atlas{};
    Id::Ae ae{};
    Id::Ae ae_die{};
    Id::EnemyType type{};
    float speed = 0.0f;
    float hispeed = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float rate = 0.0f;
    float rate_hispeed = 0.0f;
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
