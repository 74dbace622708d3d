// What a frame costs where a player feels it: the CPU time of whole frames of the home's main page, the
// gacha and a busy run (four lanes, every pool full), as the game draws them at 1280 x 720 on the
// software GL driver with its own default threads, beside one full-screen textured quad through the same
// renderer as the peer (the least a frame of this size can cost). The game is the play command's: its
// entry, scene table and package, the content the build writes, against the development server in this
// process, with an account that has its tutorial done and three characters. Each frame ends with
// glFinish, so the driver's rasterising counts in the frame; the CPU time is the process's (the
// driver's threads draw), the game thread's own is a counter beside it.
//
// Each side checks what it drew, on a frame outside the timing: the game's frames stay in their scene
// and state, make more than a few draw calls and fill pixels; the peer's frame is one draw call that
// fills exactly one screen and reads back as its texture. Never a timed test: CI runs it briefly.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/start/scenes.h"
#include "app/start/user_entry.h"
#include "app/title/title.h"
#include "bench_spread.h"
#include "data/loader/loader_system.h"
#include "framework/core/scene_manager.h"
#include "framework/core/sys.h"
#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"
#include "home/gacha/gacha.h"
#include "home/scene/home.h"
#include "net/user/stage_data.h"
#include "net/wire/serializer.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/texture.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "platform/input/input.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "run/scene/main_game.h"
#include "run/status/player_status.h"
#include "tests/run/run_busy.h"
#include "tools/content/app_title_content.h"
#include "tools/content/run_content.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr double kFrame = 0.016666668;
constexpr int kFramesPerIteration = 10;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Frame(double dt = kFrame) {
  Platform::GetClock().Step(dt);
  Platform::Host::RunFrame();
  glFinish();
}

// Frames until `done` holds, bounded in wall time (the server's replies and the pool's reads are real).
bool FramesUntil(const std::function<bool()>& done, int seconds = 120) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

template <class T>
T* SceneRoot(const char* scene) {
  if (Qv::SceneManager::ActiveSceneName() != scene) return nullptr;
  auto* root = Platform::ObjectWorld::FindByPath(scene);
  return root ? root->Attached<T>() : nullptr;
}

void TapVirtual(float vx, float vy) {
  const float x = (vx + 960.0f) * kW / 1920.0f, y = (vy + 540.0f) * kH / 1080.0f;
  Platform::Input::InjectDown(1, x, y);
  Frame();
  Platform::Input::InjectUp(1, x, y);
  Frame();
}

bool Fail(const std::string& what) {
  std::fprintf(stderr, "bench_frames: %s\n", what.c_str());
  return false;
}

// The game at its home, with the development server it talks to.
class World {
 public:
  bool Start() {
    if (!started_) {
      started_ = true;
      ok_ = Bring();
    }
    return ok_;
  }
  void Stop() {
    if (!started_) return;
    Platform::ObjectWorld::DestroyAll();
    if (server_) server_->Stop();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static Home::Home* HomeRoot() { return SceneRoot<Home::Home>(Home::Home::SCENE_NAME); }
  static Home::Gacha* GachaRoot() { return SceneRoot<Home::Gacha>(Home::Gacha::SCENE_NAME); }
  static MainGame* Run() { return SceneRoot<MainGame>(MainGame::SCENE_NAME); }

  static bool AtHome() { return HomeRoot() != nullptr && HomeRoot()->GetState() == Home::Home::State::MAIN; }
  static bool AtGacha() {
    return GachaRoot() != nullptr && GachaRoot()->GetState() == Home::Gacha::State::MAIN &&
           !Loader::System::Loading();
  }
  static bool InRun() { return Run() != nullptr && Run()->Step() == MainGame::STEP::GAME; }

  bool ToHome() {
    if (AtHome()) return true;
    Qv::SceneManager::LoadScene(Home::Home::SCENE_NAME);
    return FramesUntil(AtHome) && Settle();
  }
  bool ToGacha() {
    if (AtGacha()) return true;
    Qv::SceneManager::LoadScene(Home::Gacha::SCENE_NAME);
    return FramesUntil(AtGacha) && Settle();
  }
  // The busy four-lane stage with the first character, up to its running frames.
  bool ToRun() {
    if (InRun()) return true;
    StageData::StageId = RunContent::kStageBusy;
    PlayerStatus::CharaId = RunContent::kCharaFirst;
    PlayerStatus::ShadowLevel = 32;
    Qv::SceneManager::LoadScene(MainGame::SCENE_NAME);
    if (!FramesUntil(InRun)) return false;
    for (int i = 0; i < 120; ++i) {  // every pool and text buffer at its working size
      RunTest::Busy(*Run());
      Frame();
    }
    return InRun();
  }

 private:
  // Frames until nothing is loading and the fades are over.
  static bool Settle() {
    if (!FramesUntil([] { return !Loader::System::Loading(); })) return false;
    for (int i = 0; i < 90; ++i) Frame();
    return true;
  }

  bool Bring() {
    namespace fs = std::filesystem;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    char tmpl[] = "/tmp/bench_frames_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return Fail("no temporary folder");
    root_ = tmpl;
    ::setenv("QV_DATA_DIR", root_.c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Network::Wire::RegisterDefaultResolver();
    Platform::HostConfig c;
    c.width = kW;
    c.height = kH;
    c.hidden = true;
    c.vsync = false;
    if (!Platform::Host::Init(c)) return Fail("no window: " + Platform::Host::Error());
    Platform::Host::SetScreenSize(kW, kH);
    Platform::Host::SetPacing(false);
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);

    DevServer::Options o;
    o.port = 0;
    o.content_root = QV_DEVCONTENT_DIR;
    o.db_path = root_ + "/server.sqlite";
    server_ = std::make_unique<DevServer::Server>(o);
    DevServer::RegisterAll(*server_);
    if (!server_->Start()) return Fail("development server: " + server_->Error());
    const std::string base = server_->BaseUrl();
    ::setenv("UNKAI_DEV_SERVER_PORT", std::to_string(server_->Port()).c_str(), 1);
    ::setenv("UNKAI_PROJECT_MANAGER_URL", base.c_str(), 1);
    ::setenv("UNKAI_RESOURCE_URL", (base + "resource/").c_str(), 1);
    ::setenv("UNKAI_MASTERDATA_URL", (base + "master/").c_str(), 1);
    ::setenv("UNKAI_BANNER_URL", (base + "banner/").c_str(), 1);
    ::setenv("QV_ASSETS_DIR", QV_BUILD_ASSETS_DIR, 1);
    Platform::Files::ResetPathsForTest();
    Platform::Preferences::SetPathForTest(root_ + "/prefs.json");
    Platform::Preferences::DeleteAll();

    // An account past its tutorial with three characters, the first selected, known to this phone.
    const std::string hash = "0123456789abcdef0123456789abcdef";
    nlohmann::json flags = nlohmann::json::array();
    for (int f : {101, 102, 103, 201, 202, 203, 301, 302, 401, 402, 403, 404,
                  405, 501, 502, 601, 602, 701, 702, 703, 704, 801, 802, 803})
      flags.push_back(f);
    nlohmann::json charas = nlohmann::json::array();
    for (int uid = 1; uid <= 3; ++uid)
      charas.push_back({{"uid", uid},
                        {"cid", uid},
                        {"sid", 1},
                        {"slv", 1},
                        {"kp", 0},
                        {"tkp", 0},
                        {"sdw", 1},
                        {"spd", 1},
                        {"jmp", 1},
                        {"fly", 1},
                        {"lck", false},
                        {"isnew", false}});
    const nlohmann::json player = {
        {"name", "ベンチ"},       {"money", 50000},
        {"total_money", 50000},   {"high_score", 0},
        {"total_play_time", 0},   {"qv_coin", {{"pay", 0}, {"ads", 0}, {"free", 300}}},
        {"push_enabled", false},  {"chara_max", 50},
        {"select_chara_uid", 1},  {"title_id", 0},
        {"qv_id", "BENCH0001"},   {"charas", charas},
        {"tutorial_flags", flags}};
    if (!server_->Db().SaveUser(hash, player)) return Fail("cannot seed the account");
    Platform::Preferences::SetString("UserId", hash);
    Platform::Preferences::Save();

    App::RegisterScenes();
    Platform::Scenes::LoadNow(App::START_SCENE);
    UserEntry::Install();
    Qv::Sys::Create();
    if (!FramesUntil([] {
          auto* t = SceneRoot<Title>(Title::SCENE_NAME);
          return t != nullptr && t->Step() == Title::STEP::MAIN;
        }))
      return Fail("the title never took taps (scene " + Qv::SceneManager::ActiveSceneName() + ")");
    TapVirtual(AppTitleContent::kTitleTap.CenterX(), AppTitleContent::kTitleTap.CenterY());
    if (!FramesUntil(AtHome) || !Settle())
      return Fail("the home never came (scene " + Qv::SceneManager::ActiveSceneName() + ")");
    return true;
  }

  bool started_ = false, ok_ = false;
  std::string root_;
  std::unique_ptr<DevServer::Server> server_;
};

World g_world;

// One frame drawn outside the timing, with the fill counted and the picture read back: whether it drew
// a screen's worth (a game's frame: many draw calls, more than half a screen filled, a picture of many
// colours, not a cleared or single-coloured target).
struct Drawn {
  int draw_calls = 0;
  double screens = 0;
  int colours = 0;  // distinct colours on a 64 x 36 grid of the picture
  std::vector<uint8_t> rgba;
  bool Enough() const { return draw_calls >= 10 && screens > 0.5 && colours >= 16; }
};
Drawn CheckFrame(const std::function<void()>& frame) {
  Platform::Gfx::SetFillCounting(true);
  frame();
  Drawn d;
  d.draw_calls = Platform::Gfx::DrawCallCount();
  d.screens = static_cast<double>(Platform::Gfx::FilledPixels()) / (static_cast<double>(kW) * kH);
  Platform::Gfx::SetFillCounting(false);
  int w = 0, h = 0;
  if (Platform::Gfx::ReadPixels(d.rgba, w, h) && w == kW && h == kH) {
    std::set<uint32_t> seen;
    for (int gy = 0; gy < 36; ++gy)
      for (int gx = 0; gx < 64; ++gx) {
        const size_t at = (static_cast<size_t>(gy * kH / 36) * kW + static_cast<size_t>(gx * kW / 64)) * 4;
        seen.insert(static_cast<uint32_t>(d.rgba[at]) << 16 | static_cast<uint32_t>(d.rgba[at + 1]) << 8 |
                    d.rgba[at + 2]);
      }
    d.colours = static_cast<int>(seen.size());
  } else {
    d.rgba.clear();
  }
  return d;
}

void Report(benchmark::State& state, const Drawn& d, double thread_ms, int64_t frames) {
  state.counters["draw calls"] = d.draw_calls;
  state.counters["screens filled"] = d.screens;
  state.counters["game thread ms"] = frames > 0 ? thread_ms / static_cast<double>(frames) : 0;
}

// Arg: 0 the home's main page, 1 the gacha, 2 a busy run.
void BM_GameFrame(benchmark::State& state) {
  const int screen = static_cast<int>(state.range(0));
  if (!g_world.Start()) return state.SkipWithError("no game (window, server, title or home)");
  const bool there = screen == 0 ? g_world.ToHome() : screen == 1 ? g_world.ToGacha() : g_world.ToRun();
  if (!there) return state.SkipWithError("the screen was not reached");
  const auto frame = [screen] {
    if (screen == 2) RunTest::Busy(*World::Run());
    Frame();
  };
  const auto still_there = [screen] {
    if (screen == 2) return World::InRun() && StageData::StageId == RunContent::kStageBusy;
    return screen == 0 ? World::AtHome() : World::AtGacha();
  };
  const Drawn before = CheckFrame(frame);
  double thread_ms = 0;
  int64_t frames = 0, full = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerIteration; ++i) {
      if (screen == 2) {
        state.PauseTiming();
        RunTest::Busy(*World::Run());  // the pools topped up: the run's own work, not the frame's
        full += RunTest::CoinsFull(*World::Run());
        state.ResumeTiming();
      }
      const double c0 = ThreadCpuMs();
      Frame();
      thread_ms += ThreadCpuMs() - c0;
      ++frames;
    }
  }
  const Drawn after = CheckFrame(frame);
  if (!still_there()) return state.SkipWithError("the screen changed while it was timed");
  if (!before.Enough() || !after.Enough()) return state.SkipWithError("the frame drew too little");
  if (screen == 2 && full != frames) return state.SkipWithError("a pool of the run was not full");
  Report(state, after, thread_ms, frames);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_GameFrame)
    ->Name("frame")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Apply(Bench::WithSpread);

// The peer: one full-screen quad of a screen-sized texture, through the same renderer and driver.
void BM_OneQuadFrame(benchmark::State& state) {
  if (!g_world.Start()) return state.SkipWithError("no game (window, server, title or home)");
  std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
      p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 5), p[2] = 160, p[3] = 255;
    }
  const Platform::TexturePtr tex = Platform::Texture::FromRgba(kW, kH, px);
  const auto frame = [&tex] {
    Qv::Graphic::Update();
    Qv::Sprite::Disp(tex, Qv::Rect(-960, -540, 1920, 1080), Qv::Attribute::NORMAL);
    Platform::Gfx::RenderAt(kW, kH);
    glFinish();
  };
  const Drawn d = CheckFrame(frame);
  const std::vector<uint8_t>& back = d.rgba;
  double thread_ms = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerIteration; ++i) {
      const double c0 = ThreadCpuMs();
      frame();
      thread_ms += ThreadCpuMs() - c0;
      ++frames;
    }
  }
  if (d.draw_calls != 1) return state.SkipWithError("the peer's frame is not one draw call");
  if (d.screens < 0.999 || d.screens > 1.001)
    return state.SkipWithError("the peer's quad does not fill one screen");
  // The picture is the texture, texel for texel (the read-back's rows may run either way up).
  const auto differing = [&](bool flipped) {
    int64_t n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t a = (static_cast<size_t>(y) * kW + x) * 4;
        const size_t b = (static_cast<size_t>(flipped ? kH - 1 - y : y) * kW + x) * 4;
        for (int c = 0; c < 3; ++c) n += std::abs(back[a + c] - px[b + c]) > 2 ? 1 : 0;
      }
    return n;
  };
  if (back.empty() || std::min(differing(false), differing(true)) > static_cast<int64_t>(kW) * kH * 3 / 1000)
    return state.SkipWithError("the peer's frame does not show its texture");
  Report(state, d, thread_ms, frames);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_OneQuadFrame)
    ->Name("frame/one quad")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  // The driver's own thread count is what is measured: a count from the environment (the test command
  // sets one for its tests) is dropped before the GL context is made.
  if (const char* n = std::getenv("LP_NUM_THREADS")) {
    std::printf("LP_NUM_THREADS=%s dropped: the software driver runs its default threads\n", n);
    ::unsetenv("LP_NUM_THREADS");
  }
  Bench::Initialize(&argc, argv);
  const Bench::Figures r = Bench::RunFigures();
  const auto per_frame = [&](const std::string& name) {
    return r.Get(name, "cpu_time").Scaled(1.0 / kFramesPerIteration);
  };
  const Bench::Figure peer = per_frame("frame/one quad");
  std::printf("\nmedians of %d repetitions, %dx%d, software GL with its default threads, %s\n",
              r.Repetitions(), kW, kH, Bench::Load().c_str());
  std::printf("one full-screen textured quad (peer): CPU %s ms per frame (median, lowest-highest)\n",
              peer.Show("%.2f").c_str());
  const char* const names[] = {"home", "gacha", "busy run"};
  for (int s = 0; s < 3; ++s) {
    const std::string name = "frame/" + std::to_string(s);
    const Bench::Figure f = per_frame(name);
    std::printf("%-8s: CPU %s ms per frame, game thread %s ms, %.2f screens filled; against the peer %s\n",
                names[s], f.Show("%.2f").c_str(), r.Get(name, "game thread ms").Show("%.2f").c_str(),
                r.Get(name, "screens filled").median, Bench::RatioOf(f, peer).c_str());
  }
  g_world.Stop();
  // A side that was skipped (its check failed, or its screen was never reached) has no figure.
  bool all = peer.Valid();
  for (int s = 0; s < 3; ++s) all = all && per_frame("frame/" + std::to_string(s)).Valid();
  if (!all) std::fprintf(stderr, "bench_frames: a side has no figure (see its error above)\n");
  return all ? 0 : 1;
}
