// Run costs beside their nearest peers:
//  - one busy GAME frame (four lanes, every pool full), three ways: the run's logic only (the null sink:
//    no sprite is queued, nothing is drawn); its logic and draw submission (sprite queue, layer sort and
//    batching into the renderer, whose batches keep their vertices but never reach GL); and with the GL
//    driver. Each beside the same number of frames of an empty scene done the same way: CPU time of the
//    game's thread, goal 1 ms per frame for logic and submission;
//  - the run's scene start (every load up to the countdown: about 900 Ae players) with each Ae file
//    parsed once per atlas list and its model shared, beside the same start with every player parsing
//    its file again. The parses run on the thread pool, so the start is timed in wall time and in the
//    CPU time of the whole process.
// Both sides check their output: the busy frames end in GAME with full pools and drawing calls made, the
// empty frames with no run at all; the shared start holds one model per stake file, the other none.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench_spread.h"
#include "data/asset/asset_system.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "framework/core/scene_manager.h"
#include "framework/core/sys.h"
#include "framework/core/task.h"
#include "framework/util/rand.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "platform/gfx/gfx.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/host/random.h"
#include "platform/host/routine.h"
#include "platform/host/scenes.h"
#include "platform/io/files.h"
#include "platform/io/http.h"
#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/scene/main_game_scene.h"
#include "run/scene/run_draw.h"
#include "run/shadow/shadow.h"
#include "run/status/player_status.h"
#include "tests/run/run_busy.h"
#include "tools/content/asset_pack_content.h"
#include "tools/content/home_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/master_content.h"
#include "tools/content/run2_content.h"
#include "tools/content/run_content.h"
#include "tools/content/tutorial_content.h"

namespace {

constexpr double kFrame = 0.016666668;
constexpr int kFramesPerIteration = 60;

// The game's world: a headless host on a hand-driven clock, the run's development content served on
// loopback and installed by the asset system, the loaders, master data and user data.
class World {
 public:
  bool Start() {
    if (started_) return ok_;
    started_ = true;
    ok_ = Bring();
    return ok_;
  }
  void Stop() {
    if (!started_) return;
    LeaveRun();
    LoaderScreen::OnDestory();
    Loader::System::OnDestroy();
    UserData::OnDestroy();
    MasterData::OnDestroy();
    Asset::System::OnDestroy();
    Platform::Http::Shutdown();
    server_.stop();
    if (thread_.joinable()) thread_.join();
    Platform::Files::RemoveTree(root_);
    Platform::Host::Shutdown();
  }

  static void Frame(double dt = kFrame) {
    Platform::GetClock().Step(dt);
    Platform::Host::RunFrame();
  }
  // Frames with no time passing until no load is queued (loads run on the pool in real time).
  static bool WaitForLoads() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Loader::System::Loading()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frame(0.0);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }

  static MainGame* Game() { return dynamic_cast<MainGame*>(Qv::SceneManager::GetBaseScene()); }

  // What a frame's drawing reaches.
  enum class Sink { LOGIC_ONLY = 0, SUBMISSION = 1, GL = 2 };

  // Into the run of a busy four-lane stage, up to its countdown.
  bool EnterRun(Sink sink) {
    SetSink(sink);
    StageData::StageId = RunContent::kStageBusy;
    PlayerStatus::CharaId = RunContent::kCharaFirst;
    PlayerStatus::ShadowLevel = 32;
    Platform::Random::Seed(9);
    Qv::Rand::SetStateForTest(10);
    Qv::SceneManager::LoadScene(MainGame::SCENE_NAME);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Whole frames: the loading cover fades in game time before the countdown starts.
    while (Game() == nullptr || Game()->Step() != MainGame::STEP::READY) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }
  void LeaveRun() {
    Platform::Scenes::LoadNow("A");
    Frame();
  }
  static void SetSink(Sink sink) {
    RunDraw::SetNullSink(sink == Sink::LOGIC_ONLY);
    Platform::Gfx::SetDiscardDraws(sink == Sink::SUBMISSION);
    if (sink == Sink::LOGIC_ONLY) {
      Platform::Host::SetRenderHook([] {});
    } else {
      Platform::Host::SetRenderHook(&Platform::Gfx::Render);
    }
  }

 private:
  bool Bring() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    char tmpl[] = "/tmp/bench_run_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return false;
    root_ = tmpl;
    ::setenv("QV_DATA_DIR", (root_ + "/data").c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Platform::HostConfig c;
    c.width = 1920;
    c.height = 1080;
    c.hidden = true;
    c.vsync = false;
    if (!Platform::Host::Init(c)) return false;
    Platform::Host::SetScreenSize(1920, 1080);
    Platform::Host::SetPacing(false);
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);
    Platform::Scenes::Register("A", [] {});
    Platform::Scenes::LoadNow("A");
    Qv::Sys::Create();

    // The content the development build writes: the loader's package, and one asset pack holding the
    // loader's, the run's and the home's files (the master rows give characters the home's atlases).
    if (!LoaderContent::WritePackage(root_ + "/package")) return false;
    ::setenv("QV_ASSETS_DIR", (root_ + "/package").c_str(), 1);
    Platform::Files::ResetPathsForTest();
    // The tutorial's scripts among them: the run reads its in-game script at every start.
    std::string script_error;
    AssetPackContent::Pack pack;
    for (const auto& files :
         {LoaderContent::AssetFiles(), RunContent::AssetFiles(), Run2Content::AssetFiles(),
          HomeContent::AssetFiles(), TutorialContent::AssetFiles(&script_error)})
      for (const auto& f : files)
        pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
    if (!script_error.empty()) {
      std::fprintf(stderr, "tutorial scripts: %s\n", script_error.c_str());
      return false;
    }
    const std::string served = root_ + "/server";
    std::string error;
    if (!Platform::Files::CreateDirectories(served) || !AssetPackContent::WritePack(pack, served, &error)) {
      std::fprintf(stderr, "pack: %s\n", error.c_str());
      return false;
    }
    server_.Get(R"(/(.*))", [served](const httplib::Request& req, httplib::Response& res) {
      const std::string path = req.matches[1];
      const auto body =
          path.find("..") == std::string::npos ? Platform::Files::ReadAll(served + "/" + path) : std::nullopt;
      if (!body) {
        res.status = 404;
        return;
      }
      res.set_content(std::string(body->begin(), body->end()), "application/octet-stream");
    });
    const int port = server_.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Asset::System::SetServerPath("http://127.0.0.1:" + std::to_string(port) + "/");
    Asset::System::SetStoragePath(root_ + "/local");
    Platform::Routine init = Asset::System::Init();
    init.Resume();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Asset::System::Active()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Platform::Http::Update();
      Qv::Task::Update();
      if (!init.Done()) init.Resume();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    Loader::System::OnDestroy();
    Loader::System::Init();
    if (!MasterData::InitForTest(MasterContent::BuildJson({.scale = 1, .run_rows = true}),
                                 Platform::SystemLanguage::JAPANESE)) {
      std::fprintf(stderr, "master data: %s\n", MasterData::LastError().c_str());
      return false;
    }
    UserData::Init();
    LoaderScreen::Init();
    RegisterMainGameScene();
    // One start first: the asset system fetches each item from the server on its first read, which no
    // measured start should pay.
    if (!EnterRun(Sink::LOGIC_ONLY)) return false;
    LeaveRun();
    return true;
  }

  bool started_ = false, ok_ = false;
  std::string root_;
  httplib::Server server_;
  std::thread thread_;
};

World g_world;

using RunTest::Busy;
using RunTest::CoinsFull;

// Arg: World::Sink (0 logic only, 1 logic and submission, 2 the GL driver).
void BM_RunBusyFrame(benchmark::State& state) {
  const auto sink = static_cast<World::Sink>(state.range(0));
  if (!g_world.Start()) return state.SkipWithError("no world (GL context, asset pack or master data)");
  if (!g_world.EnterRun(sink)) return state.SkipWithError("the run did not load");
  MainGame& g = *World::Game();
  for (int i = 0; i < 600 && g.Step() != MainGame::STEP::GAME; ++i) World::Frame();
  for (int i = 0; i < 120; ++i) {  // warm: every pool and text buffer at its working size
    Busy(g);
    World::Frame();
  }
  RunDraw::ResetCalls();
  int64_t frames = 0, full = 0, batch_draws = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerIteration; ++i) {
      state.PauseTiming();
      Busy(g);
      World::WaitForLoads();  // the background's next set is a load, not frame work
      full += CoinsFull(g);
      state.ResumeTiming();
      World::Frame();
      batch_draws += Platform::Gfx::DrawCallCount();
      ++frames;
    }
  }
  const bool in_game = g.Step() == MainGame::STEP::GAME;
  const uint64_t calls = RunDraw::SpriteCalls() + RunDraw::AeCalls();
  g_world.LeaveRun();
  if (!in_game) return state.SkipWithError("the run left GAME");
  if (full != frames) return state.SkipWithError("a pool was not full");
  if (calls < static_cast<uint64_t>(frames) * 100) return state.SkipWithError("too few drawing calls");
  // Submission and GL build the same batches; logic only builds none.
  if ((sink == World::Sink::LOGIC_ONLY) != (batch_draws == 0))
    return state.SkipWithError("the renderer's batches do not match the sink");
  state.counters["draw calls/frame"] = static_cast<double>(calls) / static_cast<double>(frames);
  state.counters["batches/frame"] = static_cast<double>(batch_draws) / static_cast<double>(frames);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_RunBusyFrame)
    ->Name("frame/run")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Apply(Bench::WithSpread);

void BM_EmptySceneFrame(benchmark::State& state) {
  const auto sink = static_cast<World::Sink>(state.range(0));
  if (!g_world.Start()) return state.SkipWithError("no world (GL context, asset pack or master data)");
  g_world.LeaveRun();
  World::SetSink(sink);
  RunDraw::ResetCalls();
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerIteration; ++i) World::Frame();
    frames += kFramesPerIteration;
  }
  if (World::Game() != nullptr || RunDraw::SpriteCalls() + RunDraw::AeCalls() != 0)
    return state.SkipWithError("the empty scene ran a run");
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_EmptySceneFrame)
    ->Name("frame/empty")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Apply(Bench::WithSpread);

// Models in this scene's Ae cache for the six stake files (144 players between them).
size_t StakeModels() {
  size_t n = 0;
  for (Id::Ae id : {Id::Ae::kui_aqua, Id::Ae::kui_aqua_half, Id::Ae::kui_fire, Id::Ae::kui_fire_half,
                    Id::Ae::kui_wind, Id::Ae::kui_wind_half}) {
    if (auto rec = Loader::AePlayer::Cached(static_cast<int>(id))) n += rec->Models.size();
  }
  return n;
}

// Arg 1: shared models; 0: every player parses its file.
void BM_RunSceneStart(benchmark::State& state) {
  const bool share = state.range(0) == 1;
  if (!g_world.Start()) return state.SkipWithError("no world (GL context, asset pack or master data)");
  Loader::AePlayer::SetShareModels(share);
  size_t models = 0;
  bool ok = true;
  for (auto _ : state) {
    ok = ok && g_world.EnterRun(World::Sink::LOGIC_ONLY);
    state.PauseTiming();
    models = StakeModels();
    g_world.LeaveRun();
    state.ResumeTiming();
  }
  Loader::AePlayer::SetShareModels(true);
  if (!ok) return state.SkipWithError("the run did not load");
  if (share ? models != 6 : models != 0) return state.SkipWithError("unexpected models in the cache");
  state.counters["stake models"] = static_cast<double>(models);
}
BENCHMARK(BM_RunSceneStart)
    ->Name("start/run")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  const Bench::Figures r = Bench::RunFigures();
  auto per_frame = [&](const std::string& name) {
    return r.Get(name, "cpu_time").Scaled(1.0 / kFramesPerIteration).Show("%.3f");
  };
  std::printf("\nmedians of %d repetitions\n", r.Repetitions());
  const char* const sinks[] = {"logic only", "logic and submission (goal 1 ms)", "with the GL driver"};
  for (int sink = 0; sink < 3; ++sink) {
    const std::string run = "frame/run/" + std::to_string(sink),
                      empty = "frame/empty/" + std::to_string(sink);
    std::printf("busy run frame, %s: CPU %s ms per frame, empty scene %s ms (median, lowest-highest)\n",
                sinks[sink], per_frame(run).c_str(), per_frame(empty).c_str());
  }
  const double shared_wall = r.Get("start/run/1", "real_time").median,
               own_wall = r.Get("start/run/0", "real_time").median;
  const double shared_cpu = r.Get("start/run/1", "cpu_time").median,
               own_cpu = r.Get("start/run/0", "cpu_time").median;
  std::printf(
      "run scene start, shared models: %.1f ms wall, %.1f ms CPU; every player parsing: %.1f ms wall, "
      "%.1f ms CPU; ratio (parsing / shared) wall %.2f, CPU %.2f\n",
      shared_wall, shared_cpu, own_wall, own_cpu, shared_wall > 0 ? own_wall / shared_wall : 0.0,
      shared_cpu > 0 ? own_cpu / shared_cpu : 0.0);
  g_world.Stop();
  return 0;
}
