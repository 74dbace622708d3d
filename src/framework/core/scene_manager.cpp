/*
 * Runs the current scene from a task and follows the platform's scene changes. LoadScene starts an
 * asynchronous load and halts the per-frame logic; the active-scene callback cleans up, lets it
 * run again and looks up the new scene component. Two separate flags gate the logic: run_ belongs
 * to loading, active_ to the caller of SetActive.
 */
#include "framework/core/scene_manager.h"

#include "framework/core/base_scene.h"
#include "framework/draw/graphic.h"
#include "framework/core/memory.h"
#include "framework/core/task.h"
#include "framework/debug/qv_debug.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"

namespace Qv {

void SceneManager::Init() {
  // Drops the subscription and task of an earlier Init, so a repeated call never runs the scene
  // twice per frame.
  OnDestroy();
  active_ = true;
  run_ = true;
  old_name_.clear();
  subscription_ = Platform::Scenes::SubscribeActiveSceneChanged(
      [](const std::string& previous, const std::string& next) { OnActiveSceneChanged(previous, next); });
  task_ = Task::Create([] { Update(); }, QV_SCENE_MAIN);
  name_ = Platform::Scenes::ActiveName();
  FindBaseScene();
}

void SceneManager::OnDestroy() {
  if (subscription_ != 0) Platform::Scenes::Unsubscribe(subscription_);
  subscription_ = 0;
  delete task_;
  task_ = nullptr;
  base_scene_ = nullptr;
  base_object_ = nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
  // A name the game never registered would stop the running scene for a scene that never comes.
  if (!Platform::Scenes::Exists(name)) {
    QvDebug::LogError("scene '" + std::string(name) + "' is not registered; the current scene goes on");
    return;
  }
  Platform::Scenes::LoadAsync(name);
  // Must come before name_ is overwritten, or the previous scene's name is lost.
  old_name_ = name_;
  name_ = std::string(name);
  run_ = false;
}

void SceneManager::SetActive(bool flag) {
  active_ = flag;
  // The flag is stored even when there is no scene, so Update also holds back a scene found later.
  if (BaseScene* scene = GetBaseScene()) scene->Owner()->SetActive(flag);
}

const std::string& SceneManager::ActiveSceneName() { return Platform::Scenes::ActiveName(); }

BaseScene* SceneManager::GetBaseScene() {
  // The owner is checked because base_scene_ itself would dangle, not turn null, once its object
  // is gone.
  if (base_scene_ == nullptr || !Platform::SceneObject::Alive(base_object_)) return nullptr;
  return base_scene_;
}

void SceneManager::Update() {
  if (!run_ || !active_) return;
  BaseScene* scene = GetBaseScene();
  // A scene with no scene component simply has no per-frame logic.
  if (scene != nullptr && scene->Running) scene->UpdateMain();
}

void SceneManager::OnActiveSceneChanged(const std::string&, const std::string&) {
  Graphic::Clear();
  Memory::Clear();
  run_ = true;
  FindBaseScene();
}

void SceneManager::FindBaseScene() {
  base_scene_ = nullptr;
  base_object_ = nullptr;
  // Looks at root objects only, and the first one carrying a BaseScene wins.
  for (Platform::SceneObject* root : Platform::ObjectWorld::SceneRoots()) {
    if (auto* scene = root->Attached<BaseScene>()) {
      base_scene_ = scene;
      base_object_ = root;
      return;
    }
  }
}

}  // namespace Qv
