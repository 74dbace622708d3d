#include "app/scenes.h"

#include "app/game_start.h"
#include "app/title.h"
#include "platform/object.h"
#include "platform/scenes.h"

namespace App {

void RegisterScenes() {
  // The boot scene: one root object carrying the terms splash, which runs the start-up.
  Platform::Scenes::Register(START_SCENE,
                             [] { Platform::GameObject::Create(START_SCENE)->AddComponent<GameStart>(); });
  RegisterTitleScene();
}

}  // namespace App
