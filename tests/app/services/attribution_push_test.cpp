// Install attribution and push notifications over the desktop recorders: one attribution object and one
// token subscription however often the restartable start-up runs, the SDKs started once per process,
// the token handed over on the main loop, the events by name, the push tag, and the ids kept out of the
// log.

#include <gtest/gtest.h>

#include <SDL2/SDL_log.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/services/event_tracker.h"
#include "app/services/push_notifier.h"
#include "app/services/service_settings.h"
#include "net/user/player_data.h"
#include "platform/device/attribution.h"
#include "platform/device/push.h"
#include "platform/host/object.h"
#include "support/headless.h"

namespace {

// Drives the attribution and push services against desktop recorders, then reads back the starts,
// events, tokens and tags they noted. Creating the tracker, starting push and running a frame
// carries the token from the push service to attribution. The services and recorders keep state
// for the whole process, so the fixture resets them before each test. Two helpers look from
// outside: one counts the persistent objects of a name, leaving out destroyed ones, and the other
// collects the SDL log.
int PersistentNamed(const char* name) {
  int n = 0;
  for (const auto* o : Platform::ObjectWorld::PersistentRoots()) n += o->Name() == name && !o->Destroyed() ? 1 : 0;
  return n;
}

// Everything written to the SDL log while it lives.
class LogCapture {
 public:
  // SDL has one output function for the process, so the old one and its data are kept here and put
  // back by the destructor. SDL holds a pointer to this object meanwhile: it must stay where it
  // is, and nested captures must end in reverse order.
  LogCapture() {
    SDL_LogGetOutputFunction(&old_fn_, &old_data_);
    // A lambda that captures nothing converts to the plain function pointer SDL takes; the object
    // comes in through the user data.
    SDL_LogSetOutputFunction(
        [](void* self, int, SDL_LogPriority, const char* message) {
          static_cast<LogCapture*>(self)->text_ += std::string(message) + "\n";
        },
        this);
  }
  ~LogCapture() { SDL_LogSetOutputFunction(old_fn_, old_data_); }
  const std::string& Text() const { return text_; }

 private:
  SDL_LogOutputFunction old_fn_ = nullptr;
  void* old_data_ = nullptr;
  std::string text_;
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost());
    QvTest::ResetWorld();
    EventTracker::ResetForTest();
    PushNotifier::ResetForTest();
    Platform::Attribution::ResetForTest();
    Platform::PushService::ResetForTest();
    Platform::PushMessaging::ResetForTest();
  }
  void TearDown() override {
    EventTracker::ResetForTest();
    PushNotifier::ResetForTest();
    QvTest::ResetWorld();
    // Environment variables outlive the test that set them, and would otherwise configure the next
    // one.
    for (const char* v : {ServiceSettings::ATTRIBUTION_DEV_KEY, ServiceSettings::PUSH_APPLICATION_ID,
                          ServiceSettings::PUSH_CREDENTIAL_ID})
      unsetenv(v);
  }
};

TEST_F(ServicesTest, RestartsLeaveOneTrackerOneSubscriptionAndOneSdkStart) {
  // Each pass plays one restart: two Create calls must leave one object and one subscription, and
  // Destroy must leave neither.
  for (int restart = 0; restart < 5; ++restart) {
    EventTracker::Create();
    EventTracker::Create();  // a second start-up over a running one
    PushNotifier::Init();
    QvTest::RunFrames(2);
    EXPECT_EQ(PersistentNamed(EventTracker::OBJECT_NAME), 1) << restart;
    EXPECT_EQ(Platform::PushMessaging::Subscribers(), 1) << restart;
    EventTracker::Destroy();
    QvTest::RunFrames(1);
    EXPECT_EQ(PersistentNamed(EventTracker::OBJECT_NAME), 0) << restart;
    EXPECT_EQ(Platform::PushMessaging::Subscribers(), 0) << restart;
    EventTracker::Destroy();  // twice is harmless
  }
  // Counted over five passes and ten Create calls. A result of one means that destroying the
  // tracker does not make the SDK start again.
  EXPECT_EQ(Platform::Attribution::Recorded().init_count, 1);
  EXPECT_EQ(Platform::Attribution::Recorded().callback_object, EventTracker::CALLBACK_OBJECT);
  EXPECT_EQ(Platform::PushService::Recorded().init_count, 1);
  EXPECT_EQ(Platform::PushService::Recorded().token_requests, 1);
  EXPECT_EQ(Platform::PushService::Recorded().events, std::vector<std::string>{"Launch"}) << "one launch per process";
}

TEST_F(ServicesTest, TheTokenArrivesOnTheMainLoopAndBecomesTheUninstallToken) {
  EventTracker::Create();
  PushNotifier::Init();
  EXPECT_TRUE(Platform::Attribution::Recorded().uninstall_tokens.empty()) << "not inside the request";
  QvTest::RunFrames(1);
  EXPECT_EQ(Platform::Attribution::Recorded().uninstall_tokens,
            std::vector<std::string>{Platform::PushService::DESKTOP_TOKEN});
  // A token after a teardown reaches nobody.
  EventTracker::Destroy();
  QvTest::RunFrames(1);
  Platform::PushMessaging::DeliverToken("desktop", "later");
  // Still the one token from before the teardown; "later" was not added.
  EXPECT_EQ(Platform::Attribution::Recorded().uninstall_tokens.size(), 1u);
}

TEST_F(ServicesTest, EventsGoOutByTheirNamesWithNoValues) {
  EventTracker::Create();
  struct Row {
    void (*send)();
    const char* name;
  };
  // The expected list is built in sending order, so a swapped name, a missing event and a doubled
  // one all fail.
  const Row rows[] = {{&EventTracker::PayGacha1, "pay_gacha_1"},   {&EventTracker::PayGacha11, "pay_gacha_11"},
                      {&EventTracker::GoldGacha1, "gold_gacha_1"}, {&EventTracker::GoldGacha11, "gold_gacha_11"},
                      {&EventTracker::AdGacha, "ad_gacha"},        {&EventTracker::ClearTutorial, "tutorial_clear"}};
  std::vector<std::string> expected;
  for (const Row& r : rows) {
    r.send();
    expected.emplace_back(r.name);
  }
  EXPECT_EQ(Platform::Attribution::Recorded().events, expected);
  // The same by the operations' names, as the gacha scene hands them over.
  Platform::Attribution::ResetForTest();
  // Same order as the table above, so the expected list serves again after the reset.
  for (const char* op : {"PayGacha1", "PayGacha11", "GoldGacha1", "GoldGacha11", "AdGacha", "ClearTutorial"})
    EXPECT_TRUE(EventTracker::Track(op)) << op;
  EXPECT_FALSE(EventTracker::Track("TutorialGacha")) << "the tutorial gacha sends nothing";
  EXPECT_FALSE(EventTracker::Track(""));
  // Checked after the two refused names, which shows that they recorded nothing.
  EXPECT_EQ(Platform::Attribution::Recorded().events, expected);
}

TEST_F(ServicesTest, PushTagFollowsTheLoginReplyEveryTime) {
  // The hook is static and outlives the player, so it is taken out again below; otherwise logins
  // in later tests would still set tags.
  PlayerData::SetPushNotifier(&PushNotifier::ChangePushNotification);
  PlayerData player;
  PlayerData::LoginValues off;
  off.push_enabled = false;
  player.SetLogin("hash", off);
  // The same reply a second time must record a second tag: an unchanged value is not skipped.
  player.SetLogin("hash", off);
  PushNotifier::ChangePushNotification(true);
  PlayerData::SetPushNotifier(nullptr);
  using Tag = std::pair<std::string, std::string>;
  EXPECT_EQ(Platform::PushService::Recorded().tags,
            (std::vector<Tag>{{"PushNotification", "false"}, {"PushNotification", "false"}, {"PushNotification", "true"}}));
  EXPECT_FALSE(PushNotifier::Initialized()) << "the tag does not wait for the service";
}

TEST_F(ServicesTest, KeysAndIdsComeFromSettingsAndStayOutOfTheLog) {
  // The three values need the length and characters the settings accept, or they would be dropped
  // before reaching the services. They are made up of 22, 16 and 32 letters and digits.
  const std::string key = "Ab3De6Gh9Jk2Mn5Pq8St1V";
  const std::string app = "A1b2C3d4E5f6G7h8";
  const std::string cred = "Z9y8X7w6V5u4T3s2R1q0P9o8N7m6L5k4";
  // Set before Create and Init, which are the calls under test that pick the values up.
  setenv(ServiceSettings::ATTRIBUTION_DEV_KEY, key.c_str(), 1);
  setenv(ServiceSettings::PUSH_APPLICATION_ID, app.c_str(), 1);
  setenv(ServiceSettings::PUSH_CREDENTIAL_ID, cred.c_str(), 1);
  std::string log;
  {
    // The block ends the capture before the checks run, so the text is copied out while the
    // capture still exists.
    LogCapture capture;
    EventTracker::Create();
    PushNotifier::Init();
    QvTest::RunFrames(1);
    log = capture.Text();
  }
  EXPECT_TRUE(Platform::Attribution::DeveloperKeyIs(key));
  EXPECT_TRUE(Platform::PushService::IdsAre(app, cred));
  // Proves that the capture received the start-up's lines. With an empty log the search for the
  // secrets below would pass without meaning anything.
  EXPECT_NE(log.find("attribution: init"), std::string::npos) << log;
  for (const std::string& secret : {key, app, cred}) EXPECT_EQ(log.find(secret), std::string::npos) << log;
#if defined(QV_DEVELOP)
  EXPECT_EQ(Platform::PushService::Recorded().environment, Platform::PushService::Environment::DEVELOPMENT);
#else
  EXPECT_EQ(Platform::PushService::Recorded().environment, Platform::PushService::Environment::PRODUCTION);
#endif
  EXPECT_TRUE(Platform::PushService::Recorded().advertising_info);
  EXPECT_TRUE(Platform::PushService::Recorded().channel_id.empty());
}

TEST(ServiceSettingsTest, MalformedValuesAreNotUsed) {
  using C = ServiceSettings::Charset;
  struct Row {
    const char* value;
    size_t length;
    C charset;
    bool valid;
  };
  // Each refused row breaks one rule: capitals where lower-case hex is asked for, 23 characters
  // instead of 24, a dash among letters and digits, and an empty value that misses its length.
  const Row rows[] = {
      {"0123456789abcdef01234567", 24, C::LOWER_HEX, true},  {"0123456789ABCDEF01234567", 24, C::LOWER_HEX, false},
      {"0123456789abcdef0123456", 24, C::LOWER_HEX, false},  {"Ab3De6Gh9Jk2Mn5Pq8St1V", 22, C::ALNUM, true},
      {"Ab3De6Gh9Jk2Mn5Pq8St1-", 22, C::ALNUM, false},       {"", 16, C::ALNUM, false},
  };
  for (const Row& r : rows) EXPECT_EQ(ServiceSettings::Valid(r.value, r.length, r.charset), r.valid) << r.value;
  setenv(ServiceSettings::PUSH_CREDENTIAL_ID, "short", 1);
  testing::internal::CaptureStderr();
  // A malformed setting reads as empty text, the bad value itself is not passed on.
  EXPECT_EQ(ServiceSettings::PushCredentialId(), "");
  const std::string log = testing::internal::GetCapturedStderr();
  // This test has no fixture whose teardown would clear the variable.
  unsetenv(ServiceSettings::PUSH_CREDENTIAL_ID);
#if QV_DEVELOP
  // The warning names the setting (never its value, which may be a secret).
  EXPECT_NE(log.find(std::string("setting ") + ServiceSettings::PUSH_CREDENTIAL_ID + " is malformed"),
            std::string::npos)
      << log;
  // A "{0}" left in the log would mean that the message was written without its argument filled
  // in.
  EXPECT_EQ(log.find("{0}"), std::string::npos) << log;
  EXPECT_EQ(log.find("short"), std::string::npos) << log;
#else
  EXPECT_EQ(log.find("short"), std::string::npos) << log;
#endif
}

}  // namespace
