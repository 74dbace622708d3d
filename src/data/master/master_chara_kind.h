#pragma once
// MasterCharaKind: character kinds with their profile texts.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterCharaKind final : public MasterBase {
 public:
  // One row of the "CharaKind" array; the JSON keys are the field names.
  struct Items {
    int32_t id = 0;
    std::string profile;
  };

  const Items& Item(int32_t id) const { return rows_.Item(id, "CharaKind"); }
  const std::vector<Items>& Values() const { return rows_.Values(); }
  int Length() const { return static_cast<int>(rows_.Length()); }

  bool Create(std::string& error) override;
  void Destroy() override { rows_.Clear(); }

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  MasterKeyedRows<Items> rows_;
};
