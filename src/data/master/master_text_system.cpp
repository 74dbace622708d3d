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
  // The chosen language's texts are copied out of the parse's pool into one of their own, which
  // holds no other language.
  size_t bytes = 0;
  for (const Items& row : datas->TextSystem) bytes += (japanese ? row.ja : row.en).size;
  std::string pool;
  pool.reserve(bytes);
  std::vector<MasterPooledText> texts;
  texts.reserve(datas->TextSystem.size());
  for (const Items& row : datas->TextSystem) {
    const std::string_view text = datas->Text(japanese ? row.ja : row.en);
    texts.push_back({static_cast<uint32_t>(pool.size()), static_cast<uint32_t>(text.size())});
    pool.append(text);
  }
  pool_ = std::move(pool);
  texts_ = std::move(texts);
  index_ = std::move(index);
  std::vector<Items>().swap(datas->TextSystem);
  return true;
}

void MasterTextSystem::Destroy() {
  std::string().swap(pool_);
  std::vector<MasterPooledText>().swap(texts_);
  index_.Clear();
}

std::string_view MasterTextSystem::Item(Id::SYSTEM_TEXT id) const {
  const int64_t at = index_.Find(static_cast<int32_t>(id));
  if (at >= 0) {
    const MasterPooledText& text = texts_[static_cast<size_t>(at)];
    return std::string_view(pool_).substr(text.at, text.size);
  }
  ReportMissing("TextSystem", static_cast<int32_t>(id));
  return {};
}

std::span<const MasterField<MasterTextSystem::Items>> MasterTextSystem::Fields() {
  static const MasterField<Items> kFields[] = {
      QV_MASTER_FIELD(Items, id),
      QV_MASTER_FIELD(Items, ja),
      QV_MASTER_FIELD(Items, en),
  };
  return kFields;
}
