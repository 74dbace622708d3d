/*
 * Keeps one settings record in memory and moves it to and from the preferences store as JSON text.
 * SaveLoad's static calls forward to SavePlayerPrefs, which holds the record and reports an
 * unreadable one back through SaveLoad's error text.
 */
#include "data/settings/save_load.h"

#include "framework/util/player_prefs_utils.h"
#include "framework/debug/qv_debug.h"
#include "platform/io/files.h"

void SavePlayerPrefs::Init() {
  data_ = SaveValue{};
}

SaveValue& SavePlayerPrefs::Data() {
  if (!data_) data_ = SaveValue{};
  return *data_;
}

void SavePlayerPrefs::Load() {
  // Cleared first so that an earlier load's error does not linger; an absent or empty record is
  // not an error.
  SaveLoad::error_ = SaveLoad::ErrorCode::None;
  const std::optional<std::string> text = Platform::Preferences::FindString(SAVE_KEY);
  if (!text || text->empty()) {
    data_ = SaveValue{};
    return;
  }
  std::optional<SaveValue> value = PlayerPrefsUtils::FromJson<SaveValue>(*text);
  if (!value) {
    // The stored text stays until the next Save replaces it.
    data_ = SaveValue{};
    SaveLoad::error_ = SaveLoad::ErrorCode::BrokenData;
    Qv::QvDebug::LogWarning("settings record unreadable; defaults used");
    return;
  }
  // Runs before the record is put in place, so no reader sees a sort order out of range.
  value->Normalize();
  data_ = std::move(*value);
  BannerManager::Load(data_->BannerLog);
}

void SavePlayerPrefs::Save() {
  SaveValue& data = Data();
  data.BannerLog = BannerManager::Save();  // the banner index is refreshed before every store
  PlayerPrefsUtils::SetObject(SAVE_KEY, data);
}

void SaveLoad::Create() {
  // A pointer alone is not enough, as the scene object may already be gone.
  if (instance_ != nullptr && Platform::SceneObject::Alive(object_)) return;
  Platform::SceneObject* object = Platform::SceneObject::Create(OBJECT_NAME);
  object->KeepAcrossScenes();
  object_ = object;
  // instance_ is set in OnAttach, not here.
  object->Attach<SaveLoad>();
}

void SaveLoad::Destroy() {
  if (object_ != nullptr && Platform::SceneObject::Alive(object_)) Platform::SceneObject::Destroy(object_);
  object_ = nullptr;
  instance_ = nullptr;
}

void SaveLoad::OnAttach() {
  instance_ = this;
  state_ = STATE::IDOL;
}

void SaveLoad::OnDestroy() {
  // A component that has been replaced must not clear its successor's pointers.
  if (instance_ != this) return;
  instance_ = nullptr;
  object_ = nullptr;
  state_ = STATE::NONE;
}

void SaveLoad::Load(std::string_view) {
  SavePlayerPrefs::Load();
  state_ = STATE::IDOL;
}

void SaveLoad::Save(std::string_view) {
  SavePlayerPrefs::Save();
  state_ = STATE::IDOL;
}

void SaveLoad::Init() {
  SavePlayerPrefs::Init();
}

std::string SaveHeader::Dir() {
  return Platform::Files::DataFolder() + "/";
}

std::string SaveHeader::FileName(std::string_view id) {
  return Dir() + File + std::string(id) + Ext;
}

std::string SaveHeader::BackupFileName(std::string_view id) {
  return Dir() + Backup + std::string(id) + Ext;
}
