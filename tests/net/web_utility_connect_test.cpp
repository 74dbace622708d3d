// Connect waiters and the device facts.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api_test_server.h"
#include "net/endpoints/api_tutorial.h"
#include "net/client/result_code.h"
#include "support/wait.h"

namespace {

using namespace NetTest;
using Network::Api;
using Network::ApiTutorialList;
using Network::System;

using WebUtilityConnectTest = NetFixture;

// Runs Connect waiters frame by frame against the test server, then checks the device facts that
// Init collects. A waiter test creates a request, hands it to Connect, which adds to the list
// counted by PendingCount, and pumps frames until the reply has been handled and the waiter is
// gone. The device tests install an identifier provider, call Init and look at Ready and GetIdfa.
// The provider is shared static state, so it has to be set before Init and taken out again
// afterwards.
TEST_F(WebUtilityConnectTest, OnEndRunsInTheFrameTheReplyIsHandled) {
  auto api = Api::Create<ApiTutorialList>(false);
  int calls = 0;
  bool same_frame = false;
  WebUtility::Connect<ApiTutorialList>(api, [&](ApiTutorialList& a) {
    ++calls;
    EXPECT_EQ(&a, api.get());
    EXPECT_TRUE(a.Done());
  });
  EXPECT_EQ(WebUtility::PendingCount(), 1u);
  // The step looks at calls right after the Frame that first makes Done true. A callback that came
  // one frame late would find calls still 0 there and leave same_frame false.
  QvTest::StepUntil([&] { return api->Done(); },
                    [&] {
                      Frame();
                      if (api->Done()) same_frame = calls == 1;
                    },
                    std::chrono::milliseconds(1));
  EXPECT_TRUE(same_frame);
  // Three further frames would show a waiter that stayed in the list and fired again.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(WebUtility::PendingCount(), 0u);
}

TEST_F(WebUtilityConnectTest, WithoutOnEndTheWaiterEndsQuietly) {
  auto api = Api::Create<ApiTutorialList>(false);
  WebUtility::Connect(api);
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  Frame();
  EXPECT_EQ(WebUtility::PendingCount(), 0u);
}

TEST_F(WebUtilityConnectTest, OnErrorReplacesTheRestartAndOnEndNeverRuns) {
  Server::Get().SetScript([](const Posted&) {
    Reply r;
    r.result = static_cast<int32_t>(Network::ResultCode::ERROR_API);
    return r;
  });
  auto api = Api::Create<ApiTutorialList>(false);
  // Read before Connect, so the request starts out with the default error handling that the
  // callback below has to replace.
  EXPECT_TRUE(api->OnErrorIsDefault());
  int ends = 0, errors = 0;
  WebUtility::Connect<ApiTutorialList>(
      api, [&](ApiTutorialList&) { ++ends; }, [&] { ++errors; });
  // The error first appears as a window. The test answers it by hand through result and done, and
  // only then does it expect the waiter to end.
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  Windows()[0].win->result = true;
  Windows()[0].win->done = true;
  ASSERT_GT(RunUntil([&] { return WebUtility::PendingCount() == 0; }, 10), 0);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(api->Error());
  // No scene was logged, so the restart did not happen alongside the error callback.
  EXPECT_TRUE(log_->scenes.empty());
}

TEST_F(WebUtilityConnectTest, ConnectClearDropsEveryWaiterWithoutCalls) {
  auto a = Api::Create<ApiTutorialList>(false);
  auto b = Api::Create<ApiTutorialList>(false);
  int calls = 0;
  WebUtility::Connect<ApiTutorialList>(a, [&](ApiTutorialList&) { ++calls; });
  WebUtility::Connect<ApiTutorialList>(b, [&](ApiTutorialList&) { ++calls; });
  WebUtility::ConnectClear();
  EXPECT_EQ(WebUtility::PendingCount(), 0u);
  // Clearing drops the waiters, not the requests: b still gets its reply, and by then a waiter
  // left behind would have had its chance to call.
  ASSERT_GT(RunUntil([&] { return b->Done(); }), 0);
  Frame();
  EXPECT_EQ(calls, 0);
}

TEST_F(WebUtilityConnectTest, CallbackMayStartTheNextRequestAndClearWaiters) {
  auto first = Api::Create<ApiTutorialList>(false);
  // Declared outside the callback so the second request is still reachable after the callback
  // returns.
  std::shared_ptr<ApiTutorialList> second;
  int second_ends = 0;
  WebUtility::Connect<ApiTutorialList>(first, [&](ApiTutorialList&) {
    second = Api::Create<ApiTutorialList>(false);
    WebUtility::Connect<ApiTutorialList>(second, [&](ApiTutorialList&) {
      ++second_ends;
      WebUtility::ConnectClear();  // a callback that empties the list under its own waiter
    });
  });
  // second stays null until the first callback has run, so it is tested before Done is asked.
  ASSERT_GT(RunUntil([&] { return second && second->Done(); }), 0);
  Frame();
  EXPECT_EQ(second_ends, 1);
  EXPECT_EQ(WebUtility::PendingCount(), 0u);
}

TEST(WebUtilityDeviceTest, NoAdvertisingIdentifierMeansReadyAtOnceWithEmptyId) {
  Network::DeviceInfo::SetProviderForTest(nullptr);
  WebUtility::Init();
  EXPECT_TRUE(WebUtility::Ready());
  EXPECT_TRUE(System::Ready());
  EXPECT_EQ(WebUtility::GetIdfa(), "");
  EXPECT_EQ(WebUtility::GetOs(), "Android");
}

TEST(WebUtilityDeviceTest, AnAnswerLaterMakesItReadyThen) {
  Network::DeviceInfo::IdCallback pending;
  Network::DeviceInfo::SetProviderForTest(
      [&](Network::DeviceInfo::IdCallback cb) { pending = std::move(cb); });
  WebUtility::Init();
  EXPECT_FALSE(WebUtility::Ready());
  // Init must have passed its callback to the provider by now; calling an empty std::function
  // would throw.
  ASSERT_TRUE(pending);
  pending(std::string("ad-id-1"));
  EXPECT_TRUE(WebUtility::Ready());
  EXPECT_EQ(WebUtility::GetIdfa(), "ad-id-1");

  // A late answer to an earlier request does not overwrite a newer one.
  Network::DeviceInfo::IdCallback first, second;
  // An empty callback tests false, so the first Init fills first and the next one fills second.
  Network::DeviceInfo::SetProviderForTest(
      [&](Network::DeviceInfo::IdCallback cb) { (first ? second : first) = std::move(cb); });
  WebUtility::Init();
  WebUtility::Init();
  // The answers arrive in reverse order: the newer request is served first, and "old" must then be
  // dropped.
  second(std::string("new"));
  first(std::string("old"));
  EXPECT_EQ(WebUtility::GetIdfa(), "new");
  // The provider holds references to locals of this test, so it is removed before they go out of
  // scope.
  Network::DeviceInfo::SetProviderForTest(nullptr);
  WebUtility::Init();
}

}  // namespace
