#include "run/scene/main_game_scene.h"

#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "run/scene/main_game.h"
#include "run/status/player_status_edit.h"

void RegisterMainGameScene() {
  Platform::Scenes::Register(MainGame::SCENE_NAME, [] {
    auto* root = Platform::SceneObject::Create(MainGame::SCENE_NAME);
    // The status component first, so the scene's start finds it.
    root->Attach<PlayerStatusEdit>();
    root->Attach<MainGame>();
  });
}
