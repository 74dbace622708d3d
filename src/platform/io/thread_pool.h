#pragma once
// Fixed worker threads for background loads (atlases, Ae files, banner files, master data), and the
// flag a worker sets when its result is ready for the main thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include "platform/host/source_place.h"
#include <string>
#include <thread>
#include <vector>

namespace Platform {

// Set once by the worker after its results are written; the main thread polls IsSet. Release on
// Set and acquire on IsSet make those results visible to whoever sees the flag.
class CompletionFlag {
 public:
  void Set() {
    done_.store(true, std::memory_order_release);
    done_.notify_all();
  }
  bool IsSet() const { return done_.load(std::memory_order_acquire); }
  void Reset() { done_.store(false, std::memory_order_relaxed); }
  // Blocks until Set (teardown paths that must not free what a worker still writes). Held jobs are
  // handed to their workers first: the one waited for may be among them.
  void Wait() const;

 private:
  std::atomic<bool> done_{false};
};

class ThreadPool {
 public:
  // workers == 0 picks a small number from the machine (2..4).
  explicit ThreadPool(size_t workers = 0);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Told on the worker, with the exception's text, when a job throws: the job's owner marks its
  // result failed here (a waiter polling the job's flag would otherwise wait for ever).
  using FailureFn = std::function<void(const std::string& what)>;

  // Queues a job; false (job dropped) after Shutdown. A job that throws is caught on its worker and
  // logged with its name (the caller's file and line when it has none), then `on_failure` runs.
  bool Submit(std::function<void()> job, const char* name = nullptr, FailureFn on_failure = {},
              Platform::SourcePlace where = Platform::SourcePlace::current());
  // Runs what is already queued, then joins the workers. Safe to call twice, and from the
  // destructor.
  void Shutdown();
  size_t WorkerCount() const { return workers_.size(); }
  bool Running() const;

  // The pool shared by the game (Qv::Thread, ThreadUtility, loaders), created on first use. After
  // ShutdownShared it is the stopped pool, which refuses every job, until the host starts again.
  static ThreadPool& Shared();
  // Called at quit; the shared pool refuses jobs afterwards.
  static void ShutdownShared();
  // Called by the host's start-up: a host that quit and starts again (tests) gets fresh workers.
  static void StartShared();

#if defined(QV_DEVELOP)
  // Tests: every job of this name (empty: none) throws on its worker instead of running.
  static void FailJobsNamedForTest(std::string name);
#endif

 private:
  struct Job {
    std::function<void()> run;
    FailureFn on_failure;
    const char* name = nullptr;
    Platform::SourcePlace where;
  };
  void WorkerLoop();
  static void RunJob(Job& job);
  void ReleaseHeld();
  friend void ReleaseHeldPoolJobs();

  std::mutex join_mutex_;  // one Shutdown joins at a time
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> queue_;             // guarded by mutex_
  std::deque<Job> held_;              // guarded by mutex_: submitted while jobs are held
  bool stopping_ = false;             // guarded by mutex_
  std::vector<std::thread> workers_;  // written by the constructor and Shutdown only
};

}  // namespace Platform
