// Start-up: from process start to the title taking taps, at 1920 x 1080 against the local development
// server. Each boot is a new process (this program run again with --boot), started the way the desktop
// entry starts the game: its window, the boot scene, the game's own clock and frame pacing. The clock
// runs from just before the process is spawned, so loading the program and its libraries, the window
// and the GL context count too. The designed waits (the splash's fade-in, the terms' minimum time, the
// splash's own time, its fade-out and the title's fade-in) are summed from the game's constants; what
// the start-up takes beyond them is what a player waits for our work (goals: 300 ms or less with a warm
// store, 600 ms or less cold). Cold boots start with no store at all (every pack and the master data
// downloaded, the terms shown), warm boots keep the store of the boot before; they alternate.
//
// Not a Google Benchmark: one boot lasts several seconds of paced frames, so the boots are the
// repetitions (median, min-max). Command-line options other than --boot are accepted and ignored.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/start/game_start.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "app/start/user_entry.h"
#include "app/title/title.h"
#include "framework/core/scene_manager.h"
#include "framework/core/sys.h"
#include "platform/host/host.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "platform/io/files.h"
#include "platform/io/pool_activity.h"
#include "tests/tools/boot_server.h"
#include "tools/content/app_boot_content.h"
#include "tools/content/app_restart_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"
#include "tools/dev_server/dev_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1920, kHeight = 1080;

int64_t NowNs(clockid_t clock = CLOCK_MONOTONIC) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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
  fs::copy_file(std::string(QV_SOURCE_DIR) + "/package/PkgBytes/UserText.bytes",
                root + "/PkgBytes/UserText.bytes", fs::copy_options::overwrite_existing, ec);
  return ec ? Fail("UserText.bytes: " + ec.message()) : true;
}

bool TakingTaps() {
  if (Qv::SceneManager::ActiveSceneName() != Title::SCENE_NAME) return false;
  auto* root = Platform::ObjectWorld::FindByPath(Title::SCENE_NAME);
  Title* t = root ? root->Attached<Title>() : nullptr;
  return t != nullptr && t->Step() == Title::STEP::MAIN;
}

// What one boot measured, in milliseconds from the spawn.
struct Boot {
  double main_ms = 0;      // the program's main entered (exec and libraries)
  double host_ms = 0;      // window and GL context up
  double work_ms = 0;      // the start-up's own steps, from its start to its last (services up)
  double title_ms = 0;     // the title taking taps
  double cpu_ms = 0;       // CPU time of the whole process (every thread) until then
  double main_cpu_ms = 0;  // of its main thread
  double frames = 0;
  double started_ms = 0;   // the splash faded in: the start-up starts
  double ready_ms = 0;     // the services up (the splash may go)
  double done_ms = 0;      // the start-up's end (its terms' minimum time passed too)
  double title_in_ms = 0;  // the title scene active
  double load = 0;         // the machine's one-minute load when the boot ended
};

// The child: the desktop entry's start, run until the title takes taps; one line with the figures.
int BootChild(int64_t spawn_ns) {
  auto since = [spawn_ns] { return static_cast<double>(NowNs() - spawn_ns) / 1e6; };
  Boot b;
  b.main_ms = since();
  Platform::HostConfig config;
  config.width = kWidth;
  config.height = kHeight;
  config.hidden = true;
  if (!Platform::Host::Init(config)) return Fail("cannot start: " + Platform::Host::Error()), 1;
  b.host_ms = since();
  App::RegisterScenes();
  Platform::Scenes::LoadNow(App::START_SCENE);
  UserEntry::Install();
  Qv::Sys::Create();
  double started_ms = -1;
  bool ok = false;
  while (since() < 120000) {
    if (!Platform::Host::RunFrame()) break;
    ++b.frames;
    if (started_ms < 0 && StartUp::Current() != nullptr) started_ms = b.started_ms = since();
    if (b.work_ms == 0 && started_ms >= 0 && UserEntry::Ready) {
      b.ready_ms = since();
      b.work_ms = b.ready_ms - started_ms;
    }
    if (b.done_ms == 0 && started_ms >= 0 && StartUp::Current() == nullptr) b.done_ms = since();
    if (b.title_in_ms == 0 && Qv::SceneManager::ActiveSceneName() == Title::SCENE_NAME)
      b.title_in_ms = since();
    if (TakingTaps()) {
      ok = true;
      break;
    }
  }
  b.title_ms = since();
  b.cpu_ms = static_cast<double>(NowNs(CLOCK_PROCESS_CPUTIME_ID)) / 1e6;
  b.main_cpu_ms = static_cast<double>(NowNs(CLOCK_THREAD_CPUTIME_ID)) / 1e6;
  if (ok) {
    std::printf("boot %.3f %.3f %.3f %.3f %.3f %.3f %.0f %.3f %.3f %.3f %.3f\n", b.main_ms, b.host_ms,
                b.work_ms, b.title_ms, b.cpu_ms, b.main_cpu_ms, b.frames, b.started_ms, b.ready_ms, b.done_ms,
                b.title_in_ms);
  }
  std::fflush(stdout);
  Platform::HoldPoolJobs(false);
  Platform::Host::Shutdown();
  if (!ok) return Fail("the title never took taps"), 1;
  return 0;
}

double LoadAverage() {
  double l = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &l) != 1) l = 0;
    std::fclose(f);
  }
  return l;
}

// One boot in a new process; its output goes through a pipe, its log to `log`.
bool SpawnBoot(const std::string& log, Boot& b) {
  int out[2];
  if (pipe(out) != 0) return Fail("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  const std::string spawn_ns = std::to_string(NowNs());
  std::vector<std::string> args = {"/proc/self/exe", "--boot", spawn_ns};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return Fail(std::string("spawn: ") + std::strerror(rc));
  }
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  b.load = LoadAverage();
  const size_t at = text.rfind("boot ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos ||
      std::sscanf(text.c_str() + at, "boot %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &b.main_ms,
                  &b.host_ms, &b.work_ms, &b.title_ms, &b.cpu_ms, &b.main_cpu_ms, &b.frames, &b.started_ms,
                  &b.ready_ms, &b.done_ms, &b.title_in_ms) != 11)
    return Fail("a boot failed (" + text + "); its log is " + log);
  return true;
}

struct Spread {
  double median = 0, min = 0, max = 0;
};

Spread Of(const std::vector<Boot>& boots, double Boot::*field, double minus = 0) {
  std::vector<double> v;
  for (const Boot& b : boots) v.push_back(b.*field - minus);
  std::sort(v.begin(), v.end());
  if (v.empty()) return {};
  const size_t n = v.size();
  return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

std::string Show(const Spread& s, const char* format = "%.0f") {
  char a[32], b[32], c[32];
  std::snprintf(a, sizeof a, format, s.median);
  std::snprintf(b, sizeof b, format, s.min);
  std::snprintf(c, sizeof c, format, s.max);
  return std::string(a) + " (" + b + " to " + c + ")";
}

void Print(const char* what, const std::vector<Boot>& boots, double designed_ms, double goal_ms) {
  const Spread beyond = Of(boots, &Boot::title_ms, designed_ms);
  std::printf("%s, %zu boots, ms, median (min to max), load %s:\n", what, boots.size(),
              Show(Of(boots, &Boot::load), "%.1f").c_str());
  std::printf(
      "  process start to the title taking taps %s = designed waits %.0f + beyond them %s (goal <= %.0f: "
      "%s)\n",
      Show(Of(boots, &Boot::title_ms)).c_str(), designed_ms, Show(beyond, "%+.0f").c_str(), goal_ms,
      beyond.median <= goal_ms ? "met" : "not met");
  std::printf("  of which: main entered %s, window and GL up %s, start-up steps %s; %s frames\n",
              Show(Of(boots, &Boot::main_ms), "%.1f").c_str(), Show(Of(boots, &Boot::host_ms)).c_str(),
              Show(Of(boots, &Boot::work_ms)).c_str(), Show(Of(boots, &Boot::frames)).c_str());
  std::printf(
      "  timeline from process start: splash faded in (start-up starts) %s, services up %s, start-up's "
      "end %s, title scene %s, taking taps %s\n",
      Show(Of(boots, &Boot::started_ms)).c_str(), Show(Of(boots, &Boot::ready_ms)).c_str(),
      Show(Of(boots, &Boot::done_ms)).c_str(), Show(Of(boots, &Boot::title_in_ms)).c_str(),
      Show(Of(boots, &Boot::title_ms)).c_str());
  std::printf("  CPU time until then: all threads %s, main thread %s\n",
              Show(Of(boots, &Boot::cpu_ms)).c_str(), Show(Of(boots, &Boot::main_cpu_ms)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--boot") == 0) return BootChild(std::strtoll(argv[2], nullptr, 10));

  char tmpl[] = "/tmp/qv-bench-startup-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (dir == nullptr) return Fail("no temporary folder"), 1;
  const std::string root = dir;
  const std::string data = root + "/data";
  // The boots find the package, their store and the server's addresses in what they inherit.
  setenv("QV_DATA_DIR", data.c_str(), 1);
  setenv("QV_ASSETS_DIR", (root + "/package").c_str(), 1);
  Platform::Files::ResetPathsForTest();
  std::string error;
  if (!WritePackage(root + "/package")) return 1;
  if (!BootServer::WriteContent(root + "/server", true, &error)) return Fail(error), 1;
  std::unique_ptr<DevServer::Server> server = BootServer::Start(root + "/server", &error);
  if (!server) return Fail(error), 1;

  const double designed_ms = 1000.0 * (GameStart::FADE_TIME + StartUp::TOS_DISP_TIME + GameStart::DispTime +
                                       GameStart::FADE_TIME + Title::FADE_TIME);
  std::printf(
      "designed waits: %.0f ms (splash fade-in, terms' minimum, splash, fade-out, title fade-in); %dx%d\n",
      designed_ms, kWidth, kHeight);
  std::vector<Boot> cold, warm;
  bool ok = true;
  for (int i = 0; ok && i < 6; ++i) {
    const bool clear = i % 2 == 0;  // cold and warm boots alternate
    std::error_code ec;
    if (clear) fs::remove_all(data, ec);
    Boot b;
    ok = SpawnBoot(root + "/boot" + std::to_string(i) + ".log", b);
    if (ok) (clear ? cold : warm).push_back(b);
  }
  if (ok) {
    Print("cold store (none at all)", cold, designed_ms, 600);
    Print("warm store (the boot before's)", warm, designed_ms, 300);
  }
  BootServer::Stop(server);
  std::error_code ec;
  if (ok) fs::remove_all(root, ec);  // a failed boot's log stays
  return ok ? 0 : 1;
}
