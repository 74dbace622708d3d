#include "data/master/master_text_system.h"

#include "data/master/master_data.h"
#include "platform/device/system_language.h"

bool MasterTextSystem::Create(std::string& error) {
  MasterData::MasterDatas* datas = MasterData::Datas();
  if (datas == nullptr) {
    error = "TextSystem: no master data";
    return false;
  }
  // The language was taken from the settings record when the build started; a later change of the
  // setting shows at the next start-up.
  const bool japanese = MasterData::BuildLanguage() == Platform::SystemLanguage::JAPANESE;
  std::unordered_map<int32_t, std::string> texts;
  texts.reserve(datas->TextSystem.size());
  for (Items& row : datas->TextSystem) {
    const auto id = static_cast<int32_t>(row.id);
    if (!texts.emplace(id, std::move(japanese ? row.ja : row.en)).second) {
      error = "TextSystem: id " + std::to_string(id) + " given twice";
      return false;
    }
  }
  texts_ = std::move(texts);
  std::vector<Items>().swap(datas->TextSystem);
  return true;
}

void MasterTextSystem::Destroy() {
  std::unordered_map<int32_t, std::string>().swap(texts_);
}

const std::string& MasterTextSystem::Item(Id::SYSTEM_TEXT id) const {
  const auto it = texts_.find(static_cast<int32_t>(id));
  if (it != texts_.end()) return it->second;
  ReportMissing("TextSystem", static_cast<int32_t>(id));
  static const std::string kNoText;
  return kNoText;
}

std::span<const MasterField<MasterTextSystem::Items>> MasterTextSystem::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, ja),
      QV_MASTER_FIELD(Items, en),
  };
  return kFields;
}
