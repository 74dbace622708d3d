#pragma once

#include "support/wait.h"
// Test support for the run: the loader fixture with the run's development content, master data from
// the development rows, and the scene "MainGame" entered with the static hand-over. A golden-run
// harness steps whole frames with a fixed frame time (and optional touches), writes a text trace (one
// line per frame and per event), checks the per-frame invariants and compares with a stored golden,
// reporting the first divergence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/loader_test_fixture.h"
#include "framework/core/scene_manager.h"
#include "framework/util/rand.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "net/user/player_data.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/random.h"
#include "platform/input/input.h"
#include "run/camera/g_camera.h"
#include "run/course/box.h"
#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/scene/main_game_scene.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_trace.h"
#include "run/shadow/shadow.h"
#include "run/status/player_status.h"
#include "tools/content/home_content.h"
#include "tools/content/master_content.h"
#include "tools/content/run2_content.h"
#include "tools/content/run_content.h"

namespace RunTest {

constexpr float kFrame60 = 0.016666668f;

class Fixture : public LoaderTest::Fixture {
 protected:
  void SetUp() override {
    LoaderTest::Fixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MasterData::InitForTest(MasterContent::BuildJson({.scale = 1, .run_rows = true}),
                                        Platform::SystemLanguage::JAPANESE))
        << MasterData::LastError();
    UserData::Init();
    LoaderScreen::Init();
    RegisterMainGameScene();
    PlayerStatus::CharaId = RunContent::kCharaFirst;
    PlayerStatus::ShadowLevel = 5;
    PlayerStatus::SpeedLevel = 1;
    PlayerStatus::JumpLevel = 1;
    PlayerStatus::FlightLevel = 1;
    ASSERT_TRUE(Settle());
  }

  void TearDown() override {
    RunTrace::Detach();
    RunDraw::SetNullSink(false);
    Platform::Host::SetRenderHook(&Platform::Gfx::Render);
    Platform::Scenes::LoadNow("A");
    Step();
    UserData::OnDestroy();
    MasterData::OnDestroy();
    LoaderTest::Fixture::TearDown();
  }

  AssetPackContent::Pack MakePack() override {
    AssetPackContent::Pack pack = LoaderTest::Fixture::MakePack();
    // The home's files too: the development master rows give every character the home's atlas.
    for (const auto& files : {RunContent::AssetFiles(), Run2Content::AssetFiles(), HomeContent::AssetFiles()})
      for (const auto& f : files)
        pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
    return pack;
  }

  MainGame* Game() const { return dynamic_cast<MainGame*>(Qv::SceneManager::GetBaseScene()); }

  // Enters the run and steps until its countdown has started (the loads take wall time, so the frames
  // before are not part of any trace).
  bool Enter(int stage, uint64_t seed, bool null_sink = true) {
    StageData::StageId = stage;
    Platform::Random::Seed(seed);
    Qv::Rand::SetStateForTest(static_cast<int32_t>(seed % 2147483646u) + 1);
    RunDraw::SetNullSink(null_sink);
    if (null_sink) Platform::Host::SetRenderHook([] {});
    Qv::SceneManager::LoadScene(MainGame::SCENE_NAME);
    return Until([this] { return Game() != nullptr && Game()->Step() == MainGame::STEP::READY; });
  }

  friend class Driver;

 public:
  // One counted frame of `dt` seconds. A load the run asks for on the way (the next background set)
  // holds the game frame until it ends, and how many frames that takes depends on the machine: those
  // frames are run with no time passing and are not counted, so the trace is the same everywhere.
  static void Advance(double dt) {
    WaitForLoads();
    QvTest::RunFrames(1, dt);
  }
  static void WaitForLoads() {
    // A load that did not end fails the test once; the test's later frames then step without waiting
    // (each would otherwise wait the whole bound again).
    static const ::testing::TestInfo* failed_in = nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (failed_in != nullptr && failed_in == test) return;
    RunTrace::SetMuted(true);
    // Loads run on worker threads in real time: the shared bound (steps and a scaled clock) waits them out.
    std::string why;
    const bool ended = UntilOrLatch([] { return !Loader::System::Loading(); },
                                    [] { QvTest::RunFrames(1, 0.0); }, std::chrono::microseconds(200), &why);
    RunTrace::SetMuted(false);
    if (!ended) {
      failed_in = test;
      ADD_FAILURE() << "a load the run asked for did not end: " << why;
    }
  }

  // Finger 0 at the screen centre.
  static void Down() { Platform::Input::InjectDown(1, 960, 540); }
  static void Up() { Platform::Input::InjectUp(1, 960, 540); }
};

// One trace: frame lines and event lines, with the invariants checked on every frame.
class Trace {
 public:
  explicit Trace(MainGame& g) : g_(g) {
    RunTrace::Attach([this](std::string_view line) {
      lines_.push_back("  " + std::string(line));
      if (line.rfind("box ", 0) == 0) CheckBox(std::string(line));
    });
  }
  ~Trace() { RunTrace::Detach(); }

  void Frame(int n) {
    const ObjPlayer& p = g_.Player();
    const auto& cam = g_.Camera()._camera_pos;
    int kui = 0, coin = 0, fall = 0, power = 0, box = 0;
    for (const auto& k : g_.Kuis().kuibuf_) kui += k.isActive;
    for (const auto& c : g_.Coins().coinbuf_) coin += c.isActive;
    for (const auto& c : g_.CoinFalls().coinbuf_) fall += c.isActive;
    for (const auto& c : g_.Powers().powerbuf_) power += c.isActive;
    for (const auto& b : g_.Boxes().boxbuf_) box += b.isActive;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%d step=%d x=%.9g y=%.9g rot=%.9g vup=%.9g hp=%d ground=%d dist=%llu coin=%d shadows=%d "
                  "cam=%.9g,%.9g z=%.9g pools=%d/%d/%d/%d/%d/%d",
                  n, static_cast<int>(g_.Step()), p.x, p.y, p._rot, p._vup, p._hp, p.is_ground ? 1 : 0,
                  static_cast<unsigned long long>(g_.GetDist()), Coin::GetScore(), g_.Shadows().countShadow(),
                  cam.x, cam.y, g_.CameraNowZ(), kui, g_.Slimes().CountActive(), coin, fall, power, box);
    lines_.emplace_back(buf);
    CheckInvariants(n);
  }

  // A retry starts the distance again from 0.
  void Restart() {
    have_dist_ = false;
    seen_game_ = false;
    lines_.emplace_back("retry");
  }

  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Text() const {
    std::string s;
    for (const auto& l : lines_) s += l + "\n";
    return s;
  }

 private:
  static bool Finite(float v) { return std::isfinite(v); }

  void CheckInvariants(int n) {
    const ObjPlayer& p = g_.Player();
    const auto& cam = g_.Camera()._camera_pos;
    for (float v : {p.x, p.y, p._rot, p._vup, p.rotation, cam.x, cam.y, g_.CameraNowZ()})
      ASSERT_TRUE(Finite(v)) << "frame " << n;
    for (const auto& s : p.shadow_pos_) ASSERT_TRUE(Finite(s.x) && Finite(s.y)) << "trail, frame " << n;
    for (const auto& b : g_.Boxes().boxbuf_) {
      if (b.isActive) {
        ASSERT_GE(b.y, -810.0f) << "frame " << n;
      }
    }
    ASSERT_LE(g_.Slimes().CountActive(), g_.Slimes().Rows() * Slime::SLIME_MAX);
    // The camera's bounds hold from its first step in the game on (the countdown shows it as placed,
    // and the frame that ends the countdown enters GAME before the camera has moved).
    if (seen_game_) {
      ASSERT_GE(cam.y, -1080.0f) << "frame " << n;
      ASSERT_LE(cam.y, g_.LastBlockY() - 256.0f + 1080.0f) << "frame " << n;
    }
    seen_game_ = seen_game_ || g_.Step() == MainGame::STEP::GAME;
    const uint64_t d = g_.GetDist();
    // The distance never falls, except by the one unit a push back off a box's left side can cost.
    if (have_dist_) {
      ASSERT_GE(d + 1, last_dist_) << "frame " << n;
    }
    last_dist_ = d;
    have_dist_ = true;
  }

  void CheckBox(const std::string& line) {
    int slot = 0, w = 0, gap = 0;
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "box slot=%d x=%f y=%f w=%d gap=%d", &slot, &x, &y, &w, &gap), 5)
        << line;
    const StageData& s = g_.Stage();
    ASSERT_GE(gap, s.NarakuMin) << line;
    ASSERT_LT(gap, s.NarakuMax) << line;
    ASSERT_GE(w, s.YukaWMin) << line;
    ASSERT_LT(w, s.YukaWMax) << line;
    ASSERT_GE(y, -810.0f) << line;
  }

  MainGame& g_;
  std::vector<std::string> lines_;
  uint64_t last_dist_ = 0;
  bool have_dist_ = false;
  bool seen_game_ = false;
};

// Compares with tests/data/run/<name>.trace; QV_UPDATE_GOLDENS=1 writes it instead. The message names
// the first line that differs. With QV_TRACE_OUT set to a folder, the trace run is also written there
// as <name>.trace, for a byte-for-byte comparison of builds (the arm64 stage compares the emulated
// build's traces with the stored ones).
inline void ExpectGolden(const std::string& name, const Trace& trace) {
  const std::string path = std::string(QV_TEST_DATA_DIR) + "/run/" + name + ".trace";
  if (const char* out = std::getenv("QV_TRACE_OUT"); out != nullptr && out[0] != '\0') {
    std::ofstream copy(std::string(out) + "/" + name + ".trace", std::ios::binary);
    copy << trace.Text();
    EXPECT_TRUE(copy.good()) << "cannot write the trace into " << out;
  }
  if (const char* u = std::getenv("QV_UPDATE_GOLDENS"); u != nullptr && std::string(u) == "1") {
    std::ofstream(path, std::ios::binary) << trace.Text();
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden " << path << " (run with QV_UPDATE_GOLDENS=1 to write it)";
  std::vector<std::string> want;
  for (std::string l; std::getline(in, l);) want.push_back(l);
  const auto& got = trace.Lines();
  for (size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
    ASSERT_EQ(got[i], want[i]) << name << ": first divergence at line " << i + 1;
  }
  ASSERT_EQ(got.size(), want.size()) << name << ": same up to line " << std::min(want.size(), got.size())
                                     << ", then one trace ends";
}

}  // namespace RunTest
