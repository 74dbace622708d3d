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
  std::vector<int32_t> ids;
  ids.reserve(datas->TextSystem.size());
  for (const Items& row : datas->TextSystem) ids.push_back(static_cast<int32_t>(row.id));
  int32_t repeated = 0;
  MasterIdIndex index;
  if (!index.Build(ids, repeated)) {
    error = "TextSystem: id " + std::to_string(repeated) + " given twice";
    return false;
  }
  std::vector<std::string> texts;
  texts.reserve(datas->TextSystem.size());
  for (Items& row : datas->TextSystem) texts.push_back(std::move(japanese ? row.ja : row.en));
  texts_ = std::move(texts);
  index_ = std::move(index);
  std::vector<Items>().swap(datas->TextSystem);
  return true;
}

void MasterTextSystem::Destroy() {
  std::vector<std::string>().swap(texts_);
  index_.Clear();
}

const std::string& MasterTextSystem::Item(Id::SYSTEM_TEXT id) const {
  const int64_t at = index_.Find(static_cast<int32_t>(id));
  if (at >= 0) return texts_[static_cast<size_t>(at)];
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
