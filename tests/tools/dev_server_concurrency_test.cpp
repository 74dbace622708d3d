// Requests of one account run one after the other: many clients at once lose no update, and draws never
// spend more than the balance.

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "dev_server_peer.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_stage.h"
#include "tools/dev_server/user_state.h"

namespace {

using namespace Network;
using DevPeer::Bytes;
using DevPeer::Request;

// Signs up one account on a new server. All threads of a test then send requests under that same
// hash, which is what makes them compete.
class DevServerConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = DevPeer::StartServer();
    ApiCreate::SendData create;
    create.name = "いそがしい";
    Request signup(ApiCreate::method, "", Bytes(create));
    auto r = DevPeer::Record<ApiCreate::ResultData>(signup.Post(server_->Port()), signup);
    ASSERT_TRUE(r && r->hash);
    hash_ = *r->hash;
  }
  void TearDown() override { server_->Stop(); }

  // Reads the stored account straight from the database, not through a request. The tests call it
  // only before their threads start or after they are joined, so it never sees a half-finished
  // round.
  nlohmann::json Player() { return server_->Db().LoadUser(hash_).value_or(nlohmann::json::object()); }

  std::unique_ptr<DevServer::Server> server_;
  std::string hash_;
};

TEST_F(DevServerConcurrencyTest, FiftyClientsTimesAHundredRunsGiveExactTotals) {
  constexpr int kThreads = 50, kRuns = 100, kGold = 3, kTime = 7;
  // Gold is compared as a difference from this snapshot, because an account may start with some.
  // Play time and runs are expected to start at zero.
  const nlohmann::json start = Player();
  std::atomic<int> done{0}, refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRuns; ++i) {
        ApiStageResult::SendData s;
        s.stage_id = 1;
        s.score = 100;
        s.gold = kGold;
        s.time = kTime;
        // Built anew for each run: the server answers a repeated frame with its kept reply, which
        // would not count as another run.
        Request run(ApiStageResult::method, hash_, Bytes(s));
        const auto answer = run.Post(server_->Port());
        const int32_t result = DevPeer::Result(answer);
        if (result != 0) {
          ADD_FAILURE() << answer.error << " status " << answer.status << " result " << result << " "
                        << DevPeer::Envelope(answer).value_or(Api::CommonResultData{}).error.value_or("");
        }
        (result == 0 ? done : refused).fetch_add(1);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(done.load(), kThreads * kRuns);
  EXPECT_EQ(refused.load(), 0);
  const nlohmann::json end = Player();
  // 50 threads times 100 runs make 5000, so gold must grow by 15000 and play time reach 35000. One
  // lost update makes a total fall short.
  const int64_t n = kThreads * kRuns;
  EXPECT_EQ(DevServer::Int(end, "money"), DevServer::Int(start, "money") + n * kGold);
  EXPECT_EQ(DevServer::Int(end, "total_money"), DevServer::Int(start, "total_money") + n * kGold);
  EXPECT_EQ(DevServer::Int(end, "total_play_time"), n * kTime);
  EXPECT_EQ(DevServer::Int(end, "runs"), n);
}

TEST_F(DevServerConcurrencyTest, TwentyDrawsAtOnceWithGoldForOneGiveOneCharacter) {
  constexpr int kThreads = 20;
  auto player = Player();
  // Set outright, so the test doesn't depend on what a new account starts with.
  player["money"] = 1000;  // one single gold draw
  ASSERT_TRUE(server_->Db().SaveUser(hash_, player));
  std::atomic<int> done{0}, refused{0};
  // Holds every thread until the twentieth arrives, so that the draws go out as close together as
  // possible.
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      ApiGachaPlay::SendData s;
      s.gacha_id = 1;
      s.button_id = 11;
      // Prepared before the barrier, so only the sending is left afterwards.
      Request draw(ApiGachaPlay::method, hash_, Bytes(s));
      start.arrive_and_wait();
      // Result 1004 is the expected refusal. Any other error adds 1000 to the refused count, so
      // the check for 19 below can't pass by accident.
      const int32_t result = DevPeer::Result(draw.Post(server_->Port()));
      (result == 0 ? done : refused).fetch_add(result == 0 || result == 1004 ? 1 : 1000);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(done.load(), 1);
  EXPECT_EQ(refused.load(), kThreads - 1);
  const nlohmann::json end = Player();
  // The balance must end at exactly zero, with one character to show for it: neither a second
  // payment nor a free draw.
  EXPECT_EQ(DevServer::Int(end, "money"), 0);
  EXPECT_EQ(end["charas"].size(), 1u);
}

}  // namespace
