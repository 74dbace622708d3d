#include "app/start/scenes.h"

#include "app/debug/debug_settings.h"
#include "app/restart/restart.h"
#include "app/start/game_start.h"
#include "app/title/title.h"
#include "app/tutorial/script_commands.h"
#include "app/tutorial/tutorial_manager.h"
#include "home/gacha/gacha.h"
#include "home/scene/home.h"
#include "home/stage/stage_select.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "run/scene/main_game_scene.h"

namespace App {

void RegisterScenes() {
  // The boot scene: one root object carrying the terms splash, which runs the start-up.
  Platform::Scenes::Register(START_SCENE,
                             [] { Platform::SceneObject::Create(START_SCENE)->Attach<GameStart>(); });
  RegisterTitleScene();
  RegisterMainGameScene();
  RegisterRestartScenes();
  RegisterDebugScenes();  // development builds only
  Home::RegisterHomeScene();
  Home::RegisterGachaScene();
  Home::RegisterStageSelectScene();
  Tutorial::RegisterHooks();
  // The tutorial's gacha checkpoint reads the running gacha's "draw finished" flag.
  Script::GachaEndPlay = []() -> std::optional<bool> {
    if (const Home::Gacha* g = Home::Gacha::Instance()) return g->EndGachaPlay;
    return std::nullopt;
  };
}

}  // namespace App
