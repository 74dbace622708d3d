// Home costs beside their nearest peers:
//  - one frame of the select list with a full box (MAX_CHARA_MAX characters) scrolling fast (refill,
//    tile dressing, masked drawing) beside the same frame with an empty list,
//  - the sort of a full box (the chain of stable sorts with the kana collation) beside one std::sort of
//    the same tiles by a single integer key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_host.h"
#include "data/ids/ae_id.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_player.h"
#include "framework/core/sys.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "home/common/canvas_scaler.h"
#include "home/icon/chara_icon.h"
#include "home/lists/scroll_view_vertical_list_chara.h"
#include "home/pages/chara_sort.h"
#include "home/scene/home.h"
#include "net/user/user_data.h"
#include "platform/device/scroll_view.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/texture.h"
#include "platform/host/host.h"
#include "platform/host/object.h"
#include "tools/content/home_content.h"
#include "tools/content/master_content.h"

namespace {

constexpr int kFullBox = 200;  // MAX_CHARA_MAX of the development master data

std::map<std::string, double> g_ns;

void Record(const std::string& name, benchmark::State& state, std::chrono::steady_clock::time_point t0) {
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  if (state.iterations() > 0) g_ns[name] = ns / static_cast<double>(state.iterations());
}

bool Start() {
  static bool ok = [] {
    // The master rows and the user data go on only once the renderer is up.
    if (!Bench::StartGraphics()) return false;
    if (!MasterData::InitForTest(MasterContent::BuildJson(), Platform::SystemLanguage::JAPANESE)) return false;
    UserData::Init();
    return true;
  }();
  return ok;
}

std::shared_ptr<Qv::Atlas> TileAtlas() {
  static auto atlas = Qv::Atlas::Create(HomeContent::CharaIconAtlas());
  return atlas;
}

std::shared_ptr<Qv::AePlayer> TileAe() {
  static const std::vector<uint8_t> bytes = HomeContent::CharaIconAe();
  return Qv::AePlayer::Create(std::span<const uint8_t>(bytes), TileAtlas(), false);
}

// `n` owned characters and their small tiles.
CharaIconList Box(int n) {
  UserData::OnDestroy();
  UserData::Init();
  CharaIconList tiles;
  for (int uid = 1; uid <= n; ++uid) {
    Network::Api::CommonCharaResultData r;
    r.uid = uid;
    r.cid = 1 + uid % 8;
    r.sid = 1 + uid % 5;
    r.slv = 1;
    r.tkp = (uid * 37) % 500;
    UserData::Chara()->SetDataOw(r);
    tiles.push_back(std::make_shared<CharaIcon>(TileAtlas(), nullptr, nullptr, CharaIcon::Mark::NEW_LOCK,
                                                *UserData::Chara()->Item(uid), AeId::CharaIcon::CharaSelectSmall,
                                                true));
  }
  return tiles;
}

struct ListRig {
  std::unique_ptr<Home::Home> home = std::make_unique<Home::Home>();
  ScrollViewVerticalListSelect* list = nullptr;
  float offset = 0, step = 150;

  explicit ListRig(const CharaIconList& tiles) {
    using Platform::GameObject;
    using Platform::UiRect;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Platform::UiCanvas>();
    canvas->AddComponent<ScrollViewCanvas>();
    GameObject* obj = GameObject::Create("List", canvas);
    obj->AddComponent<UiRect>()->Size = {900, 700};
    auto* sv = obj->AddComponent<Platform::ScrollView>();
    GameObject* content = GameObject::Create("Content", obj);
    sv->Content = content->AddComponent<UiRect>();
    sv->Content->Size = {900, 700};
    list = obj->AddComponent<ScrollViewVerticalListSelect>();
    list->ScrollRect = sv;
    list->ElementSize = {190, 190};
    list->MaxRawNum = 4;
    std::vector<uint8_t> white(64, 0xFF);
    list->MaskTex = Platform::Texture::FromRgba(4, 4, white);
    for (int i = 0; i < 6; ++i) {
      GameObject* line = GameObject::Create("Line", content);
      line->AddComponent<UiRect>()->Size = {900, 190};
      list->LineObject.push_back(line);
    }
    list->Initialize(Id::Ae::CharaIcon, TileAtlas(), AeId::CharaIcon::CharaSelectSmall, home.get());
    for (auto& l : list->ColumnList)
      for (auto& item : l.ObjectList) item.AeElement->Ae = TileAe();
    list->SetData(tiles);
  }
  ~ListRig() { Platform::ObjectWorld::DestroyAll(); }

  void Frame() {
    Qv::Graphic::Update();  // the frame's draw lists start empty
    offset += step;
    if (offset > list->ScrollRange() || offset < 0) {
      step = -step;
      offset += 2 * step;
    }
    auto* content = list->ScrollRect->Content;
    content->Position.y = (350 - content->Size.y * 0.5f) + std::max(0.0f, offset);
    list->Update();
    benchmark::DoNotOptimize(list->Tap());
    list->Disp();
  }
};

void BM_ListFrameFullBox(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no GL ES context");
  ListRig rig(Box(kFullBox));
  Qv::Sys::DeltaFrame = 1;
  for (int i = 0; i < 60; ++i) rig.Frame();  // warm
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) rig.Frame();
  Record("full", state, t0);
}
BENCHMARK(BM_ListFrameFullBox)->Unit(benchmark::kMicrosecond);

void BM_PeerListFrameEmpty(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no GL ES context");
  ListRig rig(Box(0));
  Qv::Sys::DeltaFrame = 1;
  for (int i = 0; i < 60; ++i) rig.Frame();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) rig.Frame();
  Record("empty", state, t0);
}
BENCHMARK(BM_PeerListFrameEmpty)->Unit(benchmark::kMicrosecond);

void BM_SortFullBox(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no master data");
  const CharaIconList tiles = Box(kFullBox);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(Home::SortIcons(tiles, Home::SortType::SKILL, true));
  Record("sort", state, t0);
}
BENCHMARK(BM_SortFullBox)->Unit(benchmark::kMicrosecond);

void BM_PeerStdSortOneKey(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no master data");
  const CharaIconList tiles = Box(kFullBox);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    CharaIconList copy = tiles;
    std::sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a->Uid() > b->Uid(); });
    benchmark::DoNotOptimize(copy);
  }
  Record("stdsort", state, t0);
}
BENCHMARK(BM_PeerStdSortOneKey)->Unit(benchmark::kMicrosecond);

void Ratio(const char* what, const char* ours, const char* peer) {
  if (!g_ns.count(ours) || !g_ns.count(peer)) return;
  std::printf("%-52s ours %9.1f us  peer %9.1f us  ratio %.2f\n", what, g_ns[ours] / 1000, g_ns[peer] / 1000,
              g_ns[ours] / g_ns[peer]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Ratio("select list frame, full box scrolling vs empty list", "full", "empty");
  Ratio("sort of a full box (skill chain) vs one std::sort", "sort", "stdsort");
  benchmark::Shutdown();
  UserData::OnDestroy();
  MasterData::OnDestroy();
  Qv::Graphic::OnDestroy();
  return 0;
}
