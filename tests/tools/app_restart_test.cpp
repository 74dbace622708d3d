// The restart and full-download scenes through the game's own entry against the development server:
// a fatal server answer restarts and keeps the packs, the cache clear restarts and downloads them
// again, the full download fetches every missing item and returns to the title, and many restarts in
// one process leave nothing behind.

#include <gtest/gtest.h>

#include "support/screen_check.h"
#include "support/wait.h"

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' count of the bytes their allocator has handed out (g++ ships no header
// declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define QV_SANITIZER_ALLOCATOR 1
#endif

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "app/restart/full_install.h"
#include "app/services/event_tracker.h"
#include "app/restart/restart.h"
#include "app/start/game_start.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "app/startup_fixture.h"
#include "app/start/user_entry.h"
#include "app/title/login_panels.h"
#include "app/title/title.h"
#include "data/asset/asset_all_download.h"
#include "data/asset/asset_installer.h"
#include "data/asset/asset_reader.h"
#include "data/asset/asset_system.h"
#include "data/master/master_data.h"
#include "data/settings/config.h"
#include "data/ids/ae_id.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_layer_gauge.h"
#include "framework/ae/ae_player.h"
#include "framework/core/define.h"
#include "framework/core/scene_manager.h"
#include "framework/core/task.h"
#include "net/client/web_utility.h"
#include "platform/device/attribution.h"
#include "platform/device/push.h"
#include "platform/gfx/texture.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "platform/io/http.h"
#include "tools/content/app_title_content.h"
#include "tools/content/asset_pack_content.h"
#include "tools/content/master_content.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"
#include "boot_server.h"

namespace {

using BootServer::kResourceVersion;
constexpr const char* kVersion = "sys/check_version";

std::string ContentRoot() {
  return StartupTest::Root() + "/restart_server";
}

// Items of the active list that hold bytes, and how many of them the store has.
struct Items {
  int listed = 0;
  int installed = 0;
  int64_t missing_bytes = 0;
};
Items CountItems() {
  Items n;
  for (int g = 0; g < Asset::GROUP_SIZE; ++g) {
    for (const Asset::Item& item : Asset::System::GetItemGroup(static_cast<Asset::Group>(g))) {
      if (item.Size <= 0) continue;
      ++n.listed;
      if (Asset::Installer::Check(item.Index))
        ++n.installed;
      else
        n.missing_bytes += item.Size;
    }
  }
  return n;
}

// Resident memory of this process in KiB.
long ResidentKiB() {
  long pages_total = 0, pages_resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  const int read = std::fscanf(f, "%ld %ld", &pages_total, &pages_resident);
  std::fclose(f);
  return read == 2 ? pages_resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Bytes the allocator has handed out and not had back, in KiB: what a restart leaving things behind
// grows. Resident memory also moves with fragmentation and the GL driver's threads, by several MiB
// under load, so it only gets a coarse bound. The sanitizers replace malloc, so there their own
// allocator says what is in use.
// Outside the sanitizers the figure also holds what glibc's per-thread caches keep: up to seven freed
// blocks of each small size for every thread, counted as in use. They fill slowly as the pool's and the
// server's threads free blocks of sizes they have not held before (most of the 2-3 KiB a restart the
// figure grew by over the first hundred restarts; with GLIBC_TUNABLES=glibc.malloc.tcache_count=0 it
// grew by some 0.6 KiB a restart, most of it the server's store below). That share is bounded but
// follows the number of threads and how the jobs fall on them, so the bound below stays coarse.
long HeapInUseKiB() {
#ifdef QV_SANITIZER_ALLOCATOR
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<long>((mi.uordblks + mi.hblkhd) / 1024);
#endif
}

// The development server answers from this process, and its store keeps every request's reply for the
// resend check by design, SQLite's page cache growing with it: those bytes are the server's, not the
// game's, and are left out of the heap figure.
long ServerStoreKiB() {
  return static_cast<long>(sqlite3_memory_used() / 1024);
}

class AppRestartTest : public StartupTest::Fixture {
 protected:
  void SetUp() override {
    custom_entry_ = true;
    StartupTest::Fixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(BootServer::WriteContent(ContentRoot(), true, &error)) << error;
    // Every test starts on a phone that has downloaded nothing.
    Platform::Files::RemoveTree(ServerSetting::StoragePath() + "/data");
    server_ = BootServer::Start(ContentRoot(), &error);
    ASSERT_NE(server_, nullptr) << error;
    yield_per_frame_ = true;
    // A small screen keeps the thousands of frames of these boots cheap to draw (the game's layout is
    // virtual; taps are scaled to it).
    Platform::Host::SetScreenSize(320, 180);
    Restart::DATA_CLEAR_FLG = false;
    App::RegisterScenes();
    RegisterStillToBuild();
    Platform::Scenes::LoadNow(App::START_SCENE);
    UserEntry::Install();
    Qv::Sys::Create();
  }

  void TearDown() override {
    StartUp::ResetForTest();
    QvTest::ResetWorld();
    Qv::Sys::SetEntry({});
    WebUtility::ConnectClear();
    Platform::Http::Shutdown();
    BootServer::Stop(server_);
    Restart::DATA_CLEAR_FLG = false;
    Platform::Host::SetScreenSize(1920, 1080);
    StartupTest::Fixture::TearDown();
  }

  // The login leads to "Home"; until that scene exists a bare scene of the name stands in for it.
  static void RegisterStillToBuild() {
    if (!Platform::Scenes::Exists("Home")) Platform::Scenes::Register("Home", [] { Platform::SceneObject::Create("Home"); });
  }

  static Title* CurrentTitle() {
    if (Qv::SceneManager::ActiveSceneName() != Title::SCENE_NAME) return nullptr;
    auto* root = Platform::ObjectWorld::FindByPath(Title::SCENE_NAME);
    return root ? root->Attached<Title>() : nullptr;
  }
  static FullInstall* CurrentFullInstall() {
    if (Qv::SceneManager::ActiveSceneName() != FullInstall::SCENE_NAME) return nullptr;
    auto* root = Platform::ObjectWorld::FindByPath(FullInstall::SCENE_NAME);
    return root ? root->Attached<FullInstall>() : nullptr;
  }

  // Frames until the title takes taps.
  bool UntilTitle() {
    return RunUntil(
        [] {
          Title* t = CurrentTitle();
          return t != nullptr && t->Step() == Title::STEP::MAIN;
        },
        6000);
  }

  // The two-button window at the head of the queue, once it takes taps.
  static std::shared_ptr<Popup::TwoWindow> OpenTwoWindow() {
    auto win = std::dynamic_pointer_cast<Popup::TwoWindow>(Popup::System::Head());
    if (!win || win->GetState() != Popup::OneWindow::State::MAIN) return nullptr;
    return win;
  }

  // Runs frames until the restart scene has handed over to the boot scene.
  bool UntilRestarted() {
    return RunUntil(
        [] {
          return Qv::SceneManager::SceneName() == Restart::SCENE_NAME &&
                 Qv::SceneManager::ActiveSceneName() == App::START_SCENE;
        },
        600);
  }

  std::unique_ptr<DevServer::Server> server_;
};

TEST_F(AppRestartTest, FatalServerAnswerRestartsTheStartUpAndKeepsThePacks) {
  ASSERT_TRUE(UntilTitle());
  const Items before = CountItems();
  ASSERT_GT(before.installed, 0);
  EXPECT_EQ(server_->Calls(kVersion), 1);

  // A login hash that names no account: the user-error window, then the restart.
  Platform::Preferences::SetString(Config::USER_ID_KEY, "0123456789abcdef0123456789abcdef");
  Tap({-100, -100, 200, 200});
  ASSERT_TRUE(RunUntil([] { return OpenWindow() != nullptr; }, 1200));
  EXPECT_EQ(OpenWindow()->Text(), UserText::WEB_USER_ERROR_TEXT());
  TapOk();
  ASSERT_TRUE(UntilRestarted());
  EXPECT_FALSE(UserEntry::Ready);
  EXPECT_EQ(Popup::System::QueuedCount(), 0);

  // The whole start-up again, on the store as it was.
  ASSERT_TRUE(RunUntil([] { return Asset::System::Active(); }, 1200));
  EXPECT_EQ(CountItems().installed, before.installed);
  ASSERT_TRUE(UntilTitle());
  EXPECT_EQ(server_->Calls(kVersion), 2);
  EXPECT_TRUE(UserEntry::Ready);
  EXPECT_EQ(CountItems().installed, before.installed);
}

TEST_F(AppRestartTest, CacheClearDeletesThePacksAndTheStartUpFetchesThemAgain) {
  ASSERT_TRUE(UntilTitle());
  const Items before = CountItems();
  ASSERT_GT(before.installed, 0);
  const std::string store = Asset::System::StoragePath();
  ASSERT_TRUE(Platform::Files::IsFile(store + Asset::System::DATA_FILE));

  Tap(AppTitleContent::kTitleCache);
  ASSERT_TRUE(RunUntil([] { return OpenTwoWindow() != nullptr; }, 600));
  Tap(UiContent::kButtonYes);
  ASSERT_TRUE(UntilRestarted());
  // The store is there again, empty, before the boot scene runs the start-up.
  EXPECT_FALSE(Restart::DATA_CLEAR_FLG);
  EXPECT_TRUE(Platform::Files::IsDirectory(store));
  EXPECT_FALSE(Platform::Files::IsFile(store + Asset::System::DATA_FILE));
  EXPECT_FALSE(Platform::Files::IsFile(store + Asset::System::LIST_FILE));
  EXPECT_EQ(Asset::Reader::Manager::Count(), 0);

  ASSERT_TRUE(RunUntil([] { return Asset::System::Active(); }, 1200));
  EXPECT_EQ(CountItems().installed, 0);
  ASSERT_TRUE(UntilTitle());
  EXPECT_EQ(CountItems().installed, before.installed);
}

TEST_F(AppRestartTest, FullDownloadFetchesEveryMissingItemAndReturnsToTheTitle) {
  ASSERT_TRUE(UntilTitle());
  const Items before = CountItems();
  ASSERT_GT(before.listed, before.installed) << "the title leaves items to fetch";

  Tap(AppTitleContent::kTitleDownload);
  ASSERT_TRUE(RunUntil([] { return OpenTwoWindow() != nullptr; }, 600));
  FullInstall* scene = CurrentFullInstall();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(OpenTwoWindow()->Text(),
            LoginText::Format(UserText::FULLINSTALL_CONFIRM(), FullInstall::SizeText(before.missing_bytes)));
  EXPECT_NE(OpenTwoWindow()->Text().find(FullInstall::SizeText(before.missing_bytes)), std::string::npos);
  {
    QvTest::ScreenRecord rec;
    rec.Capture([] { QvTest::RunFrames(1); });
    const auto faults = QvTest::CheckScreen(rec);
    EXPECT_TRUE(faults.empty()) << "the full download's question:\n" << QvTest::JoinFindings(faults);
  }
  const int missing = before.listed - before.installed;
  ASSERT_TRUE(scene->Ae() && scene->Ae()->Ready());
  EXPECT_EQ(scene->Ae()->Item(AeId::Download::Count)->String(), FullInstall::CountText(0, missing));
  EXPECT_EQ(scene->Ae()->Item(AeId::Download::Comment)->String(), UserText::FULLINSTALL_LOADING());
  ASSERT_NE(scene->Gauge(), nullptr);
  EXPECT_EQ(scene->Gauge(), scene->Ae()->Item(AeId::Download::bar));
  EXPECT_FLOAT_EQ(scene->Gauge()->Rate(), 0.0f);
  EXPECT_FALSE(StartupTest::ScreenSaverAllowed());

  Tap(UiContent::kButtonYes);
  // The count and the bar follow the pass item by item.
  std::set<std::string> counts;
  ASSERT_TRUE(RunUntil(
      [&] {
        FullInstall* s = CurrentFullInstall();
        if (s == nullptr) return true;
        if (s->Ae() && s->Ae()->Ready()) counts.insert(s->Ae()->Item(AeId::Download::Count)->String());
        if (s->Pass() && s->Gauge() && s->Pass()->Max() > 0) {
          EXPECT_FLOAT_EQ(s->Gauge()->Rate(),
                          static_cast<float>(s->Pass()->Pos()) / static_cast<float>(s->Pass()->Max()));
        }
        if (s->GetState() == FullInstall::State::DOWNLOAD) {
          EXPECT_FALSE(StartupTest::ScreenSaverAllowed());
        }
        return false;
      },
      3000));
  EXPECT_TRUE(counts.count(FullInstall::CountText(missing, missing)));
  EXPECT_GE(counts.size(), 3u) << "the count moved while the items came in";
  ASSERT_TRUE(UntilTitle());
  const Items after = CountItems();
  EXPECT_EQ(after.installed, after.listed);
  EXPECT_TRUE(StartupTest::ScreenSaverAllowed());

  // Nothing missing: straight back to the title without a window.
  Tap(AppTitleContent::kTitleDownload);
  bool windowed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        windowed = windowed || Popup::System::QueuedCount() > 0;
        return Qv::SceneManager::SceneName() == FullInstall::SCENE_NAME && CurrentTitle() != nullptr;
      },
      600));
  EXPECT_FALSE(windowed);
}

TEST_F(AppRestartTest, FullDownloadAnsweredNoLeavesEveryPackAsItWas) {
  ASSERT_TRUE(UntilTitle());
  const Items before = CountItems();
  const std::string data = Asset::System::StoragePath() + Asset::System::DATA_FILE;
  const auto size_before = Platform::Files::FileSize(data);
  Tap(AppTitleContent::kTitleDownload);
  ASSERT_TRUE(RunUntil([] { return OpenTwoWindow() != nullptr; }, 600));
  Tap(UiContent::kButtonNo);
  ASSERT_TRUE(UntilTitle());
  EXPECT_EQ(CountItems().installed, before.installed);
  EXPECT_EQ(Platform::Files::FileSize(data), size_before);
  EXPECT_TRUE(StartupTest::ScreenSaverAllowed());
}

// The title as the development content lays it out and words it (no texts brought by the test).
TEST_F(AppRestartTest, TitleFromTheDevelopmentContentShowsItsTexts) {
  Platform::Preferences::SetString(Config::QV_ID_KEY, "QV777");
  ASSERT_TRUE(UntilTitle());
  Title* t = CurrentTitle();
  ASSERT_NE(t, nullptr);
  using L = AeId::Title;
  const auto text = [&](int layer) { return t->TitleAe()->Item(layer)->String(); };
  EXPECT_NE(text(L::AppliText).find(Qv::Define::VERSION), std::string::npos) << text(L::AppliText);
  EXPECT_NE(text(L::ResourceText).find(kResourceVersion), std::string::npos) << text(L::ResourceText);
  EXPECT_NE(text(L::UserIDText).find("QV777"), std::string::npos) << text(L::UserIDText);
  for (int layer : {L::AppliText, L::ResourceText, L::UserIDText}) {
    EXPECT_EQ(text(layer).find('{'), std::string::npos) << text(layer);
  }
  // The account screens' texts that carry values have their places for them.
  struct Row {
    Id::SYSTEM_TEXT id;
    const char* places[2];
  };
  const Row rows[] = {
      {Id::SYSTEM_TEXT::TITLE_INHERIT_ID_DISP, {"{0}", nullptr}},
      {Id::SYSTEM_TEXT::INHERIT_CREATE_ID_CREATE, {"{0}", "{1}"}},
      {Id::SYSTEM_TEXT::USER_CREATE_USERNAME_CONFIRM, {"{0}", nullptr}},
      {Id::SYSTEM_TEXT::USER_CREATE_INHERIT_CONFIRM, {"{0}", nullptr}},
  };
  for (const Row& r : rows) {
    for (const char* p : r.places) {
      if (p == nullptr) continue;
      EXPECT_NE(LoginText::Get(r.id).find(p), std::string::npos) << static_cast<int>(r.id);
    }
  }
  const std::string issued = LoginText::Format(LoginText::Get(Id::SYSTEM_TEXT::INHERIT_CREATE_ID_CREATE), "QV1", "pw9");
  EXPECT_NE(issued.find("QV1"), std::string::npos);
  EXPECT_NE(issued.find("pw9"), std::string::npos);
}

// A hundred restarts through the real scene leave the counts of what lives flat.
TEST_F(AppRestartTest, HundredRestartsLeaveNothingBehind) {
  struct Census {
    size_t objects;
    int tasks;
    int readers;
    int textures;
    int popups;
    int trackers;            // attribution objects
    int token_subscriptions; // the push client's token listeners
    int attribution_inits;
    int push_inits;
    size_t launch_events;
  };
  auto named = [](const char* name) {
    int n = 0;
    for (const auto* o : Platform::ObjectWorld::PersistentRoots()) n += o->Name() == name ? 1 : 0;
    return n;
  };
  auto take = [&named] {
    return Census{Platform::ObjectWorld::SceneRoots().size() + Platform::ObjectWorld::PersistentRoots().size(),
                  Qv::Task::Count(),
                  Asset::Reader::Manager::Count(),
                  Platform::Texture::LiveCount(),
                  Popup::System::QueuedCount(),
                  named(EventTracker::OBJECT_NAME),
                  Platform::PushMessaging::Subscribers(),
                  Platform::Attribution::Recorded().init_count,
                  Platform::PushService::Recorded().init_count,
                  Platform::PushService::Recorded().events.size()};
  };
  ASSERT_TRUE(UntilTitle());
  Census first{};
  long rss_first = 0, rss_last = 0, heap_first = 0, heap_last = 0, store_first = 0, store_last = 0;
  // Longer frames (a slow phone) make the boot's fixed waits cheaper; the logic counts the elapsed
  // 60 Hz frames whatever the step.
  // The boot also waits on reader threads in real time: the shared bound (steps and a scaled clock).
  auto coarse_until = [](const std::function<bool()>& pred) {
    return QvTest::StepUntil(pred, [] { QvTest::RunFrames(1, 1.0 / 15.0); }, std::chrono::microseconds(300),
                             2000) >= 0;
  };
  for (int i = 0; i < 100; ++i) {
    Qv::SceneManager::LoadScene(Restart::SCENE_NAME);
    ASSERT_TRUE(coarse_until([] {
      return Qv::SceneManager::SceneName() == Restart::SCENE_NAME &&
             Qv::SceneManager::ActiveSceneName() == App::START_SCENE;
    })) << "restart " << i;
    ASSERT_TRUE(coarse_until([] {
      Title* t = CurrentTitle();
      return t != nullptr && t->Step() == Title::STEP::MAIN;
    })) << "restart " << i;
    const Census now = take();
    if (i == 0) {
      first = now;
      EXPECT_EQ(now.trackers, 1);
      EXPECT_EQ(now.token_subscriptions, 1);
      EXPECT_EQ(now.attribution_inits, 1) << "the attribution SDK starts once per process";
      EXPECT_EQ(now.push_inits, 1) << "the push service starts once per process";
      rss_first = ResidentKiB();
      store_first = ServerStoreKiB();
      heap_first = HeapInUseKiB() - store_first;
      continue;
    }
    ASSERT_EQ(now.objects, first.objects) << "restart " << i;
    ASSERT_EQ(now.tasks, first.tasks) << "restart " << i;
    ASSERT_EQ(now.readers, first.readers) << "restart " << i;
    ASSERT_EQ(now.textures, first.textures) << "restart " << i;
    ASSERT_EQ(now.popups, first.popups) << "restart " << i;
    ASSERT_EQ(now.trackers, first.trackers) << "restart " << i;
    ASSERT_EQ(now.token_subscriptions, first.token_subscriptions) << "restart " << i;
    ASSERT_EQ(now.attribution_inits, first.attribution_inits) << "restart " << i;
    ASSERT_EQ(now.push_inits, first.push_inits) << "restart " << i;
    ASSERT_EQ(now.launch_events, first.launch_events) << "restart " << i;
  }
  rss_last = ResidentKiB();
  store_last = ServerStoreKiB();
  heap_last = HeapInUseKiB() - store_last;
  std::printf(
      "after the first restart and the hundredth: heap in use %ld and %ld KiB (%+ld KiB) besides the "
      "server's store (%+ld KiB), resident %ld and %ld KiB (%+ld KiB)\n",
      heap_first, heap_last, heap_last - heap_first, store_last - store_first, rss_first, rss_last,
      rss_last - rss_first);
  // One font page or atlas kept per restart would pass 1 MiB within a few restarts.
  EXPECT_LT(heap_last - heap_first, 1024);
  // Under the sanitizers freed blocks wait in a quarantine and every thread the restarts ran leaves its
  // shadow records, both resident: there the heap figure above is the bound.
  if (QvTest::kSanitizedBuild) return;
  EXPECT_LT(rss_last - rss_first, 32 * 1024);
}

}  // namespace
