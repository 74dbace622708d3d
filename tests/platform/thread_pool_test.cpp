#include "platform/io/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

}  // namespace
