#pragma once
// MasterTextSystem: uI texts by Id::SYSTEM_TEXT, one language column chosen when the table is built.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/id_master.h"
#include "data/master/master_base.h"
#include "data/master/master_field.h"

class MasterTextSystem final : public MasterBase {
 public:
  // One row of the "TextSystem" array; the JSON keys are the field names.
  struct Items {
    Id::SYSTEM_TEXT id{};
    MasterPooledText ja;  // in the parse's text pool
    MasterPooledText en;
  };

  // The text in the language chosen at build time; an empty text (and an error log) for an id
  // the table does not hold. Valid until the table is built again or destroyed.
  std::string_view Item(Id::SYSTEM_TEXT id) const;
  bool Has(Id::SYSTEM_TEXT id) const { return index_.Find(static_cast<int32_t>(id)) >= 0; }
  int Length() const { return static_cast<int>(texts_.size()); }

  bool Create(std::string& error) override;
  void Destroy() override;

  // The JSON keys of a row, for the master-file parser.
  static std::span<const MasterField<Items>> Fields();

 private:
  std::string pool_;              // the chosen language's texts, one after another
  std::vector<MasterPooledText> texts_;  // each text's place in pool_, in file order
  MasterIdIndex index_;            // id -> position in texts_
};
