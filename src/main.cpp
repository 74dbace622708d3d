// Desktop entry: opens the window (offscreen where there is no display) and runs the frame loop.
// The options (--help lists them) and the input script are read by app/start/play_options. --run
// (development builds) goes from the start-up straight into a run of that stage with that character
// (master ids); --debug-menu (development builds) boots into the debug menu instead of the boot scene.
// Exit 2 for a wrong command line (a --run stage or character the master data lacks included), 1 when a
// picture asked for was not written.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/debug/debug_settings.h"
#include "app/start/play_options.h"
#include "app/start/scenes.h"
#include "app/start/user_entry.h"
#include "framework/core/sys.h"
#include "platform/gfx/png.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/host/scenes.h"
#include "platform/io/http.h"
#include "platform/io/pool_activity.h"
#if QV_DEVELOP
#include "app/start/development_run.h"
#endif

namespace {

using App::PlayOptions;

// The pictures of one frame (the numbered one and the last one may be the same frame); their result is
// known once that frame has run.
struct Shot {
  std::vector<std::string> paths;
  bool done = false;
  std::vector<bool> ok;
};

void RequestShot(Shot& shot) {
  shot.done = false;
  Platform::Host::CaptureNextFrame([&shot](const std::vector<uint8_t>& rgba, int w, int h) {
    shot.done = true;
    shot.ok.clear();
    for (const std::string& path : shot.paths) shot.ok.push_back(Platform::WritePng(path, w, h, rgba.data()));
  });
}

// --fixed-step: pool jobs are held back during a frame and run between frames, and before each frame the
// replies and jobs the earlier frames started are let finish, so what a load or a reply writes lands at
// one point fixed by the script alone, not by the machine's speed or its cores. The bound only keeps a
// server that never answers from hanging the run.
void SettleBackgroundWork() {
  Platform::HoldPoolJobs(false);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    Platform::Http::Update();
    if (Platform::Http::ActiveCount() == 0 && Platform::PoolJobsInFlight() == 0) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  Platform::HoldPoolJobs(true);
}

}  // namespace

int main(int argc, char** argv) {
  PlayOptions opt;
  std::string error;
  if (!opt.Parse(argc, argv, &error)) {
    std::fprintf(stderr, "%s: %s\n%s", argv[0], error.c_str(), App::PlayUsage(argv[0]).c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(App::PlayUsage(argv[0]).c_str(), stdout);
    return 0;
  }
  App::InputScript script;
  if (!opt.input.empty() && !script.Load(opt.input, &error)) {
    std::fprintf(stderr, "--input: %s\n", error.c_str());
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
  const bool headless = Platform::Host::Headless();
  if (headless && opt.frames < 0) {
    // No display: run a short while and leave a picture, so a newcomer sees it works; a script or
    // numbered pictures run as far as they go.
    opt.frames = std::max(opt.screenshot_at.empty() ? 0L : opt.screenshot_at.back(), script.LastFrame());
    if (opt.frames == 0) opt.frames = 120;
    if (opt.screenshot.empty()) opt.screenshot = std::filesystem::absolute("screenshot.png").string();
  }
  if (opt.fixed_step) {
    Platform::GetClock().SetManual(true);
    if (headless) Platform::Host::SetPacing(false);  // nobody watches: as fast as it goes
  }

  App::RegisterScenes();
#if QV_DEVELOP
  Platform::Scenes::LoadNow(opt.debug_menu ? DebugSettings::SCENE_NAME : App::START_SCENE);
#else
  Platform::Scenes::LoadNow(App::START_SCENE);
#endif
  UserEntry::Install();
  // The generators the start-up seeds from the time of day start from one state instead.
  if (opt.fixed_step) UserEntry::UseFixedSeed(1);
  Qv::Sys::Create();

  std::vector<std::string> written, failed;
  Shot shot;
  auto finish = [&] {
    for (size_t i = 0; i < shot.paths.size(); ++i) {
      (shot.done && i < shot.ok.size() && shot.ok[i] ? written : failed).push_back(shot.paths[i]);
    }
    shot = Shot{};
  };

#if QV_DEVELOP
  // Stage and character ids are checked once the master data is in: a wrong one ends the game as a
  // wrong command line does.
  App::DevelopmentRun development_run(opt.run_stage, opt.run_chara);
  bool run_waiting = opt.run_stage != 0;
  bool run_refused = false;
#endif
  size_t next_at = 0;
  long frame = 0;  // frames run so far; the one being run is frame + 1
  bool running = true;
  while (running && (opt.frames < 0 || frame < opt.frames)) {
    const long current = frame + 1;
#if QV_DEVELOP
    if (run_waiting) {
      const App::DevelopmentRun::Outcome o = development_run.Step();
      run_waiting = o == App::DevelopmentRun::Outcome::WAITING;
      if (o == App::DevelopmentRun::Outcome::FAILED) {
        std::fprintf(stderr, "%s\n", development_run.Error().c_str());
        run_refused = true;
        break;
      }
    }
#endif
    if (opt.fixed_step) {
      SettleBackgroundWork();
      Platform::GetClock().Step(1.0 / 60.0);
    }
    script.Inject(current, Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight());
    if (next_at < opt.screenshot_at.size() && opt.screenshot_at[next_at] == current) {
      shot.paths.push_back(opt.NumberedScreenshot(current));
      ++next_at;
    }
    if (!opt.screenshot.empty() && current == opt.frames) shot.paths.push_back(opt.screenshot);
    if (!shot.paths.empty()) RequestShot(shot);
    running = Platform::Host::RunFrame();
    frame = current;
    finish();
  }
#if QV_DEVELOP
  if (run_refused) {
    Platform::Host::Shutdown();
    return 2;
  }
#endif
  if (!opt.screenshot.empty() && frame != opt.frames) {
    // The window closed first: the picture is of one more frame.
    shot.paths.push_back(opt.screenshot);
    RequestShot(shot);
    Platform::Host::RunFrame();
    finish();
  }
  Platform::HoldPoolJobs(false);
  Platform::Host::Shutdown();

  for (const std::string& path : written) std::printf("screenshot: %s\n", path.c_str());
  for (const std::string& path : failed)
    std::fprintf(stderr, "cannot write the screenshot %s\n", path.c_str());
  if (written.empty() && failed.empty())
    std::printf("no screenshot written (--screenshot FILE writes one)\n");
  if (next_at < opt.screenshot_at.size())
    std::fprintf(stderr, "the game ended at frame %ld, before the screenshot of frame %ld\n", frame,
                 opt.screenshot_at[next_at]);
  return failed.empty() && next_at == opt.screenshot_at.size() ? 0 : 1;
}
