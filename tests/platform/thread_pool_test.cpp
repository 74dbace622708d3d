#include "platform/io/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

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
  CompletionFlag done;
  ASSERT_TRUE(ThreadPool::Shared().Submit([&] { done.Set(); }));
  done.Wait();
  EXPECT_GE(ThreadPool::Shared().WorkerCount(), 2u);
}

}  // namespace
