#include "platform/io/thread_pool.h"

#include <SDL2/SDL_log.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/host/task_name.h"
#include "platform/io/pool_activity.h"

namespace Platform {
namespace {
// Jobs queued, held or running in any pool, from Submit to the end of their run.
std::atomic<size_t> jobs_in_flight{0};
// Of those, the ones held back (see HoldPoolJobs).
std::atomic<size_t> jobs_held{0};
std::atomic<bool> hold_jobs{false};
thread_local bool on_worker = false;

// Every pool alive, so the end of a hold reaches each one's held jobs.
std::mutex& PoolsMutex() {
  // Never destroyed: a pool with static storage may be torn down after any function-local static.
  static std::mutex* m = new std::mutex;
  return *m;
}
std::vector<ThreadPool*>& Pools() {
  static auto* pools = new std::vector<ThreadPool*>;  // never destroyed, as above
  return *pools;
}
}  // namespace

size_t PoolJobsInFlight() {
  return jobs_in_flight.load(std::memory_order_acquire);
}

bool PoolJobsHeld() {
  return hold_jobs.load(std::memory_order_acquire);
}

size_t PoolJobsHeldBack() {
  return jobs_held.load(std::memory_order_acquire);
}

void HoldPoolJobs(bool hold) {
  hold_jobs.store(hold, std::memory_order_release);
  if (!hold) ReleaseHeldPoolJobs();
}

void ReleaseHeldPoolJobs() {
  std::lock_guard lock(PoolsMutex());
  for (ThreadPool* pool : Pools()) pool->ReleaseHeld();
}

void WaitForReleasedPoolJobs() {
  if (on_worker) return;  // its own job counts as running: waiting here would never end
  while (jobs_in_flight.load(std::memory_order_acquire) > jobs_held.load(std::memory_order_acquire))
    std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void CompletionFlag::Wait() const {
  if (IsSet()) return;
  if (PoolJobsHeld()) ReleaseHeldPoolJobs();
  done_.wait(false, std::memory_order_acquire);
  if (PoolJobsHeld()) WaitForReleasedPoolJobs();
}

ThreadPool::ThreadPool(size_t workers) {
  if (workers == 0) {
    const size_t hw = std::thread::hardware_concurrency();
    workers = std::clamp<size_t>(hw / 2, 2, 4);
  }
  workers_.reserve(workers);
  for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  std::lock_guard lock(PoolsMutex());
  Pools().push_back(this);
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(PoolsMutex());
    std::erase(Pools(), this);
  }
  Shutdown();
}

void ThreadPool::ReleaseHeld() {
  {
    std::lock_guard lock(mutex_);
    if (held_.empty()) return;
    jobs_held.fetch_sub(held_.size(), std::memory_order_acq_rel);
    for (Job& job : held_) queue_.push_back(std::move(job));
    held_.clear();
  }
  cv_.notify_all();
}

namespace {
#if defined(QV_DEVELOP)
std::mutex fail_mutex;
std::string fail_name;  // guarded by fail_mutex
#endif
}  // namespace

#if defined(QV_DEVELOP)
void ThreadPool::FailJobsNamedForTest(std::string name) {
  std::lock_guard lock(fail_mutex);
  fail_name = std::move(name);
}
#endif

bool ThreadPool::Submit(std::function<void()> job, const char* name, FailureFn on_failure,
                        Platform::SourcePlace where) {
  if (!job) return false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_in_flight.fetch_add(1, std::memory_order_acq_rel);
    if (hold_jobs.load(std::memory_order_acquire)) {
      jobs_held.fetch_add(1, std::memory_order_acq_rel);
      held_.push_back(Job{std::move(job), std::move(on_failure), name, where});
      return true;
    }
    queue_.push_back(Job{std::move(job), std::move(on_failure), name, where});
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
    // What a hold kept back is run like the rest of the queue.
    jobs_held.fetch_sub(held_.size(), std::memory_order_acq_rel);
    for (Job& job : held_) queue_.push_back(std::move(job));
    held_.clear();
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

void ThreadPool::RunJob(Job& job) {
  std::string what;
  try {
#if defined(QV_DEVELOP)
    {
      std::lock_guard lock(fail_mutex);
      if (!fail_name.empty() && job.name != nullptr && fail_name == job.name)
        throw std::runtime_error("failure injected by a test");
    }
#endif
    job.run();
    return;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  // Nothing may cross the thread boundary: the failure is logged and handed to the job's owner.
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "thread pool: job %s failed: %s",
               TaskName(job.name, job.where).c_str(), what.c_str());
  if (!job.on_failure) return;
  try {
    job.on_failure(what);
  } catch (...) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "thread pool: failure handler of job %s threw",
                 TaskName(job.name, job.where).c_str());
  }
}

void ThreadPool::WorkerLoop() {
  on_worker = true;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping and drained
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    RunJob(job);
    job = Job{};  // what the job captured goes before it counts as done
    jobs_in_flight.fetch_sub(1, std::memory_order_acq_rel);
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
  if (!shared_pool) shared_pool = std::make_unique<ThreadPool>();
  return *shared_pool;
}

void ThreadPool::StartShared() {
  std::lock_guard lock(shared_mutex);
  if (shared_pool && shared_pool->Running()) return;
  if (shared_pool) retired_pools.push_back(std::move(shared_pool));
  shared_pool = std::make_unique<ThreadPool>();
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
