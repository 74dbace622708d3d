#include "platform/io/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/pool_activity.h"
#include "support/log_capture.h"

namespace {

using Platform::CompletionFlag;
using Platform::ThreadPool;

TEST(ThreadPoolTest, RunsEveryJobAndPublishesResults) {
  ThreadPool pool(3);
  EXPECT_EQ(pool.WorkerCount(), 3u);
  constexpr int kJobs = 200;
  std::vector<int> results(kJobs, 0);
  std::vector<CompletionFlag> flags(kJobs);
  for (int i = 0; i < kJobs; ++i) {
    ASSERT_TRUE(pool.Submit([&, i] {
      results[i] = i * i;  // plain write, made visible by the flag's release
      flags[i].Set();
    }));
  }
  for (int i = 0; i < kJobs; ++i) {
    flags[i].Wait();
    ASSERT_TRUE(flags[i].IsSet());
    EXPECT_EQ(results[i], i * i);
  }
}

TEST(ThreadPoolTest, ShutdownDrainsQueueAndIsIdempotent) {
  std::atomic<int> ran{0};
  auto pool = std::make_unique<ThreadPool>(1);
  CompletionFlag gate;
  pool->Submit([&] {
    gate.Wait();
    ++ran;
  });
  for (int i = 0; i < 10; ++i) pool->Submit([&] { ++ran; });
  gate.Set();
  pool->Shutdown();
  EXPECT_EQ(ran.load(), 11);
  EXPECT_FALSE(pool->Running());
  EXPECT_FALSE(pool->Submit([&] { ++ran; }));
  pool->Shutdown();
  pool.reset();  // destructor after Shutdown
  EXPECT_EQ(ran.load(), 11);
}

TEST(ThreadPoolTest, ThrowingJobDoesNotKillTheWorker) {
  ThreadPool pool(1);
  CompletionFlag done;
  pool.Submit([] { throw std::runtime_error("bad file"); });
  pool.Submit([&] { done.Set(); });
  done.Wait();
  EXPECT_TRUE(done.IsSet());
  EXPECT_FALSE(pool.Submit(nullptr));
}

TEST(ThreadPoolTest, CompletionFlagReset) {
  CompletionFlag f;
  EXPECT_FALSE(f.IsSet());
  f.Set();
  EXPECT_TRUE(f.IsSet());
  f.Reset();
  EXPECT_FALSE(f.IsSet());
}

TEST(ThreadPoolTest, SharedPoolRunsJobs) {
  ThreadPool::StartShared();  // what a host start does (an earlier test may have quit one)
  CompletionFlag done;
  ASSERT_TRUE(ThreadPool::Shared().Submit([&] { done.Set(); }));
  done.Wait();
  EXPECT_GE(ThreadPool::Shared().WorkerCount(), 2u);
}

// A job that throws is logged with its name (or its caller's file and line) and its owner is told, so
// whoever polls the job's result is not left waiting.
TEST(ThreadPoolTest, FailedJobsAreLoggedAndTheirOwnerIsTold) {
  struct Case {
    const char* name;
    std::string logged_as;
  };
  for (const Case& c : {Case{"banner read", "banner read"}, Case{nullptr, "thread_pool_test.cpp:"}}) {
    QvTest::LogCapture log;
    ThreadPool pool(1);
    CompletionFlag told;
    std::string what;
    ASSERT_TRUE(pool.Submit([] { throw std::runtime_error("disk gone"); }, c.name,
                            [&](const std::string& w) {
                              what = w;
                              told.Set();
                            }));
    told.Wait();
    EXPECT_EQ(what, "disk gone");
    // The line is written before the owner is told.
    EXPECT_TRUE(log.Has({"job", c.logged_as, "disk gone"})) << c.logged_as;
  }
  // A job that runs normally never calls its failure handler.
  ThreadPool pool(1);
  bool called = false;
  CompletionFlag done;
  ASSERT_TRUE(pool.Submit([&] { done.Set(); }, "fine", [&](const std::string&) { called = true; }));
  done.Wait();
  pool.Shutdown();
  EXPECT_FALSE(called);
}

// The shared pool refuses work once the game has quit, and runs nothing it was handed then; a host
// that starts again gets workers again.
TEST(ThreadPoolTest, SharedPoolRefusesJobsAfterShutdown) {
  ThreadPool::StartShared();
  ThreadPool::ShutdownShared();
  std::atomic<bool> ran{false};
  EXPECT_FALSE(ThreadPool::Shared().Submit([&] { ran = true; }));
  EXPECT_FALSE(ThreadPool::Shared().Running());
  EXPECT_EQ(ThreadPool::Shared().WorkerCount(), 0u);
  ThreadPool::StartShared();
  CompletionFlag done;
  ASSERT_TRUE(ThreadPool::Shared().Submit([&] { done.Set(); }));
  done.Wait();
  EXPECT_FALSE(ran.load());
}

// A fixed-step frame holds jobs back: none runs until the hold ends, then all run in the order they
// came; what is held counts as in flight, and a shutdown runs what was held.
TEST(ThreadPoolTest, HeldJobsRunOnlyWhenTheHoldEnds) {
  ThreadPool pool(1);
  Platform::HoldPoolJobs(true);
  std::vector<int> order;
  std::atomic<int> ran{0};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(pool.Submit([&, i] {
      order.push_back(i);  // one worker: no lock needed
      ran.fetch_add(1);
    }));
  }
  EXPECT_EQ(Platform::PoolJobsHeldBack(), 5u) << "a job went to a worker during the hold";
  EXPECT_EQ(ran.load(), 0) << "a held job ran during the hold";
  EXPECT_EQ(Platform::PoolJobsInFlight(), 5u);
  Platform::HoldPoolJobs(false);
  while (Platform::PoolJobsInFlight() != 0) std::this_thread::yield();
  EXPECT_EQ(ran.load(), 5);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

  Platform::HoldPoolJobs(true);
  ASSERT_TRUE(pool.Submit([&] { ran.fetch_add(1); }));
  pool.Shutdown();
  Platform::HoldPoolJobs(false);
  EXPECT_EQ(ran.load(), 6) << "the shutdown dropped a held job";
  EXPECT_EQ(Platform::PoolJobsInFlight(), 0u);
}

// Waiting on a held job's flag hands the held jobs over instead of waiting for ever; on the main thread
// the wait also lands the other jobs handed over, so none of them runs on into the frame.
TEST(ThreadPoolTest, WaitingOnAHeldJobDoesNotDeadlock) {
  ThreadPool pool(2);
  Platform::HoldPoolJobs(true);
  CompletionFlag mine;
  std::atomic<bool> other_done{false};
  // The other job ends only after the waited one: the wait must land it too, not just its own.
  ASSERT_TRUE(pool.Submit([&] {
    while (!mine.IsSet()) std::this_thread::yield();
    other_done.store(true);
  }));
  ASSERT_TRUE(pool.Submit([&] { mine.Set(); }));
  mine.Wait();
  EXPECT_TRUE(mine.IsSet());
  EXPECT_TRUE(other_done.load()) << "a job handed over by the wait was still running after it";
  // Jobs submitted after the wait are held again.
  std::atomic<bool> later{false};
  ASSERT_TRUE(pool.Submit([&] { later.store(true); }));
  EXPECT_EQ(Platform::PoolJobsHeldBack(), 1u);
  EXPECT_FALSE(later.load());
  Platform::HoldPoolJobs(false);
  pool.Shutdown();
  EXPECT_TRUE(later.load());
}

}  // namespace
