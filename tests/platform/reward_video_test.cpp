// The desktop advert SDK stand-in: its setting, the frames it takes to prepare, and callbacks that come
// on the main loop in later frames, never inside the call that caused them.

#include "platform/device/reward_video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using Platform::RewardVideo;

TEST(RewardVideoScript, TheSettingReadsAsTheScript) {
  using O = RewardVideo::Outcome;
  struct Row {
    const char* text;
    bool ok;
    RewardVideo::Script script;
  };
  // A setting changes only what it names: "prepare=5,finish=2.5" leaves the outcome at FINISH, and
  // "close=1" keeps the 30 frames. The word "never" is held as a frame count of -1.
  const Row rows[] = {
      {"", true, {}},
      {"unsupported", true, {false, 30, O::FINISH, 3.0f}},
      {"never", true, {true, -1, O::FINISH, 3.0f}},
      {"prepare=5,finish=2.5", true, {true, 5, O::FINISH, 2.5f}},
      {"close=1", true, {true, 30, O::CLOSE, 1.0f}},
      {"prepare=0,fail=0.5", true, {true, 0, O::FAIL, 0.5f}},
      {"prepare=4,refuse", true, {true, 4, O::FINISH, 3.0f, true}},
      {"refuse=1", false, {}},
      {"prepare=-3", false, {}},
      {"finish=abc", false, {}},
      {"unsupported=1", false, {}},
      {"prepare=5,,", false, {}},
      {"sometimes", false, {}},
  };
  for (const Row& r : rows) {
    // Filled with values that differ from the defaults, so the comparison shows that ParseScript
    // writes every field, and that a refused text leaves the defaults rather than the old content.
    RewardVideo::Script s{false, 99, O::FAIL, 9.0f};
    EXPECT_EQ(RewardVideo::ParseScript(r.text, s), r.ok) << r.text;
    EXPECT_EQ(s, r.script) << r.text;
  }
}

class RewardVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost());
    QvTest::ResetWorld();
  }
  void TearDown() override {
    QvTest::ResetWorld();
    // The script is static and would otherwise carry over into the next test.
    RewardVideo::ResetScriptForTest();
  }
  // Sets the script before the component exists, so that it starts under it. The callbacks hold
  // the fixture's pointer; TearDown resets the world while calls_ is still there.
  RewardVideo* Make(RewardVideo::Script s) {
    RewardVideo::SetScript(s);
    auto* object = Platform::SceneObject::Create("sdk");
    object->KeepAcrossScenes();
    auto* sdk = object->Attach<RewardVideo>();
    RewardVideo::Listener l;
    l.prepared = [this](std::string_view) { calls_.push_back("prepared"); };
    l.started = [this](std::string_view, std::string_view) { calls_.push_back("started"); };
    l.finished = [this](std::string_view, std::string_view) { calls_.push_back("finished"); };
    l.failed = [this](std::string_view, std::string_view) { calls_.push_back("failed"); };
    l.closed = [this](std::string_view, std::string_view) { calls_.push_back("closed"); };
    sdk->InitRewardVideo(std::move(l));
    return sdk;
  }
  std::vector<std::string> calls_;
};

TEST_F(RewardVideoTest, PreparedAfterItsFramesThenPlaysForItsSeconds) {
  RewardVideo* sdk = Make({true, 4, RewardVideo::Outcome::FINISH, 0.5f});
  EXPECT_FALSE(sdk->Play()) << "nothing prepared yet";
  // With four frames to prepare, three are not enough and the next one completes it.
  QvTest::RunFrames(3);
  EXPECT_FALSE(sdk->IsPrepared());
  QvTest::RunFrames(1);
  EXPECT_TRUE(sdk->IsPrepared());
  EXPECT_EQ(calls_, std::vector<std::string>{"prepared"});
  sdk->Owner()->SetActive(false);  // an asleep wrapper does not stop the SDK
  ASSERT_TRUE(sdk->Play());
  EXPECT_TRUE(sdk->Showing());
  EXPECT_EQ(calls_.size(), 1u) << "no callback inside Play";
  QvTest::RunFrames(1);
  EXPECT_EQ(calls_.back(), "started");
  // Half a second is 30 steps. This makes 29 since Play, so the advert must still show; the next
  // three pass the end with a margin.
  QvTest::RunFrames(28);
  EXPECT_TRUE(sdk->Showing());
  QvTest::RunFrames(3);  // half a second of 1/60 s steps, give or take the float sum
  EXPECT_FALSE(sdk->Showing());
  EXPECT_EQ(calls_, (std::vector<std::string>{"prepared", "started", "finished"}));
}

TEST_F(RewardVideoTest, TheCardsCloseButtonAndTheScriptedOutcomes) {
  RewardVideo* sdk = Make({true, 1, RewardVideo::Outcome::FINISH, 10.0f});
  QvTest::RunFrames(1);
  ASSERT_TRUE(sdk->Play());
  QvTest::RunFrames(3);
  // The script would play for ten seconds, so an end after a few frames can only come from Close.
  // Its callback also waits for the next frame.
  sdk->Close();
  QvTest::RunFrames(1);
  EXPECT_EQ(calls_.back(), "closed");
  EXPECT_FALSE(sdk->Showing());
  QvTest::RunFrames(1);
  EXPECT_TRUE(sdk->IsPrepared()) << "the next advert is prepared after this one";

  // The first object is persistent and still reports into calls_, so it goes before the list is
  // cleared for the second one.
  Platform::SceneObject::Destroy(sdk->Owner());
  calls_.clear();
  RewardVideo* failing = Make({true, 0, RewardVideo::Outcome::FAIL, 0.1f});
  QvTest::RunFrames(1);
  ASSERT_TRUE(failing->Play());
  // A tenth of a second is about six frames. The rest leaves time for another "prepared", which is
  // why only the first three entries are compared.
  QvTest::RunFrames(10);
  ASSERT_GE(calls_.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls_.begin(), calls_.begin() + 3),
            (std::vector<std::string>{"prepared", "started", "failed"}));
}

}  // namespace
