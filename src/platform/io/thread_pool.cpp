#include "platform/io/thread_pool.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

ThreadPool::ThreadPool(size_t workers) {
  if (workers == 0) {
    const size_t hw = std::thread::hardware_concurrency();
    workers = std::clamp<size_t>(hw / 2, 2, 4);
  }
  workers_.reserve(workers);
  for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  Shutdown();
}

bool ThreadPool::Submit(std::function<void()> job) {
  if (!job) return false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(job));
  }
  cv_.notify_one();
  return true;
}

bool ThreadPool::Running() const {
  std::lock_guard lock(mutex_);
  return !stopping_;
}

void ThreadPool::Shutdown() {
  std::lock_guard join_lock(join_mutex_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& t : workers_) {
    // A job that shuts its own pool down must not join itself.
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
  }
  for (auto& t : workers_) {
    if (t.joinable()) t.detach();
  }
  workers_.clear();
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping and drained
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      job();
    } catch (...) {
      // Nothing may cross the thread boundary; the job's own result says it failed.
    }
  }
}

namespace {
std::mutex shared_mutex;
std::unique_ptr<ThreadPool> shared_pool;
// Pools shut down at a quit stay allocated: a caller may still hold a reference to one.
std::vector<std::unique_ptr<ThreadPool>> retired_pools;
}  // namespace

ThreadPool& ThreadPool::Shared() {
  std::lock_guard lock(shared_mutex);
  // A host that quits and starts again (tests) gets a fresh pool.
  if (!shared_pool || !shared_pool->Running()) {
    if (shared_pool) retired_pools.push_back(std::move(shared_pool));
    shared_pool = std::make_unique<ThreadPool>();
  }
  return *shared_pool;
}

void ThreadPool::ShutdownShared() {
  ThreadPool* pool = nullptr;
  {
    std::lock_guard lock(shared_mutex);
    pool = shared_pool.get();
  }
  // Outside the lock: a job finishing its work may still ask for the shared pool.
  if (pool != nullptr) pool->Shutdown();
}

}  // namespace Platform
