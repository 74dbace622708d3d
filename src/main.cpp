// Desktop entry: opens the window (offscreen where there is no display) and runs the frame loop.
//   unkai_run [--frames N] [--screenshot FILE] [--size WxH] [--hidden]
// --frames stops after N frames; --screenshot writes the last frame as PNG.

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/start/scenes.h"
#include "app/start/user_entry.h"
#include "framework/core/sys.h"
#include "platform/host/host.h"
#include "platform/host/scenes.h"

namespace {

struct Options {
  long frames = -1;
  std::string screenshot;
  int width = 1920;
  int height = 1080;
  bool hidden = false;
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
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    std::fprintf(stderr, "usage: %s [--frames N] [--screenshot FILE] [--size WxH] [--hidden]\n", argv[0]);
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
  Platform::Scenes::LoadNow(App::START_SCENE);
  UserEntry::Install();
  Qv::Sys::Create();

  for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
    if (!opt.screenshot.empty() && frame == opt.frames - 1) Platform::Host::RequestScreenshot(opt.screenshot);
    if (!Platform::Host::RunFrame()) break;
  }
  Platform::Host::Shutdown();
  if (!opt.screenshot.empty()) std::printf("screenshot: %s\n", opt.screenshot.c_str());
  return 0;
}
