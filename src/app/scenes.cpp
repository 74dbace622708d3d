#include "app/scenes.h"

#include "platform/object.h"
#include "platform/scenes.h"

namespace App {

void RegisterScenes() {
  // The boot scene carries the start-up flow once it exists; for now it is one empty root object.
  Platform::Scenes::Register(START_SCENE, [] { Platform::GameObject::Create(START_SCENE); });
}

}  // namespace App
