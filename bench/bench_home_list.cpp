// Building a popup list of 100 presents (the list view's rows and entries, each entry's texts and
// icons written and its animation started) beside making the same number of bare Ae players of the same
// file: what the list adds over the players it needs anyway.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_spread.h"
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

// Times building a full present list against creating the same number of bare players from one
// shared model. Host and Load do their work once, on first use and outside the timed loops, so
// file reading and graphics start-up stay out of the figures. Each benchmark counts the players
// still active after every build and leaves the last count in the "playing" counter. The main
// function compares both counters with this constant before it prints a ratio.
constexpr int kEntries = 100;
// The static keeps the first answer, so a failed start is not tried again and both benchmarks
// skip.
bool Host() {
  static const bool ok = Bench::StartGraphics();
  return ok;
}

// Returns the first file matching both group and id, or an empty vector when none does.
std::vector<uint8_t> File(Asset::Group g, Id::Ae id) {
  for (auto& f : Home2Content::AssetFiles()) {
    if (f.group == g && f.id == static_cast<int32_t>(id)) return std::move(f.bytes);
  }
  return {};
}

// Inputs shared by both benchmarks. For the present only the model is kept, since each entry makes
// its own player from it; the box stays a whole player because its layers give the list its frame
// and entry size.
struct Files {
  std::shared_ptr<Qv::Atlas> atlas;
  Qv::AeModelPtr mail;
  std::shared_ptr<Qv::AePlayer> box;
};

const Files& Load() {
  // The atlas is made first because both players below take it.
  static const Files files = [] {
    Files f;
    for (auto& a : Home2Content::AssetFiles()) {
      if (a.group == Asset::Group::Atlas && a.id == static_cast<int32_t>(Id::Atlas::MailBox))
        f.atlas = Qv::Atlas::Create(std::move(a.bytes));
    }
    const auto mail = File(Asset::Group::Ae, Id::Ae::Mail);
    // The player made here is temporary: only its model outlives the statement.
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
  // Ignores the id, the atlas and the last argument. BM_PresentList has called Load before its
  // loop, so here it only returns the finished static.
  void Init(Id::Ae, std::shared_ptr<Qv::Atlas>, Platform::Vector2 size, Platform::Camera* cam, int) override {
    Ae = Qv::AePlayer::Create(Load().mail, false);
    Size = size;
    Cam = cam;
  }
};

// Gives each entry its own title and alternates the two box icons: entry 0 shows IconBox, entry 1
// IconOpenBox.
void Fill(const std::shared_ptr<Qv::AePlayer>& ae, int i) {
  using M = AeId::Mail;
  ae->Item(M::IconCoin)->Visible = false;
  ae->Item(M::IconBox)->Visible = i % 2 == 0;
  ae->Item(M::IconOpenBox)->Visible = i % 2 != 0;
  ae->Item(M::MailIcon)->Visible = false;
  ae->Item(M::MailIcon_open)->Visible = false;
  ae->Item(M::Title)->SetString("プレゼント " + std::to_string(i));
  ae->Item(M::Date)->SetString("2049/12/31");
  // BM_BarePlayers makes the same two calls, so starting the animation is paid on both sides.
  ae->Loop = true;
  ae->Play();
}

void BM_PresentList(benchmark::State& state) {
  if (!Host()) {
    state.SkipWithError("no GL host");
    return;
  }
  const Files& f = Load();
  Platform::SceneObject* root = Platform::SceneObject::Create("BenchRoot");
  Platform::SceneObject* obj = nullptr;
  AeScrollView* view = Home::SceneUi::MakeAeScrollView(root, "List", &obj);
  // Makes the view build ModelEntry objects, which keeps file reading out of the timed loop.
  view->Element = [](Platform::SceneObject* o) { return o->Attach<ModelEntry>(); };
  // Both layer pointers belong to the box player held by the static Files, so they stay valid
  // through the loop.
  const Qv::AeLayer* frame = f.box->Item(AeId::MailBox::MailBoxFrame);
  const Qv::AeLayer* tmpl = f.box->Item(AeId::MailBox::Mail);
  int playing = 0;
  for (auto _ : state) {
    view->LineNum = kEntries;
    view->ElementSize = {tmpl->W(), tmpl->H() + 20};
    view->Init(*frame, Id::Ae::Mail, f.atlas);
    for (int i = 0; i < kEntries; ++i) view->Add(nullptr);
    view->UpdateList();
    int i = 0;
    for (AeScrollElement* e : view->ElmList()) Fill(e->Ae, i++);
    // Reset on every pass, so the counter holds one build's players (100) and not a sum over the
    // iterations.
    playing = 0;
    for (AeScrollElement* e : view->ElmList()) playing += e->Ae && e->Ae->Active ? 1 : 0;
    benchmark::DoNotOptimize(view->ElmList().data());
    // Teardown is inside the timed loop, as it is for the bare players, and the next pass starts
    // from a cleared view.
    view->Clear();
    Platform::ObjectWorld::FlushDestroyed();
  }
  state.counters["playing"] = playing;  // players the last build left running
  Platform::SceneObject::Destroy(root);
  Platform::ObjectWorld::FlushDestroyed();
}
BENCHMARK(BM_PresentList)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

void BM_BarePlayers(benchmark::State& state) {
  if (!Host()) {
    state.SkipWithError("no GL host");
    return;
  }
  const Files& f = Load();
  std::vector<std::shared_ptr<Qv::AePlayer>> players;
  // Reserved once: clear() keeps the capacity, so growing the vector costs nothing in the timed
  // loop.
  players.reserve(kEntries);
  int playing = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      // Same model and flag as ModelEntry::Init, so the two sides differ by the list's work and
      // not by the kind of player.
      players.push_back(Qv::AePlayer::Create(f.mail, false));
      players.back()->Loop = true;
      players.back()->Play();
    }
    benchmark::DoNotOptimize(players.data());
    playing = 0;
    for (const auto& p : players) playing += p && p->Active ? 1 : 0;
    players.clear();
  }
  state.counters["playing"] = playing;
}
BENCHMARK(BM_BarePlayers)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  const Bench::Figures f = Bench::RunFigures();
  const Bench::Figure list = f.Get("BM_PresentList", "cpu_time"), bare = f.Get("BM_BarePlayers", "cpu_time");
  // When either figure is not valid, both the check and the report are left out and the program
  // still returns 0.
  if (list.Valid() && bare.Valid()) {
    // Both sides must end with one running player per present, or the list did not do its work.
    const double a = f.Get("BM_PresentList", "playing").median, b = f.Get("BM_BarePlayers", "playing").median;
    if (a != kEntries || b != kEntries) {
      std::fprintf(stderr, "players left running: list %.0f, bare %.0f, want %d each\n", a, b, kEntries);
      return 1;
    }
    std::printf(
        "\n%d presents, CPU us, median (min-max) of %d, %s:\n  list %s, bare players %s, ratio %s "
        "(one frame is 16667 us)\n",
        kEntries, f.Repetitions(), Bench::Load().c_str(), list.Show().c_str(), bare.Show().c_str(),
        Bench::RatioOf(list, bare).c_str());
  }
  Qv::Graphic::OnDestroy();
  return 0;
}
