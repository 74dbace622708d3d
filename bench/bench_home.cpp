// Home costs:
//  - one frame of the select list with a full box (MAX_CHARA_MAX characters) scrolling fast (refill,
//    tile dressing, masked drawing). Nothing else draws such a list, so there is no peer and no ratio;
//    the same frame with an empty list is printed beside it as the rig's own cost,
//  - the sort of a full box (kana ranks collated once, then a chain of stable sorts on integers) beside
//    the most direct way to the same order: one std::sort whose comparison collates the names and
//    then compares the other keys. Both must give the same order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_spread.h"
#include "data/ids/ae_id.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_player.h"
#include "framework/core/sys.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "home/common/canvas_scaler.h"
#include "home/common/home_master.h"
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

bool Start() {
  static bool ok = [] {
    // The master rows and the user data go on only once the renderer is up.
    if (!Bench::StartGraphics()) return false;
    if (!MasterData::InitForTest(MasterContent::BuildJson(), Platform::SystemLanguage::JAPANESE))
      return false;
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
                                                *UserData::Chara()->Item(uid),
                                                AeId::CharaIcon::CharaSelectSmall, true));
  }
  return tiles;
}

struct ListRig {
  std::unique_ptr<Home::Home> home = std::make_unique<Home::Home>();
  ScrollViewVerticalListSelect* list = nullptr;
  float offset = 0, step = 150;

  explicit ListRig(const CharaIconList& tiles) {
    using Platform::SceneObject;
    using Platform::UiRect;
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->Attach<Platform::UiCanvas>();
    canvas->Attach<ScrollViewCanvas>();
    SceneObject* obj = SceneObject::Create("List", canvas);
    obj->Attach<UiRect>()->Size = {900, 700};
    auto* sv = obj->Attach<Platform::ScrollView>();
    SceneObject* content = SceneObject::Create("Content", obj);
    sv->Content = content->Attach<UiRect>();
    sv->Content->Size = {900, 700};
    list = obj->Attach<ScrollViewVerticalListSelect>();
    list->ScrollRect = sv;
    list->ElementSize = {190, 190};
    list->MaxRawNum = 4;
    std::vector<uint8_t> white(64, 0xFF);
    list->MaskTex = Platform::Texture::FromRgba(4, 4, white);
    for (int i = 0; i < 6; ++i) {
      SceneObject* line = SceneObject::Create("Line", content);
      line->Attach<UiRect>()->Size = {900, 190};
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
  for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_ListFrameFullBox)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

void BM_ListFrameEmpty(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no GL ES context");
  ListRig rig(Box(0));
  Qv::Sys::DeltaFrame = 1;
  for (int i = 0; i < 60; ++i) rig.Frame();
  for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_ListFrameEmpty)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

void BM_SortFullBox(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no master data");
  const CharaIconList tiles = Box(kFullBox);
  for (auto _ : state) benchmark::DoNotOptimize(Home::SortIcons(tiles, Home::SortType::SKILL, true));
}
BENCHMARK(BM_SortFullBox)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

// The same order as Home::SortIcons(tiles, SKILL, descending) by one comparison sort: kana (collated
// at each comparison), then character id, total KP and uid, each descending.
CharaIconList PeerSort(const CharaIconList& tiles) {
  struct Row {
    const std::string* kana;
    int32_t chara, kp, uid;
    size_t at;
  };
  static const std::string kNone;
  std::vector<Row> rows;
  rows.reserve(tiles.size());
  for (size_t i = 0; i < tiles.size(); ++i) {
    const CharaData& c = tiles[i]->CharaData();
    const MasterSkill::Items* skill = HomeMaster::Skill(c.SkillId);
    rows.push_back({skill ? &skill->kana_name : &kNone, c.CharaId, c.TotalKP, c.UID, i});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (const int k = Home::CompareKana(*a.kana, *b.kana)) return k > 0;
    if (a.chara != b.chara) return a.chara > b.chara;
    if (a.kp != b.kp) return a.kp > b.kp;
    return a.uid > b.uid;
  });
  CharaIconList sorted;
  sorted.reserve(tiles.size());
  for (const Row& r : rows) sorted.push_back(tiles[r.at]);
  return sorted;
}

void BM_PeerOneSort(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no master data");
  const CharaIconList tiles = Box(kFullBox);
  for (auto _ : state) benchmark::DoNotOptimize(PeerSort(tiles));
}
BENCHMARK(BM_PeerOneSort)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  if (!Start()) return 1;
  {
    // Both sorts must give one order, tile for tile.
    const CharaIconList tiles = Box(kFullBox);
    const CharaIconList ours = Home::SortIcons(tiles, Home::SortType::SKILL, true), peer = PeerSort(tiles);
    if (ours != peer || ours.size() != static_cast<size_t>(kFullBox)) {
      std::fprintf(stderr, "the two sorts of a full box give different orders\n");
      return 1;
    }
  }
  const Bench::Figures f = Bench::RunFigures();
  std::printf("\nCPU us, median (min-max) of %d, %s\n", f.Repetitions(), Bench::Load().c_str());
  std::printf(
      "select list frame, full box scrolling: %s (no peer draws such a list: no ratio; the rig with "
      "an empty list costs %s)\n",
      f.Get("BM_ListFrameFullBox", "cpu_time").Show().c_str(),
      f.Get("BM_ListFrameEmpty", "cpu_time").Show().c_str());
  const Bench::Figure sort = f.Get("BM_SortFullBox", "cpu_time"), one = f.Get("BM_PeerOneSort", "cpu_time");
  std::printf(
      "sort of a full box (skill order): ours %s, one std::sort collating at each comparison %s, "
      "ratio %s; orders checked equal\n",
      sort.Show().c_str(), one.Show().c_str(), Bench::RatioOf(sort, one).c_str());
  UserData::OnDestroy();
  MasterData::OnDestroy();
  Qv::Graphic::OnDestroy();
  return 0;
}
