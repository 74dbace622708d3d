// The request queue's own rules and the connection indicator's picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "api_test_server.h"
#include "framework/ae/ae_player.h"
#include "framework/core/sys.h"
#include "net/client/api_async.h"
#include "net/client/connection_icon_view.h"
#include "net/endpoints/api_tutorial.h"
#include "net/wire/common_send_data.h"
#include "platform/io/files.h"
#include "support/headless.h"
#include "tools/content/loader_content.h"

namespace {

using namespace NetTest;
using Network::Api;
using Network::ApiTutorialList;
using Network::System;

using NetworkSystemQueueTest = NetFixture;

// The first request made becomes the current one and the other two wait, so three requests give a
// queued count of 2. No frame runs in this test; the changes come from the queue calls alone.
TEST_F(NetworkSystemQueueTest, QueueKeepsCreationOrderAndClearEmptiesIt) {
  auto a = Api::Create<ApiTutorialList>(false);
  auto b = Api::Create<ApiTutorialList>(false);
  auto c = Api::Create<ApiTutorialList>(false);
  EXPECT_EQ(System::Current(), a);
  EXPECT_EQ(System::QueuedCount(), 2u);
  // Ending the current request moves the next one up at once, leaving c as the last in the queue.
  System::EndApi();
  EXPECT_EQ(System::Current(), b);
  EXPECT_TRUE(System::Active());
  // Clearing drops the current request, b, as well as the waiting c.
  System::ClearApi();
  EXPECT_FALSE(System::Active());
  EXPECT_EQ(System::Current(), nullptr);
  EXPECT_EQ(System::QueuedCount(), 0u);
  // The handles outlive the queue.
  EXPECT_FALSE(c->Done());
  // c was removed without ever being stepped, so it is neither finished nor past its first state.
  EXPECT_EQ(c->GetState(), Api::State::INIT);
}

TEST_F(NetworkSystemQueueTest, UserIdGoesIntoEveryFrameFromItsFirstStep) {
  EXPECT_FALSE(System::IsLogin());
  // Made before the user id is set, so an id taken at construction would be missing from the frame
  // checked below.
  auto before = Api::Create<ApiTutorialList>(false);
  System::SetUserId("h1");
  EXPECT_TRUE(System::IsLogin());
  // RunUntil's result has to be positive here: the condition must come true while frames are being
  // run.
  ASSERT_GT(RunUntil([&] { return before->Done(); }), 0);
  EXPECT_EQ(before->Send().hash, "h1");  // the frame is made at the first step, not at construction
}

TEST_F(NetworkSystemQueueTest, InitAndOnDestroyAreSafeToRepeat) {
  // Teardown and setup are each called twice, and the request that follows shows that one working
  // task is left.
  System::OnDestroy();
  System::OnDestroy();
  System::Init();
  System::Init();
  EXPECT_FALSE(System::Active());
  EXPECT_EQ(System::UserId(), "");
  auto api = Api::Create<ApiTutorialList>(false);
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_EQ(Server::Get().Count(), 1u);  // one task, one step per frame, one post
}

TEST_F(NetworkSystemQueueTest, AsyncRetrySendsAFinishedRequestAgainWithANewFrame) {
  auto api = Api::Create<ApiTutorialList>(false);
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  // Copied as a string, because the retry makes a new frame and the old iv is needed for the
  // comparison.
  const std::string first_iv = api->Send().iv;
  api->AsyncRetry(false);
  // The retry takes effect at once: before a further frame runs, the request is unfinished and
  // current again.
  EXPECT_FALSE(api->Done());
  EXPECT_EQ(System::Current(), api);
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  const auto posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_NE(posted[1].form.at("iv"), first_iv);
  // The resend goes out as a fresh request, with its retry field still "0".
  EXPECT_EQ(posted[1].form.at("retry"), "0");
}

// The poller sends one request over and over until its check accepts the reply, then leaves the
// queue to others.
TEST_F(NetworkSystemQueueTest, ApiAsyncResendsUntilTheCheckAcceptsThenStops) {
  int served = 0;
  Server::Get().SetScript([&](const Posted&) {
    ApiTutorialList::ResultData r;
    // Replies grow by one flag: {100}, then {100, 101}, then {100, 101, 102}. The check wants
    // three flags, so the third post is the last.
    for (int i = 0; i <= served; ++i) r.flag_ids.push_back(100 + i);
    ++served;
    Reply reply;
    reply.record = Encode(r);
    return reply;
  });
  auto api = Api::Create<ApiTutorialList>(false);
  Network::ApiAsync poller(
      api, [](Api& a) { return static_cast<ApiTutorialList&>(a).Result().flag_ids.size() >= 3; }, 0.1f);
  ASSERT_GT(RunUntil([&] { return poller.IsDone(); }), 0);
  EXPECT_EQ(Server::Get().Count(), 3u);
  // Further frames give a poller that hadn't stopped the chance to post a fourth time.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Server::Get().Count(), 3u);

  // With the poller done, a new request takes the current place, which Delete must leave alone.
  auto other = Api::Create<ApiTutorialList>(false);
  bool other_ended = false;
  WebUtility::Connect<ApiTutorialList>(other, [&](ApiTutorialList&) { other_ended = true; });
  poller.Delete();
  // Someone else's request and waiter are not the poller's to drop.
  EXPECT_EQ(System::Current(), other);
  EXPECT_EQ(WebUtility::PendingCount(), 1u);
  ASSERT_GT(RunUntil([&] { return other_ended; }), 0);
}

// Deleting a poller takes out its own request wherever it waits, and its waiters, and nothing else.
TEST_F(NetworkSystemQueueTest, ApiAsyncDeleteRemovesOnlyItsOwnRequest) {
  // Both positions are tried: the polled request is current in the first pass and waiting behind
  // the kept one in the second.
  for (const bool poller_first : {true, false}) {
    SCOPED_TRACE(poller_first);
    // Each pass counts its own posts; without the reset the second would see the first one's as
    // well.
    Server::Get().Reset();
    Server::Get().SetScript([](const Posted&) {
      Reply reply;
      reply.record = Encode(ApiTutorialList::ResultData{});
      return reply;
    });
    auto first = Api::Create<ApiTutorialList>(false);
    auto second = Api::Create<ApiTutorialList>(false);
    // These name the two handles by role, so the checks below read the same in both passes.
    const auto& polled = poller_first ? first : second;
    const auto& kept = poller_first ? second : first;
    int polled_ends = 0, kept_ends = 0;
    WebUtility::Connect<ApiTutorialList>(polled, [&](ApiTutorialList&) { ++polled_ends; });
    WebUtility::Connect<ApiTutorialList>(kept, [&](ApiTutorialList&) { ++kept_ends; });
    // The check never accepts, so the polling can't end by itself before Delete.
    Network::ApiAsync poller(
        polled, [](Api&) { return false; }, 0.1f);
    // No frame has run yet, so the polled request is removed before it is posted.
    poller.Delete();
    EXPECT_EQ(System::Current(), kept);
    EXPECT_EQ(System::QueuedCount(), 0u);
    // The waiter left is the kept request's; the polled one's went with its request and its
    // callback never runs, as polled_ends shows below.
    EXPECT_EQ(WebUtility::PendingCount(), 1u);
    ASSERT_GT(RunUntil([&] { return kept_ends == 1; }), 0);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(polled_ends, 0);
    EXPECT_EQ(kept_ends, 1);
    // The single post belongs to the kept request.
    EXPECT_EQ(Server::Get().Count(), 1u);
    EXPECT_FALSE(System::Active());
  }
}

// The indicator's animation from the package, drawn on a headless host.
class ConnectionIconTest : public ::testing::Test {
 protected:
  // The package has to be written and the variable set before the paths are reset and the system
  // is created, so that loading finds this directory. A failed assert here skips the test body,
  // but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    dir_ = QvTest::OutPath("net_icon_pkg");
    // Files from an earlier run are removed, so the test sees just what WritePackage puts there.
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(LoaderContent::WritePackage(dir_));
    setenv("QV_ASSETS_DIR", dir_.c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Qv::Sys::Create();
  }
  // The icon goes first, then the world. The paths are reset once more after the variable is
  // unset, so later tests don't keep this package's directory.
  void TearDown() override {
    Network::Icon::OnDestroy();
    QvTest::ResetWorld();
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
  }
  std::string dir_;
};

// The icon outlasts its active flag by a short while, measured here in frames.
TEST_F(ConnectionIconTest, LoadsTheAnimationAndShowsItWhileActiveAndBriefly) {
  Network::Icon::Init();
  const auto& player = Network::ConnectionIconView::Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->Ready());
  Network::Icon::Active = true;
  Network::Icon::Update();
  EXPECT_TRUE(Network::Icon::Displayed());
  Network::Icon::Active = false;
  int frames = 0;
  // The bound of 100 ends the loop if the icon never hides, and the upper check below then fails
  // instead of the test hanging.
  while (Network::Icon::Displayed() && frames < 100) {
    // A frame is run before each Update, so the count is the number of frames the icon stayed
    // after Active was cleared.
    QvTest::RunFrames(1);
    Network::Icon::Update();
    ++frames;
  }
  EXPECT_GE(frames, 11);
  EXPECT_LE(frames, 13);
  // TearDown calls this again, so a second call has to be harmless.
  Network::Icon::OnDestroy();
  EXPECT_EQ(Network::ConnectionIconView::Player(), nullptr);
  Network::Icon::Update();  // after teardown: nothing to draw, nothing breaks
}

}  // namespace
