// The rewarded-video flow over the advert wrapper and the desktop SDK stand-in, without a server (a
// gacha advert asks none): the wrapper's play states, an advert prepared while the flow waits, one
// prepared before it, no wrapper at all, and what the flow leaves behind.

#include <gtest/gtest.h>

#include <vector>

#include "app/services/ads.h"
#include "app/services/ads_manager.h"
#include "app/services/reward_video_manager.h"
#include "framework/sound/sound.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "platform/device/reward_video.h"
#include "support/headless.h"

namespace {

using PS = RewardVideoManager::PLAY_STATE;

class AdsFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost());
    QvTest::ResetWorld();
    Ads::ResetForTest();
    Network::Icon::Active = false;
    Qv::Bgm::Volume = 0.5f;
  }
  void TearDown() override {
    AdsManager::Destroy();
    QvTest::ResetWorld();
    Platform::RewardVideo::ResetScriptForTest();
    Ads::ResetForTest();
    Qv::Bgm::Volume = 1.0f;
  }
  static void Start(int prepare_frames, float seconds = 0.5f) {
    Platform::RewardVideo::Script s;
    s.prepare_frames = prepare_frames;
    s.seconds = seconds;
    Platform::RewardVideo::SetScript(s);
    AdsManager::Init();
  }
  static RewardVideoManager* Wrapper() { return static_cast<RewardVideoManager*>(AdsManager::Instance()); }
  // A screen's frame: the host's frame, then the flow's step. Frames until the flow ends (at most limit).
  static int RunFlow(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      QvTest::RunFrames(1);
      Ads::Update();
      if (Ads::Finish) return i + 1;
    }
    return -1;
  }
};

TEST_F(AdsFlowTest, TheWrapperWalksItsPlayStatesAndSleepsDeactivated) {
  Start(20);
  RewardVideoManager* w = Wrapper();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PlayState, PS::INIT);
  QvTest::RunFrames(2);
  EXPECT_EQ(w->PlayState, PS::SLEEP);
  EXPECT_FALSE(w->Owner()->ActiveFlag()) << "no frames while asleep";
  Ads::Play(Ads::AdsType::GACHA, 0);
  std::vector<PS> seen{w->PlayState};
  for (int i = 0; i < 400 && !Ads::Finish; ++i) {
    QvTest::RunFrames(1);
    Ads::Update();
    if (w->PlayState != seen.back()) seen.push_back(w->PlayState);
  }
  ASSERT_TRUE(Ads::Finish);
  EXPECT_EQ(seen, (std::vector<PS>{PS::SLEEP, PS::IDOL, PS::READY, PS::START, PS::PLAY, PS::SLEEP}));
  QvTest::RunFrames(1);
  EXPECT_FALSE(w->Owner()->ActiveFlag());
}

TEST_F(AdsFlowTest, AnAdvertPreparedWhileTheFlowWaitsIsPlayed) {
  Start(30);
  QvTest::RunFrames(2);  // the wrapper is asleep, nothing prepared yet
  Ads::Play(Ads::AdsType::GACHA, 0);
  const int frames = RunFlow();
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(Ads::Success) << "text " << Ads::TextId;
  EXPECT_EQ(Ads::TextId, -1);
  EXPECT_LT(frames, 120) << "played at once, not after the 10 s wait";
}

TEST_F(AdsFlowTest, AnAdvertPreparedBeforeTheFlowIsPlayed) {
  Start(5);
  QvTest::RunFrames(40);
  ASSERT_TRUE(Wrapper()->RewardUtility()->IsPrepared());
  EXPECT_EQ(Wrapper()->PlayState, PS::SLEEP);
  Ads::Play(Ads::AdsType::GACHA, 0);
  ASSERT_GT(RunFlow(), 0);
  EXPECT_TRUE(Ads::Success);
  // And the next one is prepared again for a second flow.
  Ads::Play(Ads::AdsType::GACHA, 0);
  ASSERT_GT(RunFlow(), 0);
  EXPECT_TRUE(Ads::Success);
}

TEST_F(AdsFlowTest, AGachaAdvertAsksNoServerAndGrantsNoGold) {
  Start(3);
  QvTest::RunFrames(2);
  Ads::Play(Ads::AdsType::GACHA, 0);
  bool asked = false;
  for (int i = 0; i < 400 && !Ads::Finish; ++i) {
    QvTest::RunFrames(1);
    Ads::Update();
    asked = asked || Network::System::Current() != nullptr || WebUtility::PendingCount() != 0;
  }
  ASSERT_TRUE(Ads::Finish);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(Ads::Success);
  EXPECT_EQ(Ads::AddGold, 0);
}

TEST_F(AdsFlowTest, WithoutAWrapperTheAdvertIsNotSupported) {
  Network::Icon::Active = false;
  Ads::Play(Ads::AdsType::RESULT, 7);
  EXPECT_TRUE(Network::Icon::Active) << "on while the flow starts";
  ASSERT_EQ(RunFlow(), 2);
  EXPECT_FALSE(Ads::Success);
  EXPECT_EQ(Ads::TextId, static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_NOT_SUPPORT));
  EXPECT_FALSE(Network::Icon::Active) << "a failure before the advert started turns the icon off";
  EXPECT_EQ(Qv::Bgm::Volume, 0.5f);
  // Stepping an ended flow changes nothing.
  for (int i = 0; i < 5; ++i) Ads::Update();
  EXPECT_TRUE(Ads::Finish);
  EXPECT_FALSE(Ads::Playing);
  EXPECT_EQ(Ads::GetState(), Ads::State::NONE);
}

TEST_F(AdsFlowTest, NeverPreparedGivesUpAfterTenSecondsOfTheGameClock) {
  Start(-1);
  QvTest::RunFrames(2);
  Ads::Play(Ads::AdsType::GACHA, 0);
  int frames = 0;
  while (!Ads::Finish && frames < 1000) {
    QvTest::RunFrames(1);
    Ads::Update();
    ++frames;
    if (!Ads::Finish && Ads::GetState() == Ads::State::PLAY_CHECK) {
      EXPECT_EQ(Qv::Bgm::Volume, 0.0f);
    }
  }
  EXPECT_EQ(Ads::TextId, static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_INIT_ERROR));
  EXPECT_NEAR(frames, 602, 2) << "10 s at 60 frames a second, plus the start and the end step";
  EXPECT_FALSE(Network::Icon::Active);
  EXPECT_EQ(Qv::Bgm::Volume, 0.5f);
}

// Ready, then refused at play: a failure like any other, and the connection icon of the flow's start is
// not left on over the next screen.
TEST_F(AdsFlowTest, AnAdvertTheSdkRefusesToPlayEndsTheFlowWithTheIconOff) {
  Platform::RewardVideo::Script s;
  s.prepare_frames = 3;
  s.refuse_play = true;
  Platform::RewardVideo::SetScript(s);
  AdsManager::Init();
  QvTest::RunFrames(2);
  Ads::Play(Ads::AdsType::GACHA, 0);
  EXPECT_TRUE(Network::Icon::Active);
  ASSERT_GT(RunFlow(), 0);
  EXPECT_FALSE(Ads::Success);
  EXPECT_EQ(Ads::TextId, static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_NO_ERROR));
  EXPECT_FALSE(Network::Icon::Active) << "the icon stays on after the refusal";
  EXPECT_EQ(Qv::Bgm::Volume, 0.5f);
  EXPECT_EQ(Wrapper()->PlayState, PS::SLEEP);
}

// An advert that started and then failed: its start turned the icon off, and the failure leaves alone an
// icon that a request made meanwhile has switched on.
TEST_F(AdsFlowTest, AFailureAfterTheStartLeavesTheIconToTheRequests) {
  Platform::RewardVideo::Script s;
  s.prepare_frames = 3;
  s.outcome = Platform::RewardVideo::Outcome::FAIL;
  s.seconds = 0.2f;
  Platform::RewardVideo::SetScript(s);
  AdsManager::Init();
  QvTest::RunFrames(2);
  Ads::Play(Ads::AdsType::GACHA, 0);
  bool off_while_playing = false;
  for (int i = 0; i < 400 && !Ads::Finish; ++i) {
    QvTest::RunFrames(1);
    Ads::Update();
    if (Ads::GetState() == Ads::State::SHOW && !Network::Icon::Active) {
      off_while_playing = true;
      Network::Icon::Active = true;  // another request's icon
    }
  }
  ASSERT_TRUE(Ads::Finish);
  EXPECT_TRUE(off_while_playing);
  EXPECT_FALSE(Ads::Success);
  EXPECT_TRUE(Network::Icon::Active);
}

TEST_F(AdsFlowTest, OneWrapperHoweverOftenInitRuns) {
  Start(3);
  AdsManager* first = AdsManager::Instance();
  AdsManager::Init();
  EXPECT_EQ(AdsManager::Instance(), first);
  AdsManager::Destroy();
  AdsManager::Destroy();
  EXPECT_EQ(AdsManager::Instance(), nullptr);
  EXPECT_FALSE(AdsManager::StartAds());
  EXPECT_FALSE(AdsManager::IsReady());
  EXPECT_FALSE(AdsManager::PlayAds());
  AdsManager::EndAds();
  AdsManager::OnStart([] {});
  QvTest::RunFrames(1);
  EXPECT_EQ(Platform::RewardVideo::LiveCount(), 0);
}

}  // namespace
