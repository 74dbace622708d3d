#pragma once
// Tracks the current scene, starts loads, cleans up when a new scene becomes active and runs the
// current scene's UpdateMain from a task at QV_SCENE_MAIN.

#include <string>
#include <string_view>

namespace Platform {
class SceneObject;
}

namespace Qv {

class BaseScene;
class Task;

class SceneManager {
 public:
  static void Init();
  static void OnDestroy();

  static void LoadScene(std::string_view name);
  static void SetActive(bool flag);
  static bool Active() { return active_; }
  static bool Run() { return run_; }

  static const std::string& SceneName() { return name_; }
  static const std::string& OldSceneName() { return old_name_; }
  static const std::string& ActiveSceneName();
  // The current scene component, or nullptr when the scene has none (or it is gone).
  static BaseScene* GetBaseScene();

 private:
  static void Update();
  static void OnActiveSceneChanged(const std::string& previous, const std::string& next);
  static void FindBaseScene();

  static inline bool active_ = true;
  static inline bool run_ = true;
  static inline std::string old_name_;
  static inline std::string name_;
  static inline BaseScene* base_scene_ = nullptr;
  static inline Platform::SceneObject* base_object_ = nullptr;  // owner of base_scene_, to detect its end
  static inline Task* task_ = nullptr;
  static inline int subscription_ = 0;
};

}  // namespace Qv
