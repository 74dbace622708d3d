#pragma once
// DebugSettings: the debug boot menu of development builds (scene "DebugSettings", started with
// --debug-menu). It picks the server and resource environments and the text language, wipes the local
// data, creates a test account on the development server, and jumps to a scene after running the
// start-up sequence (and, for any scene but the title, a login). Drawn with the debug GUI. Nothing of
// it exists in a release build.

#if QV_DEVELOP

#include <cstdint>
#include <string>

#include "framework/core/task.h"
#include "platform/host/object.h"
#include "framework/util/life_token.h"

class DebugSettings : public Platform::Component {
 public:
  static constexpr const char* SCENE_NAME = "DebugSettings";
  static constexpr float FADE_TIME = 0.5f;
  // Short enough for the server's name rule (at most ten characters).
  static constexpr const char* TEST_USER_NAME = "TestUser";
  // The information line's master address before the start-up has learnt the master id.
  static constexpr const char* WAITING_TEXT = "StartUp Waiting...";
  static constexpr const char* MASTER_UNKNOWN = "(the master id comes with the start-up)";

  enum class STATE : int32_t {
    NONE = 0,
    INIT = 1,
    LOAD = 2,
    READY = 3,
    IDLE = 4,
    SCENE_SELECT = 5,
    STARTUP_WAIT = 6,
    SCENE_CHANGE = 8,
    FULL_INSTALL = 9,
    FULL_INSTALL_WAIT = 10,
  };

  // Button handlers. The scene ones act only in IDLE.
  void OnSceneSelect(const std::string& name);
  void OnSceneSelectQv(const std::string& name);
  void OnFullInstall();
  // Environments from the drop-down positions (0 to 3; other positions change nothing), then every
  // address again and the information line.
  void OnDropdownChangedServer();
  void OnDropdownChangedResource();
  // The settings record's language from the chosen entry's name, saved at once.
  void OnDropdownChangedLanguage();
  // Every preference, then what the file-save folder (the game's data folder) holds; the folder stays.
  void OnDelSave();
  // "user/create" with the test name; on success the new hash is the login hash.
  void OnCreateUser();
  void SetActive(bool active) { MenuActive = active; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The information line: versions and every base address.
  static std::string InfoText();

  std::string TopTitle;
  int ServerSet = 0;    // drop-down positions
  int ResourceSet = 0;
  int LanguageSet = -1;  // -1: no entry matches the record's language
  bool MenuActive = true;
  std::string NextScene;
  bool UseQv = true;
  STATE State = STATE::NONE;
  // What the run starts with when the menu jumps to it.
  int RunStageId = 1;
  int RunCharaId = 101;

 private:
  void Step();
  void DrawMenu();
  void Select(const std::string& name, bool use_qv);

  Qv::Task disp_task_;  // the waiting text, inside the framework's frame
  Qv::LifeToken life_;  // the server replies check it
};

#endif  // QV_DEVELOP

namespace App {
// Registers the debug scenes (nothing in a release build).
void RegisterDebugScenes();
}  // namespace App
