// The application entry: what the wake-up hands over, the long-lived services in their order, the
// teardown in reverse, and where the start-up sequence begins.

#include "app/start/user_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/ads.h"
#include "app/services/ads_manager.h"
#include "app/start/error_message.h"
#include "app/tutorial/tutorial_events.h"
#include "platform/device/attribution.h"
#include "app/start/game_manager.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "app/start/user_update.h"
#include "app_test_support.h"
#include "data/ui/popup_system.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "data/ui/touch_effect.h"
#include "data/settings/user_text.h"
#include "framework/ae/ae_layer_particle.h"
#include "framework/draw/graphic.h"
#include "framework/core/sys.h"
#include "framework/util/rand.h"
#include "home/header/header.h"
#include "net/client/network_system.h"
#include "net/wire/formatter.h"
#include "net/wire/serializer.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"

namespace {

// Which long-lived services are up at one moment.
struct Up {
  // The order of these fields is the order of the digits Describe writes, so a new field has to be
  // added there and in the expected strings too.
  bool server_setting, user_update, game_manager, save_load, user_text, popup, error_message, touch_effect;
  bool operator==(const Up&) const = default;
};
// Takes a snapshot from the services' own accessors. The game manager counts as up only while the
// loader layer exists as well, and the user text only while it holds at least one entry.
Up Now() {
  return Up{ServerSetting::Instance() != nullptr,
            UserUpdate::Instance() != nullptr,
            GameManager::Initialized() && Qv::Graphic::GetLayer(Qv::Layer::LOADER) != nullptr,
            SaveLoad::Instance() != nullptr,
            UserText::Count() > 0,
            Popup::System::Initialized(),
            ErrorMessage::Initialized(),
            TouchEffect::Object() != nullptr};
}
// Writes one digit per service, so a failed comparison shows which one differs: "11110000" means
// the first four are up and the last four are down.
std::string Describe(const Up& u) {
  std::string s;
  for (bool b : {u.server_setting, u.user_update, u.game_manager, u.save_load, u.user_text, u.popup,
                 u.error_message, u.touch_effect})
    s += b ? '1' : '0';
  return s;
}

// Put on a service's object: records, as the object goes, which services were still up.
struct Probe : Platform::Component {
  // Static, because the probes are gone by the time the test reads it; SetUp clears it between
  // tests.
  static inline std::vector<std::pair<std::string, Up>> log;
  std::string name;
  explicit Probe(std::string n) : name(std::move(n)) {}
  // Runs while the object is being destroyed, so the snapshot shows the teardown half done.
  void OnDestroy() override { log.emplace_back(name, Now()); }
};

// What the entry callbacks saw when the framework called them. The values are stored there and
// checked later in the test body.
struct Wake {
  bool called = false;
  bool graphics = false;
  bool system_instance = false;
  bool listener = false;
  bool object_cleared_at_quit = false;
  int destroy_calls = 0;
};
// Global, because the callbacks given to SetEntry capture nothing; SetUp puts it back to its
// defaults.
Wake wake;

// A resolver that knows no type. The test only needs its address, to see whether the wake-up
// replaced it.
class NoFormatters : public Network::Wire::IFormatterResolver {
 public:
  const Network::Wire::FormatterBase* GetFormatter(const Network::Wire::FormatterRequest&) const override {
    return nullptr;
  }
};

// Boots the real entry in a headless host, with callbacks wrapped around Init and OnDestroy that
// note the framework's state before passing the call on.
class UserEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    AppTest::ResetInput();
    AppTest::WritePackage("user_entry");
    StartUp::ResetForTest();
    Platform::Scenes::Register(App::START_SCENE, [] {});
    Platform::Scenes::Register("DevScene", [] {});
    wake = Wake{};
    Probe::log.clear();
    // Both callbacks record first and forward afterwards, so the notes describe what the framework
    // had ready, not what UserEntry made of it.
    Qv::Sys::SetEntry({[] {
                         wake.called = true;
                         wake.graphics = Qv::Graphic::Initialized();
                         wake.system_instance = Qv::Sys::Instance != nullptr;
                         wake.listener = Qv::Sys::Object != nullptr &&
                                         Qv::Sys::Object->Attached<Qv::AudioListener>() != nullptr;
                         UserEntry::Init();
                       },
                       [] {
                         wake.object_cleared_at_quit = Qv::Sys::Object == nullptr;
                         ++wake.destroy_calls;
                         UserEntry::OnDestroy();
                       }});
  }
  // Destroying the system object runs the quit callback, so the entry is removed only after that.
  // The direct OnDestroy covers tests that already quit or never booted, and the default resolver
  // is registered again because one test replaces it.
  void TearDown() override {
    if (Qv::Sys::Object != nullptr) Platform::SceneObject::Destroy(Qv::Sys::Object);
    UserEntry::OnDestroy();
    StartUp::ResetForTest();
    Qv::Sys::SetEntry({});
    Network::Wire::RegisterDefaultResolver();
    QvTest::ResetWorld();
    AppTest::ResetInput();
    AppTest::ClearPackage();
  }

  // The scene is loaded before the system object is made, because the wake-up looks at the current
  // scene to decide whether the start-up begins.
  void Boot(const char* scene) {
    Platform::Scenes::LoadNow(scene);
    Qv::Sys::Create();
  }
};

TEST_F(UserEntryTest, WakeUpHandsOverLastWithTheFrameworkReady) {
  // Set beforehand, so that finding it false afterwards proves the wake-up cleared it.
  UserEntry::Ready = true;
  Boot(App::START_SCENE);
  ASSERT_TRUE(wake.called);
  EXPECT_TRUE(wake.graphics);
  EXPECT_TRUE(wake.system_instance);
  EXPECT_TRUE(wake.listener);
  EXPECT_FALSE(UserEntry::Ready);
  EXPECT_TRUE(UserEntry::Initialized());
  EXPECT_EQ(Describe(Now()), "11111111");
}

// A fixed seed makes two wake-ups draw the same numbers from both generators; without one the time of
// day seeds them, so two wake-ups a moment apart differ.
TEST_F(UserEntryTest, AFixedSeedRepeatsEveryDrawOfTheWakeUp) {
  // One whole launch: boot, four numbers from each of the two generators, then quit, so that the
  // next call wakes up afresh.
  const auto draws = [this] {
    Boot(App::START_SCENE);
    std::vector<uint32_t> d;
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint32_t>(Qv::Rand::Get()));
    for (int i = 0; i < 4; ++i) d.push_back(Qv::AeParticleRandom::Next());
    Platform::SceneObject::Destroy(Qv::Sys::Object);
    UserEntry::OnDestroy();
    return d;
  };
  UserEntry::UseFixedSeed(7);
  const std::vector<uint32_t> first = draws();
  Qv::Rand::SetStateForTest(12345);  // whatever the generators held before
  Qv::AeParticleRandom::Seed(99);
  EXPECT_EQ(draws(), first);
  // Goes back to seeding from the clock, which also keeps the fixed seed from reaching later
  // tests.
  UserEntry::UseFixedSeed(std::nullopt);
  const std::vector<uint32_t> clock_seeded = draws();
  EXPECT_NE(clock_seeded, first);
}

TEST_F(UserEntryTest, LongLivedObjectsAreMadeInTheirOrder) {
  Boot(App::START_SCENE);
  std::vector<std::string> order;
  // The persistent roots are walked in the order the world lists them and filtered by name, so
  // other long-lived objects do not disturb the comparison.
  for (auto* o : Platform::ObjectWorld::PersistentRoots()) {
    for (const char* n : {ServerSetting::OBJECT_NAME, UserUpdate::OBJECT_NAME, SaveLoad::OBJECT_NAME,
                          AdsManager::OBJECT_NAME, TouchEffect::OBJECT_NAME}) {
      if (o->Name() == n) order.push_back(n);
    }
  }
  const std::vector<std::string> expected = {"ServerSetting", "UserUpdate", "SaveLoad", "AdsManager",
                                             "TouchEffect"};
  EXPECT_EQ(order, expected);
  // The loading-overlay layer belongs to the system object.
  auto* layer = Qv::Graphic::GetLayer(Qv::Layer::LOADER);
  ASSERT_NE(layer, nullptr);
  // The screens' rewarded videos go through the game's flow from now on, until quit.
  EXPECT_EQ(RewardedVideoFlow::Current(), &Ads::AsFlow());
  // The tutorial's end reaches the attribution service.
  const size_t events = Platform::Attribution::Recorded().events.size();
  // The count is compared with the one taken just before, so events recorded earlier do not
  // matter.
  TutorialEvents::SendClearTutorial();
  ASSERT_EQ(Platform::Attribution::Recorded().events.size(), events + 1);
  EXPECT_EQ(Platform::Attribution::Recorded().events.back(), "tutorial_clear");
  UserEntry::OnDestroy();
  EXPECT_EQ(RewardedVideoFlow::Current(), nullptr);
  EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST_F(UserEntryTest, TheStartUpBeginsHereOnlyOutsideTheBootScene) {
  struct Case {
    const char* scene;
    bool started;
  };
  // Both scenes boot in one test, so the system object, the start-up and the world are cleared
  // after each; otherwise the first boot would still be there for the second.
  for (const Case c : {Case{App::START_SCENE, false}, Case{"DevScene", true}}) {
    Boot(c.scene);
    EXPECT_EQ(StartUp::Current() != nullptr, c.started) << c.scene;
    Platform::SceneObject::Destroy(Qv::Sys::Object);
    StartUp::ResetForTest();
    QvTest::ResetWorld();
  }
}

TEST_F(UserEntryTest, RegistersTheGameResolverAndSeedsTheRandomGenerator) {
  // Static, so the serializer's default stays valid after the body ends, until TearDown registers
  // the usual one.
  static const NoFormatters none;
  Network::Wire::MessagePackSerializer::SetDefaultResolver(&none);
  Qv::AeParticleRandom::Seed(0);
  // The first number drawn from seed 0. The generator is then set to 0 again, so a wake-up that
  // did not seed it would draw this same number.
  const uint32_t unseeded = Qv::AeParticleRandom::Next();
  Qv::AeParticleRandom::Seed(0);
  Boot(App::START_SCENE);
  EXPECT_NE(&Network::Wire::MessagePackSerializer::DefaultResolver(), &none);
  EXPECT_NE(Qv::AeParticleRandom::Next(), unseeded);
}

TEST_F(UserEntryTest, TheRestartTearsTheHeaderBarDownAndRunsWithoutOne) {
  Boot(App::START_SCENE);
  UserEntry::OnDestroyRestart();  // no header: the rest is torn down all the same
  EXPECT_FALSE(UserEntry::Ready);
  Header::Create();
  ASSERT_NE(Header::Instance(), nullptr);
  UserEntry::OnDestroyRestart();
  EXPECT_EQ(Header::Instance(), nullptr);
  // The instance is gone at once, but the object is looked up only after a frame has run.
  QvTest::RunFrames(1);
  EXPECT_EQ(Platform::ObjectWorld::FindByPath(Header::OBJECT_NAME), nullptr);
}

TEST(UserEntrySeed, LowThirtyTwoBitsOfTheTicks) {
  struct Case {
    int64_t ticks;
    uint32_t seed;
  };
  // Only the low half of the ticks counts: 0x100000005 is 2^32 + 5 and gives 5, and the largest
  // signed value gives 0xFFFFFFFF.
  const Case cases[] = {{0, 0u},
                        {5, 5u},
                        {0x100000005LL, 5u},
                        {0x7FFFFFFFFFFFFFFFLL, 0xFFFFFFFFu},
                        {639000000000000001LL, static_cast<uint32_t>(639000000000000001ULL & 0xFFFFFFFFu)}};
  for (const Case& c : cases) EXPECT_EQ(UserEntry::SeedFromTicks(c.ticks), c.seed) << c.ticks;
  // Two launches a tick apart seed differently.
  EXPECT_NE(UserEntry::SeedFromTicks(639000000000000001LL), UserEntry::SeedFromTicks(639000000000000002LL));
}

TEST_F(UserEntryTest, QuitTearsDownInReverseOrderAfterTheSystemObjectIsCleared) {
  Boot(App::START_SCENE);
  // The probes go on after the boot, onto the objects the services already own, so they are
  // destroyed together with them.
  ServerSetting::Instance()->Owner()->Attach<Probe>("ServerSetting");
  UserUpdate::Instance()->Owner()->Attach<Probe>("UserUpdate");
  SaveLoad::Instance()->Owner()->Attach<Probe>("SaveLoad");
  TouchEffect::Object()->Attach<Probe>("TouchEffect");

  Platform::SceneObject::Destroy(Qv::Sys::Object);  // quit
  EXPECT_EQ(wake.destroy_calls, 1);
  EXPECT_TRUE(wake.object_cleared_at_quit);
  // Fatal on a mismatch, because the loop below indexes the log by position.
  ASSERT_EQ(Probe::log.size(), 4u);
  // Each object goes after every service that was started after it, and before the ones started earlier.
  const std::vector<std::pair<std::string, std::string>> expected = {
      // server_setting, user_update, game_manager, save_load, user_text, popup, error_message, touch
      {"TouchEffect", "11111111"},
      {"SaveLoad", "11110000"},
      {"UserUpdate", "10000000"},
      {"ServerSetting", "10000000"},
  };
  // SaveLoad shows how to read a row: in "11110000" the four services after it are already down,
  // while its own digit is still 1. UserUpdate's own digit is already 0 when its probe runs, which
  // makes its row equal to ServerSetting's.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Probe::log[i].first, expected[i].first) << i;
    // An object's own flag reads as its facade has it while the object goes (up for most of them).
    EXPECT_EQ(Describe(Probe::log[i].second), expected[i].second) << Probe::log[i].first;
  }
  EXPECT_EQ(Describe(Now()), "00000000");
  EXPECT_FALSE(UserEntry::Initialized());
  EXPECT_FALSE(UserEntry::Ready);

  // A second teardown finds nothing to do.
  UserEntry::OnDestroy();
  EXPECT_EQ(Describe(Now()), "00000000");
  // Also covers long-lived objects that have no digit in Up, such as the AdsManager.
  EXPECT_EQ(Platform::ObjectWorld::PersistentRoots().size(), 0u);
}

}  // namespace
