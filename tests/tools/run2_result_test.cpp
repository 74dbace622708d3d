// The result screen against the local development server: the run reported with "game/stage_result",
// the profile updated from it, the result video through the rewarded-video flow with "game/result_ads" and
// its bonus counted up, the failure question, sharing with a screenshot, and the way out. Adverts go
// through the game's own flow over the desktop advert stand-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/ids/ae_id.h"
#include "framework/ae/ae_player.h"
#include "framework/core/task.h"
#include "framework/draw/atlas.h"
#include "net/user/stage_data.h"
#include "platform/device/reward_video.h"
#include "platform/device/share_sheet.h"
#include "platform/host/host.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_trace.h"
#include "run/ui/rewarded_video_flow.h"
#include "app/services/ads.h"
#include "app/services/ads_manager.h"
#include "app/services/reward_video_manager.h"
#include "framework/sound/sound.h"
#include "net/client/network_system.h"
#include "run/ui/retry.h"
#include "run/ui/share.h"
#include "e2e_fixture.h"
#include "tools/content/run2_content.h"
#include "tools/dev_server/dev_world.h"

namespace {

using L = AeId::Result;

// Looks through the content builder's files for the one with this group and id and hands back a
// copy of its bytes. With no match the result is empty, and it is left to the Ready() check in
// SetUp to stop the test.
std::vector<uint8_t> File(Asset::Group group, int32_t id) {
  for (auto& f : Run2Content::AssetFiles())
    if (f.group == group && f.id == id) return f.bytes;
  return {};
}

// Drives a real Retry frame by frame. A main-scene task updates and places it, the tests tap and
// step frames, and the trace lines collected on the way let them count sounds. What the screen
// shows is read back from the layers of the result animation.
class ResultTest : public E2e::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be looked
    // for here before signing up.
    if (HasFatalFailure()) return;
    ASSERT_FALSE(SignUp("りざると").empty());
    ASSERT_TRUE(Login());
    ASSERT_TRUE(MasterData::InitForTest(MasterContent::BuildJson(), Platform::SystemLanguage::JAPANESE));
    atlas_ = Qv::Atlas::Create(File(Asset::Group::Atlas, static_cast<int32_t>(Id::Atlas::Result)));
    auto result = Qv::AePlayer::Create(File(Asset::Group::Ae, static_cast<int32_t>(Id::Ae::Result)), atlas_, false);
    auto hiscore = Qv::AePlayer::Create(File(Asset::Group::Ae, static_cast<int32_t>(Id::Ae::Hiscore)), atlas_, false);
    ASSERT_TRUE(result->Ready() && hiscore->Ready());
    retry_.SetAnimations(result, hiscore);
    UseAdverts(true);
    RewardedVideoFlow::Install(&Ads::AsFlow());
    // The run scene's part: step the result and place its layers every frame.
    task_.Set(
        [this] {
          // normal_ is read through `this` on every frame, so a test that flips the member changes
          // what Update receives from the next frame on. Update comes before Disp so that the
          // layers are placed from this frame's state.
          retry_.Update(normal_);
          retry_.Disp();
        },
        Qv::USER_SCENE_MAIN);
    // The line arrives as a view, so it is copied into a string that the fixture owns for the
    // whole test.
    RunTrace::Attach([this](std::string_view line) { trace_.emplace_back(line); });
    StageData::StageId = 3;
  }
  // The trace callback and the task both capture this fixture, so they go first. After that no
  // frame can step retry_ once it is deleted, and the advert flow is uninstalled before the
  // manager and the script behind it are reset.
  void TearDown() override {
    RunTrace::Detach();
    task_.Clear();
    Share::Cancel();
    retry_.Delete();
    RewardedVideoFlow::Install(nullptr);
    AdsManager::Destroy();
    Platform::RewardVideo::ResetScriptForTest();
    Ads::ResetForTest();
    Fixture::TearDown();
  }
  // A device with or without the advert SDK: an advert is prepared in 3 frames and plays 5 frames.
  static void UseAdverts(bool supported) {
    // The script is changed between Destroy and Init, so the new manager starts under it. Tests
    // call this again in mid-run to turn a failing device into a working one.
    AdsManager::Destroy();
    Platform::RewardVideo::Script script;
    script.supported = supported;
    script.prepare_frames = 3;
    script.seconds = 5.0f / 60.0f;
    Platform::RewardVideo::SetScript(script);
    AdsManager::Init();
  }
  // Counts whole-line matches since SetUp attached the trace. To count over a shorter stretch,
  // take the count before it and subtract, as the coin sounds do.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : trace_) n += l == line ? 1 : 0;
    return n;
  }
  static std::string Se(Id::Se id) { return "se " + std::to_string(static_cast<int>(id)); }
  std::string Text(int layer) const { return retry_.ResultAe()->Item(layer)->String(); }

  Retry retry_;
  std::shared_ptr<Qv::Atlas> atlas_;
  Qv::Task task_;
  bool normal_ = true;
  std::vector<std::string> trace_;
};

TEST_F(ResultTest, ReportsTheRunWatchesTheVideoAndCountsTheBonusUp) {
  PlayerData* player = UserData::Player();
  // Taken before the run is reported: `player` points at the live profile, whose Credit changes
  // with the server's answers.
  const int32_t credit = player->Credit;
  retry_.StartRetry(player->SelectCharaUID, 12345, 120, 42, false, false);
  EXPECT_EQ(retry_.Step(), Retry::STEP::API_WAIT);
  // The distance is an integer in hundredths: 12345 is shown as 123.45, while the profile keeps
  // the raw 12345 as MaxDistance.
  EXPECT_EQ(Text(L::DistanceText), "123.45");
  EXPECT_EQ(Text(L::CoinText), "120");
  EXPECT_EQ(Text(L::MagniText), "1.5");
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  EXPECT_GT(retry_.LogId(), 0);
  EXPECT_EQ(player->Credit, credit + 120);
  EXPECT_EQ(player->MaxDistance, 12345u);
  EXPECT_GE(player->PlayTime, 42);

  Tap(Run2Content::kResultAd);
  EXPECT_EQ(retry_.Step(), Retry::STEP::AD_WAIT);
  EXPECT_FALSE(retry_.ResultAe()->Item(L::AdButton)->Visible) << "offered once";
  EXPECT_FALSE(retry_.ResultAe()->Item(L::MagniText)->Visible);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::COIN_UP; }));
  EXPECT_EQ(retry_.EndCoin(), 120u + static_cast<uint64_t>(DevServer::World::kAdsGold));
  EXPECT_EQ(player->Credit, credit + 120 + DevServer::World::kAdsGold);
  // Baseline for the coin sound, read as the count-up begins, so that earlier coin sounds do not
  // enter the difference. The bonus of 300 spread over 60 frames adds 5 each frame, and each
  // change of the number is one sound.
  const int coin_sounds = Count(Se(Id::Se::se014_coin));
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  EXPECT_EQ(Count(Se(Id::Se::se014_coin)) - coin_sounds, 60) << "300 over 60 frames changes every frame";
  EXPECT_EQ(Text(L::CoinText), std::to_string(120 + DevServer::World::kAdsGold));

  // The button is hidden by now, but its place can still be tapped; the step must not move.
  Tap(Run2Content::kResultAd);
  EXPECT_EQ(retry_.Step(), Retry::STEP::RETRY) << "no second video";

  Tap(Run2Content::kResultBack);
  EXPECT_TRUE(retry_.IsEnd());
  // Checks the wait from both sides: one frame short of WAIT_FRAMES the screen is still ending,
  // and the next frame reaches END.
  for (int i = 0; i < Retry::WAIT_FRAMES - 1; ++i) Frame();
  EXPECT_TRUE(retry_.IsEnd());
  Frame();
  EXPECT_EQ(retry_.Step(), Retry::STEP::END);
}

// The advert's question is open and answers taps (its window loaded and shown, not merely queued).
bool QuestionTakesTaps() {
  // The cast gives null both for an empty popup queue and for a window of another type, so either
  // one counts as not ready.
  const auto win = std::dynamic_pointer_cast<Popup::YesNoWindow>(Popup::System::Head());
  return win != nullptr && win->GetState() == Popup::OneWindow::State::MAIN;
}

TEST_F(ResultTest, AFailedVideoAsksAndGivingUpKeepsTheOfferHidden) {
  UseAdverts(false);
  retry_.StartRetry(UserData::Player()->SelectCharaUID, 500, 10, 5, false, false);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  Tap(Run2Content::kResultAd);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::AD_PAUSE; }));
  // Try again, and this time the video plays.
  UseAdverts(true);
  ASSERT_TRUE(RunUntil(QuestionTakesTaps));
  Tap(UiContent::kButtonYes);
  // Step RETRY alone would not tell success from giving up, since both return there. An end total
  // above the run's 10 coins shows that the bonus was added.
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY && retry_.EndCoin() > 10; }));

  // A second result whose video fails: give up.
  UseAdverts(false);
  // The same Retry is started again without Delete. StartRetry has to bring back the offer used up
  // by the first result, or the tap below would find nothing to start.
  retry_.StartRetry(UserData::Player()->SelectCharaUID, 600, 10, 5, false, false);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  Tap(Run2Content::kResultAd);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::AD_PAUSE; }));
  ASSERT_TRUE(RunUntil(QuestionTakesTaps));
  Tap(UiContent::kButtonNo);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  EXPECT_FALSE(retry_.ResultAe()->Item(L::AdButton)->Visible);
  EXPECT_EQ(retry_.EndCoin(), 10u);
}

TEST_F(ResultTest, ShareWritesTheScreenshotFirstAndOpensTheSheetAfterIt) {
  namespace fs = std::filesystem;
  const std::string image = Share::ImagePath();
  const std::string record = Platform::Files::DataFolder() + "/share.json";
  std::error_code ec;
  // Removed beforehand, so the record read at the end can only come from this share.
  fs::remove(record, ec);
  { std::ofstream(image) << "an old run's picture"; }
  Platform::ShareSheet::ResetForTest();

  retry_.StartRetry(UserData::Player()->SelectCharaUID, 98765, 10, 5, false, false);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  // Down, then up: the share starts in the frame of the release.
  Tap(Run2Content::kResultShare);
  EXPECT_TRUE(Share::Pending());
  EXPECT_EQ(Platform::ShareSheet::OpenCount(), 0) << "not before the picture is written";
  ASSERT_TRUE(RunUntil([] { return !Share::Pending(); }));
  EXPECT_EQ(Platform::ShareSheet::OpenCount(), 1);
  ASSERT_TRUE(fs::exists(image));
  std::ifstream png(image, std::ios::binary);
  char sig[4] = {};
  png.read(sig, 4);
  // A PNG file begins with one non-letter byte followed by the letters P, N, G, hence the offset
  // of 1. The text planted above would give "n o" here.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG") << "this share's capture, not the old file";

  std::ifstream in(record);
  ASSERT_TRUE(in.good());
  const nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_EQ(j["image"], image);
  EXPECT_NE(j["text"].get<std::string>().find("987.65"), std::string::npos) << j.dump();
  EXPECT_EQ(j["text"].get<std::string>().back(), ' ');
  EXPECT_EQ(j["url"], MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::TWEET_URL));
  EXPECT_EQ(retry_.Step(), Retry::STEP::RETRY) << "sharing leaves the result open";
}

TEST_F(ResultTest, TutorialResultOnlyAnswersTheEndButton) {
  // Both trailing flags are true here; the other tests pass false for both.
  retry_.StartRetry(UserData::Player()->SelectCharaUID, 100, 1, 1, true, true);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  for (const auto& b : {Run2Content::kResultRetry, Run2Content::kResultShare, Run2Content::kResultAd}) {
    Tap(b);
    EXPECT_EQ(retry_.Step(), Retry::STEP::RETRY);
  }
  EXPECT_FALSE(Share::Pending());
  Tap(Run2Content::kResultBack);
  EXPECT_TRUE(retry_.IsEnd());
}

TEST_F(ResultTest, RetryIsCountedSixtyUpdatesAfterTheTap) {
  retry_.StartRetry(UserData::Player()->SelectCharaUID, 100, 1, 1, false, false);
  ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  Tap(Run2Content::kResultRetry);
  EXPECT_TRUE(retry_.IsRetry());
  // No baseline is needed: the trace is new for each test, and the tap on the retry button is the
  // first one that makes this sound.
  EXPECT_EQ(Count(Se(Id::Se::se001_decision)), 1);
  normal_ = false;  // the scene fades out meanwhile
  int frames = 0;
  // The bound of 100 turns a retry that never finishes into a failed count instead of an endless
  // loop.
  while (retry_.IsRetry() && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, Retry::WAIT_FRAMES);
  EXPECT_EQ(retry_.Step(), Retry::STEP::NONE);
}

}  // namespace

namespace {

// Adds free choice of the advert script to the result fixture, so that each way an advert can end
// is played through the same screen.
class ResultAdvertTest : public ResultTest {
 protected:
  static void Script(Platform::RewardVideo::Script script) {
    AdsManager::Destroy();
    Platform::RewardVideo::SetScript(script);
    AdsManager::Init();
  }
  // A new result, answered by the server, with the offer on screen.
  void NewResult(int coin) {
    // The assertion below leaves only this helper when it fails, so a caller that goes on to use
    // the result should check HasFatalFailure() first.
    retry_.StartRetry(UserData::Player()->SelectCharaUID, 777, coin, 3, false, false);
    ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
  }
  static std::shared_ptr<Popup::OneWindow> FailureWindow() {
    return std::dynamic_pointer_cast<Popup::OneWindow>(Popup::System::Head());
  }
};

TEST_F(ResultAdvertTest, EachOutcomeEndsInItsTextOrItsReward) {
  using S = Platform::RewardVideo::Script;
  using O = Platform::RewardVideo::Outcome;
  struct Row {
    const char* what;
    S script;
    bool tap_close;  // the player taps the card's close button
    int text;        // failure text, or -1 for the reward
  };
  // The script fields are support, frames to prepare, outcome and playing time in seconds. The
  // last row plays for 30 s so that the close button ends it and not the clock. Both early closes
  // expect the reward, just as a full play does.
  const Row rows[] = {
      {"no advert SDK", S{false, 3, O::FINISH, 0.1f}, false, static_cast<int>(Id::SYSTEM_TEXT::ADS_NOT_SUPPORT)},
      {"never prepared", S{true, -1, O::FINISH, 0.1f}, false, static_cast<int>(Id::SYSTEM_TEXT::ADS_INIT_ERROR)},
      {"fails while playing", S{true, 3, O::FAIL, 0.1f}, false, static_cast<int>(Id::SYSTEM_TEXT::ADS_NO_ERROR)},
      {"plays to its end", S{true, 3, O::FINISH, 0.2f}, false, -1},
      {"closed early by the SDK", S{true, 3, O::CLOSE, 0.05f}, false, -1},
      {"closed with the card's button", S{true, 3, O::FINISH, 30.0f}, true, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Script(r.script);
    // A level that is neither silent nor full, so the check after the advert tells a restored
    // volume from one left at 0 or reset to 1.
    Qv::Bgm::Volume = 0.75f;
    NewResult(10);
    if (HasFatalFailure()) return;
    // Read after the server has taken the run, so the 10 coins are already in it and any later
    // difference is the advert's.
    const int32_t credit = UserData::Player()->Credit;
    Tap(Run2Content::kResultAd);
    ASSERT_EQ(retry_.Step(), Retry::STEP::AD_WAIT);
    if (r.tap_close) {
      ASSERT_TRUE(RunUntil([] {
        auto* m = static_cast<RewardVideoManager*>(AdsManager::Instance());
        return m->RewardUtility() != nullptr && m->RewardUtility()->Showing();
      }));
      EXPECT_EQ(Qv::Bgm::Volume, 0.0f) << "silent while the advert plays";
      // The placeholder card is drawn over the result, its close button where the tap goes.
      Platform::Host::DrawNextFrame();
      Frame();
      std::vector<uint8_t> rgba;
      int w = 0, h = 0;
      ASSERT_TRUE(Platform::Host::ReadPixels(rgba, w, h));
      EXPECT_TRUE(Platform::Host::SaveScreenshot(QvTest::OutPath("result_advert_card.png")));
      const auto& b = RewardVideoManager::CLOSE_BUTTON;
      // Inside the button, clear of its centred label.
      const int px = static_cast<int>((b.X + 12.0f + 960.0f) * static_cast<float>(w) / 1920.0f);
      // Layout coordinates have their origin in the screen centre with Y upward, while pixel rows
      // run downward: y = 540 is row 0 and y = 0 is row h / 2. The 12 units therefore lead right
      // and up from the button's lower left corner.
      const int py = static_cast<int>((540.0f - (b.Y + 12.0f)) * static_cast<float>(h) / 1080.0f);
      const uint8_t* p = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4];
      // Red, green and blue must each be at least 180; 220 + 40 lies above the largest byte, so
      // there is no upper limit in effect. Alpha is not compared.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], 220, 40) << "channel " << c << " at " << px << "," << py;
      Tap({RewardVideoManager::CLOSE_BUTTON.X, RewardVideoManager::CLOSE_BUTTON.Y, RewardVideoManager::CLOSE_BUTTON.W,
           RewardVideoManager::CLOSE_BUTTON.H});
    }
    // The 10 s wait for a prepared advert is counted in frames of the game's clock.
    ASSERT_TRUE(RunUntil([&] {
      return retry_.Step() == Retry::STEP::AD_PAUSE || retry_.Step() == Retry::STEP::COIN_UP;
    }));
    EXPECT_EQ(Qv::Bgm::Volume, 0.75f) << "the music comes back in every outcome";
    EXPECT_FALSE(Network::Icon::Active) << "the connection icon is off in every outcome";
    if (r.text < 0) {
      EXPECT_EQ(retry_.Step(), Retry::STEP::COIN_UP);
      EXPECT_EQ(UserData::Player()->Credit, credit + DevServer::World::kAdsGold);
      // Lets the count-up finish, so the next row starts its result from a settled screen.
      ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
      continue;
    }
    ASSERT_EQ(retry_.Step(), Retry::STEP::AD_PAUSE);
    EXPECT_EQ(UserData::Player()->Credit, credit);
    ASSERT_TRUE(RunUntil([] { return FailureWindow() && FailureWindow()->GetState() == Popup::OneWindow::State::MAIN; }));
    EXPECT_EQ(FailureWindow()->Text(), MasterData::TextSystem()->Item(static_cast<Id::SYSTEM_TEXT>(r.text)));
    Tap(UiContent::kButtonNo);
    // Waits for the popup to be gone as well, because the next row takes whatever window is at the
    // head as its own.
    ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY && !Popup::System::Active(); }));
  }
}

TEST_F(ResultAdvertTest, TheServerForcesTheAdvertOnEveryTenthRun) {
  int forced = 0;
  for (int run = 1; run <= DevServer::World::kForceAdsEvery; ++run) {
    const int32_t credit = UserData::Player()->Credit;
    retry_.StartRetry(UserData::Player()->SelectCharaUID, 500, 20, 3, false, false);
    // Waits for any step after API_WAIT rather than for RETRY, since a forced result may already
    // have moved on to its advert.
    ASSERT_TRUE(RunUntil([&] { return retry_.Step() != Retry::STEP::API_WAIT; }));
    // No tap: a forced result starts its advert by itself in its first frame.
    Frame();
    // A run counts as forced if the flag is set or if the step has left RETRY without a tap. The
    // checks below then fail if this happens on any run before the last.
    if (!retry_.ForceAds() && retry_.Step() == Retry::STEP::RETRY) continue;
    ++forced;
    EXPECT_EQ(run, DevServer::World::kForceAdsEvery);
    EXPECT_FALSE(retry_.ResultAe()->Item(L::AdButton)->Visible) << "the offer is used up";
    ASSERT_TRUE(RunUntil([&] { return retry_.Step() == Retry::STEP::RETRY; }));
    EXPECT_EQ(UserData::Player()->Credit, credit + 20 + DevServer::World::kAdsGold);
  }
  // Also catches an advert that is never forced, in which case the checks inside the loop would
  // not have run at all.
  EXPECT_EQ(forced, 1);
}

}  // namespace
