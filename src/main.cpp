// Desktop entry: opens the window (offscreen where there is no display) and runs the frame loop.
//   unkai_run [--frames N] [--screenshot FILE] [--size WxH] [--hidden] [--run STAGE[:CHARA]] [--debug-menu]
// --frames stops after N frames; --screenshot writes the last frame as PNG. --run (development builds)
// goes from the start-up straight into a run of that stage with that character (master ids);
// --debug-menu (development builds) boots into the debug menu instead of the boot scene.

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <algorithm>

#include "app/debug/debug_settings.h"
#include "app/start/scenes.h"
#include "app/start/user_entry.h"
#include "framework/core/sys.h"
#include "platform/host/host.h"
#include "platform/host/scenes.h"
#if QV_DEVELOP
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/master/master_stages.h"
#include "framework/core/scene_manager.h"
#include "net/user/stage_data.h"
#include "run/scene/main_game.h"
#include "run/status/player_status.h"
#endif

namespace {

struct Options {
  long frames = -1;
  std::string screenshot;
  int width = 1920;
  int height = 1080;
  bool hidden = false;
  int run_stage = 0;  // --run: 0 for none
  int run_chara = 0;
  bool debug_menu = false;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool has_value = i + 1 < argc;
    if (std::strcmp(a, "--frames") == 0 && has_value) {
      o.frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(a, "--screenshot") == 0 && has_value) {
      o.screenshot = argv[++i];
    } else if (std::strcmp(a, "--size") == 0 && has_value) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
    } else if (std::strcmp(a, "--hidden") == 0) {
      o.hidden = true;
#if QV_DEVELOP
    } else if (std::strcmp(a, "--run") == 0 && has_value) {
      int stage = 0, chara = 0;
      const int n = std::sscanf(argv[++i], "%d:%d", &stage, &chara);
      if (n < 1 || stage <= 0 || chara < 0) return false;
      o.run_stage = stage;
      o.run_chara = chara;
    } else if (std::strcmp(a, "--debug-menu") == 0) {
      o.debug_menu = true;
#endif
    } else {
      return false;
    }
  }
  return true;
}

#if QV_DEVELOP
// Once the start-up has reached the title, the run of --run starts instead. Ids the master data lacks
// are refused here (the run itself treats them as hard errors).
bool StartDevelopmentRun(const Options& o) {
  if (Qv::SceneManager::SceneName() != "Title" || !MasterData::Ready()) return false;
  const auto& stages = MasterData::Stages()->IdList();
  if (std::find(stages.begin(), stages.end(), o.run_stage) == stages.end()) {
    std::fprintf(stderr, "--run: no stage %d in the master data\n", o.run_stage);
    return true;
  }
  if (o.run_chara > 0) {
    const auto charas = MasterData::Chara()->Keys();
    if (std::find(charas.begin(), charas.end(), o.run_chara) == charas.end()) {
      std::fprintf(stderr, "--run: no character %d in the master data\n", o.run_chara);
      return true;
    }
    PlayerStatus::CharaId = o.run_chara;
  }
  StageData::StageId = o.run_stage;
  Qv::SceneManager::LoadScene(MainGame::SCENE_NAME);
  return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    std::fprintf(stderr, "usage: %s [--frames N] [--screenshot FILE] [--size WxH] [--hidden] [--run STAGE[:CHARA]]\n",
                 argv[0]);
    return 2;
  }
  Platform::HostConfig config;
  config.width = opt.width;
  config.height = opt.height;
  config.hidden = opt.hidden;
  if (!Platform::Host::Init(config)) {
    std::fprintf(stderr, "cannot start: %s\n", Platform::Host::Error().c_str());
    return 1;
  }
  if (Platform::Host::Headless() && opt.frames < 0) {
    // No display: run a short while and leave a picture, so a newcomer sees it works.
    opt.frames = 120;
    if (opt.screenshot.empty()) opt.screenshot = "screenshot.png";
  }

  App::RegisterScenes();
#if QV_DEVELOP
  Platform::Scenes::LoadNow(opt.debug_menu ? DebugSettings::SCENE_NAME : App::START_SCENE);
#else
  Platform::Scenes::LoadNow(App::START_SCENE);
#endif
  UserEntry::Install();
  Qv::Sys::Create();

  [[maybe_unused]] bool run_started = opt.run_stage == 0;
  for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
#if QV_DEVELOP
    if (!run_started) run_started = StartDevelopmentRun(opt);
#endif
    if (!opt.screenshot.empty() && frame == opt.frames - 1) Platform::Host::RequestScreenshot(opt.screenshot);
    if (!Platform::Host::RunFrame()) break;
  }
  Platform::Host::Shutdown();
  if (!opt.screenshot.empty()) std::printf("screenshot: %s\n", opt.screenshot.c_str());
  return 0;
}
