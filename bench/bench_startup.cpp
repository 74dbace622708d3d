// Start-up: from the boot scene to the title taking taps, through the game's own entry against the
// local development server, with frames paced at 60 Hz as a phone shows them. The designed waits (the
// splash's fade-in, the terms' minimum time, the splash's own time, its fade-out and the title's fade-in)
// are summed from the game's constants; what the start-up takes beyond them is what a player waits for
// our work (goal: 300 ms or less with a warm store). Reported for the first boot of the process, for
// boots whose store was cleared (every pack downloaded again: a cold store) and for restarts that keep
// the store (warm), each the median of a few boots.
//
// Not a Google Benchmark: one boot lasts several seconds of paced frames, so the boots are the
// repetitions. Command-line options are accepted and ignored.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/restart/restart.h"
#include "app/start/game_start.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "app/start/user_entry.h"
#include "app/title/title.h"
#include "data/settings/server_setting.h"
#include "framework/core/scene_manager.h"
#include "framework/core/sys.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "platform/io/files.h"
#include "platform/io/http.h"
#include "platform/io/preferences.h"
#include "tests/tools/boot_server.h"
#include "tools/content/app_boot_content.h"
#include "tools/content/app_restart_content.h"
#include "tools/content/app_title_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"
#include "tools/dev_server/dev_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

bool Fail(const std::string& what) {
  std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
  return false;
}

// The package beside the executable, as the content builder writes it.
bool WritePackage(const std::string& root) {
  std::string error;
  if (!AppBootContent::WritePackage(root, &error) || !UiContent::WritePackage(root, &error) ||
      !AppRestartContent::WritePackage(root, &error))
    return Fail(error);
  if (!LoaderContent::WritePackage(root)) return Fail("loader package");
  std::error_code ec;
  fs::create_directories(root + "/PkgBytes", ec);
  fs::copy_file(std::string(QV_SOURCE_DIR) + "/package/PkgBytes/UserText.bytes", root + "/PkgBytes/UserText.bytes",
                fs::copy_options::overwrite_existing, ec);
  return ec ? Fail("UserText.bytes: " + ec.message()) : true;
}

Title* TakingTaps() {
  if (Qv::SceneManager::ActiveSceneName() != Title::SCENE_NAME) return nullptr;
  auto* root = Platform::ObjectWorld::FindByPath(Title::SCENE_NAME);
  Title* t = root ? root->GetComponent<Title>() : nullptr;
  return t != nullptr && t->Step() == Title::STEP::MAIN ? t : nullptr;
}

struct Boot {
  double to_title_ms = 0;  // wall time from the boot scene to the title taking taps
  double work_ms = 0;      // from the start-up's start to its last step (services up)
  double busy_ms = 0;      // time spent inside frames (the rest is the pacing's sleep)
  int frames = 0;
  bool ok = false;
};

// Paced frames until the title takes taps.
Boot RunBoot() {
  Boot b;
  const auto t0 = Clock::now();
  auto since = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - t0).count(); };
  double started_ms = -1;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const auto f0 = Clock::now();
    Platform::GetClock().Step(kFrame);
    Platform::Host::RunFrame();
    const auto f1 = Clock::now();
    b.busy_ms += std::chrono::duration<double, std::milli>(f1 - f0).count();
    ++b.frames;
    if (started_ms < 0 && StartUp::Current() != nullptr) started_ms = since(f1);
    if (b.work_ms == 0 && started_ms >= 0 && UserEntry::Ready) b.work_ms = since(f1) - started_ms;
    if (TakingTaps() != nullptr) {
      b.to_title_ms = since(f1);
      b.ok = true;
      return b;
    }
    std::this_thread::sleep_until(f0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame)));
  }
  return b;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Print(const char* what, const std::vector<Boot>& boots, double designed_ms) {
  std::vector<double> total, work, busy, frames;
  for (const Boot& b : boots) {
    total.push_back(b.to_title_ms);
    work.push_back(b.work_ms);
    busy.push_back(b.busy_ms);
    frames.push_back(b.frames);
  }
  const double t = Median(total);
  std::printf(
      "%-26s boots %zu: to the title taking taps %7.1f ms, beyond the designed waits %+7.1f ms (goal <= 300 "
      "with a warm store); start-up work %6.1f ms; inside frames %6.1f ms over %.0f frames\n",
      what, boots.size(), t, t - designed_ms, Median(work), Median(busy), Median(frames));
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qv-bench-startup-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (dir == nullptr) return Fail("no temporary folder"), 1;
  const std::string root = dir;
  setenv("QV_DATA_DIR", (root + "/data").c_str(), 1);
  setenv("QV_ASSETS_DIR", (root + "/package").c_str(), 1);
  Platform::Files::ResetPathsForTest();
  std::string error;
  if (!WritePackage(root + "/package")) return 1;
  if (!BootServer::WriteContent(root + "/server", true, &error)) return Fail(error), 1;

  Platform::HostConfig config;
  config.width = 320;  // the layout is virtual; a small screen keeps drawing out of the figure
  config.height = 180;
  config.hidden = true;
  config.vsync = false;
  if (!Platform::Host::Init(config)) return Fail(Platform::Host::Error()), 1;
  Platform::Host::SetScreenSize(320, 180);
  Platform::Host::SetPacing(false);
  Platform::GetClock().Reset();
  Platform::GetClock().SetManual(true);
  Platform::Preferences::SetPathForTest(root + "/prefs.json");
  Platform::Preferences::DeleteAll();

  std::unique_ptr<DevServer::Server> server = BootServer::Start(root + "/server", &error);
  if (!server) return Fail(error), 1;

  App::RegisterScenes();
  Platform::Scenes::LoadNow(App::START_SCENE);
  UserEntry::Install();
  Qv::Sys::Create();

  const double designed_ms = 1000.0 * (GameStart::FADE_TIME + StartUp::TOS_DISP_TIME + GameStart::DispTime +
                                       GameStart::FADE_TIME + Title::FADE_TIME);
  std::printf("designed waits: %.0f ms (splash fade-in, terms' minimum, splash, fade-out, title fade-in)\n",
              designed_ms);
  const Boot first = RunBoot();
  if (!first.ok) return Fail("the first boot never reached the title"), 1;
  std::vector<Boot> cold, warm;
  for (int i = 0; i < 6; ++i) {
    const bool clear = i % 2 == 0;  // cold and warm boots interleaved
    Restart::DATA_CLEAR_FLG = clear;
    Qv::SceneManager::LoadScene(Restart::SCENE_NAME);
    const Boot b = RunBoot();
    if (!b.ok) return Fail(std::string("a ") + (clear ? "cold" : "warm") + " boot never reached the title"), 1;
    (clear ? cold : warm).push_back(b);
  }
  Print("first boot (cold store)", {first}, designed_ms);
  Print("restart, store cleared", cold, designed_ms);
  Print("restart, warm store", warm, designed_ms);

  StartUp::ResetForTest();
  Platform::ObjectWorld::DestroyAll();
  Platform::Scenes::Reset();
  Platform::Http::Shutdown();
  BootServer::Stop(server);
  Platform::Host::Shutdown();
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
