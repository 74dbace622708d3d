// Building a popup list of 100 presents (the list view's rows and entries, each entry's texts and
// icons written and its animation started) beside making the same number of bare Ae players of the same
// file: what the list adds over the players it needs anyway.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_host.h"
#include "data/ids/ae_id.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_player.h"
#include "framework/core/sys.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "home/gacha/scene_ui.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/object.h"
#include "tools/content/home2_content.h"

namespace {

constexpr int kEntries = 100;
std::map<std::string, double> g_ns;

void Record(const std::string& name, benchmark::State& state, std::chrono::steady_clock::time_point t0) {
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  if (state.iterations() > 0) g_ns[name] = ns / static_cast<double>(state.iterations());
}

bool Host() {
  static const bool ok = Bench::StartGraphics();
  return ok;
}

std::vector<uint8_t> File(Asset::Group g, Id::Ae id) {
  for (auto& f : Home2Content::AssetFiles()) {
    if (f.group == g && f.id == static_cast<int32_t>(id)) return std::move(f.bytes);
  }
  return {};
}

struct Files {
  std::shared_ptr<Qv::Atlas> atlas;
  Qv::AeModelPtr mail;
  std::shared_ptr<Qv::AePlayer> box;
};

const Files& Load() {
  static const Files files = [] {
    Files f;
    for (auto& a : Home2Content::AssetFiles()) {
      if (a.group == Asset::Group::Atlas && a.id == static_cast<int32_t>(Id::Atlas::MailBox))
        f.atlas = Qv::Atlas::Create(std::move(a.bytes));
    }
    const auto mail = File(Asset::Group::Ae, Id::Ae::Mail);
    f.mail = Qv::AePlayer::Create(std::span<const uint8_t>(mail), f.atlas, false)->Model();
    const auto box = File(Asset::Group::Ae, Id::Ae::MailBox);
    f.box = Qv::AePlayer::Create(std::span<const uint8_t>(box), f.atlas, false);
    f.box->UpdatePos();
    return f;
  }();
  return files;
}

// An entry whose animation comes from the already read file (the loader's cache does this in the game).
class ModelEntry : public AeScrollElement {
 public:
  void Init(Id::Ae, std::shared_ptr<Qv::Atlas>, Platform::Vector2 size, Platform::Camera* cam, int) override {
    Ae = Qv::AePlayer::Create(Load().mail, false);
    Size = size;
    Cam = cam;
  }
};

void Fill(const std::shared_ptr<Qv::AePlayer>& ae, int i) {
  using M = AeId::Mail;
  ae->Item(M::IconCoin)->Visible = false;
  ae->Item(M::IconBox)->Visible = i % 2 == 0;
  ae->Item(M::IconOpenBox)->Visible = i % 2 != 0;
  ae->Item(M::MailIcon)->Visible = false;
  ae->Item(M::MailIcon_open)->Visible = false;
  ae->Item(M::Title)->SetString("プレゼント " + std::to_string(i));
  ae->Item(M::Date)->SetString("2049/12/31");
  ae->Loop = true;
  ae->Play();
}

void BM_PresentList(benchmark::State& state) {
  if (!Host()) {
    state.SkipWithError("no GL host");
    return;
  }
  const Files& f = Load();
  Platform::GameObject* root = Platform::GameObject::Create("BenchRoot");
  Platform::GameObject* obj = nullptr;
  AeScrollView* view = Home::SceneUi::MakeAeScrollView(root, "List", &obj);
  view->Element = [](Platform::GameObject* o) { return o->AddComponent<ModelEntry>(); };
  const Qv::AeLayer* frame = f.box->Item(AeId::MailBox::MailBoxFrame);
  const Qv::AeLayer* tmpl = f.box->Item(AeId::MailBox::Mail);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view->LineNum = kEntries;
    view->ElementSize = {tmpl->W(), tmpl->H() + 20};
    view->Init(*frame, Id::Ae::Mail, f.atlas);
    for (int i = 0; i < kEntries; ++i) view->Add(nullptr);
    view->UpdateList();
    int i = 0;
    for (AeScrollElement* e : view->ElmList()) Fill(e->Ae, i++);
    benchmark::DoNotOptimize(view->ElmList().data());
    view->Clear();
    Platform::ObjectWorld::FlushDestroyed();
  }
  Record("list", state, t0);
  Platform::GameObject::Destroy(root);
  Platform::ObjectWorld::FlushDestroyed();
}
BENCHMARK(BM_PresentList)->Unit(benchmark::kMicrosecond);

void BM_BarePlayers(benchmark::State& state) {
  if (!Host()) {
    state.SkipWithError("no GL host");
    return;
  }
  const Files& f = Load();
  std::vector<std::shared_ptr<Qv::AePlayer>> players;
  players.reserve(kEntries);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      players.push_back(Qv::AePlayer::Create(f.mail, false));
      players.back()->Loop = true;
      players.back()->Play();
    }
    benchmark::DoNotOptimize(players.data());
    players.clear();
  }
  Record("bare", state, t0);
}
BENCHMARK(BM_BarePlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_ns.count("list") && g_ns.count("bare"))
    std::printf("%d presents: list %.1f us, bare players %.1f us, ratio %.2f (one frame is 16667 us)\n", kEntries,
                g_ns["list"] / 1000, g_ns["bare"] / 1000, g_ns["list"] / g_ns["bare"]);
  benchmark::Shutdown();
  Qv::Graphic::OnDestroy();
  return 0;
}
