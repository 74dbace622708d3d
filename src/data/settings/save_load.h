#pragma once
// The local settings record: SaveLoad is the facade the game calls, SavePlayerPrefs the preferences
// back end behind it, SaveHeader the file-name scheme of a file-based save (only its folder is used,
// by the debug menu's delete-save action). Loading and saving finish at once. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "data/settings/save_value.h"
#include "platform/host/object.h"

class SavePlayerPrefs {
 public:
  static constexpr const char* SAVE_KEY = "SAVE_KEY";

  // A new record with the defaults (not stored).
  static void Init();
  // Reads the record under SAVE_KEY: defaults when there is none, defaults and "BROKEN DATA" in
  // SaveLoad::Error when the text cannot be read.
  static void Load();
  // Stores the record (a default one when there is none), with the banner index refreshed first.
  static void Save();
  // The record in memory; made with the defaults on first use.
  static SaveValue& Data();
  static void SetData(SaveValue value) { data_ = std::move(value); }
  static bool HasData() { return data_.has_value(); }
  static void ResetForTest() { data_.reset(); }

 private:
  static inline std::optional<SaveValue> data_;
};

class SaveLoad : public Platform::Component {
 public:
  enum class STATE : int32_t {
    NONE = 0,
    IDOL = 1,
    OPEN = 2,
    READY = 3,
    DATA = 4,
    WORK = 5,
    CLOSE = 6,
    END = 7
  };

  // The texts of Error after a load.
  struct ErrorCode {
    static constexpr const char* None = "";
    static constexpr const char* NoData = "NO DATA";
    static constexpr const char* BrokenData = "BROKEN DATA";
    static constexpr const char* UnknownData = "UNKNOWN DATA";
  };

  static constexpr const char* OBJECT_NAME = "SaveLoad";

  // Makes the persistent object "SaveLoad" with this component (once).
  static void Create();
  static void Destroy();

  // The id names a save slot in the file-based scheme; the preferences store has one record.
  static void Load(std::string_view id = {});
  static void Save(std::string_view id = {});
  // Defaults in memory; the store keeps its text until the next Save.
  static void Init();

  static SaveValue& Data() { return SavePlayerPrefs::Data(); }
  static bool IsBusy() { return state_ != STATE::IDOL; }
  static STATE State() { return state_; }
  static const std::string& Error() { return error_; }
  static SaveLoad* Instance() { return instance_; }

  void OnAttach() override;
  void OnDestroy() override;

 private:
  friend class SavePlayerPrefs;
  static inline SaveLoad* instance_ = nullptr;
  static inline Platform::SceneObject* object_ = nullptr;
  static inline STATE state_ = STATE::NONE;
  static inline std::string error_;
};

class SaveHeader {
 public:
  static constexpr const char* File = "savedata";
  static constexpr const char* Backup = "backup";
  static constexpr const char* Ext = ".dat";

  // The persistent data folder with a trailing "/".
  static std::string Dir();
  static std::string FileName(std::string_view id = {});
  static std::string BackupFileName(std::string_view id = {});
};
