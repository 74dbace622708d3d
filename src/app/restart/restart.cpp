#include "app/restart/restart.h"

#include "app/restart/data_folder.h"
#include "app/restart/full_install.h"
#include "app/start/scenes.h"
#include "app/start/user_entry.h"
#include "data/asset/asset_system.h"
#include "data/settings/server_setting.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"

void Restart::Start() {
  UserEntry::OnDestroyRestart();
  if (DATA_CLEAR_FLG) {
    // The registry is down, so no reader holds a file of the store any more. Banner copies live in it.
    App::DeleteDataFolder(Asset::System::StoragePath());
    Asset::System::SetStoragePath(ServerSetting::StoragePath());  // the store again, empty
  }
  DATA_CLEAR_FLG = false;
  // Past the scene manager: its scene name keeps "Restart" while the boot scene runs.
  Platform::Scenes::LoadDirect(App::START_SCENE);
}

namespace App {

void RegisterRestartScenes() {
  Platform::Scenes::Register(Restart::SCENE_NAME,
                             [] { Platform::SceneObject::Create(Restart::SCENE_NAME)->Attach<Restart>(); });
  Platform::Scenes::Register(FullInstall::SCENE_NAME, [] {
    Platform::SceneObject::Create(FullInstall::SCENE_NAME)->Attach<FullInstall>();
  });
}

}  // namespace App
