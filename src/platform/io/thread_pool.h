#pragma once
// Fixed worker threads for background loads (atlases, Ae files, banner files, master data), and the
// flag a worker sets when its result is ready for the main thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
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
  // Blocks until Set (teardown paths that must not free what a worker still writes).
  void Wait() const { done_.wait(false, std::memory_order_acquire); }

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

  // Queues a job; false (job dropped) after Shutdown. A job that throws is caught on its worker:
  // jobs report failure through their own results, never by exceptions.
  bool Submit(std::function<void()> job);
  // Runs what is already queued, then joins the workers. Safe to call twice, and from the
  // destructor.
  void Shutdown();
  size_t WorkerCount() const { return workers_.size(); }
  bool Running() const;

  // The pool shared by the game (Qv::Thread, ThreadUtility, loaders), created on first use.
  static ThreadPool& Shared();
  // Called once at quit; the shared pool refuses jobs afterwards.
  static void ShutdownShared();

 private:
  void WorkerLoop();

  std::mutex join_mutex_;  // one Shutdown joins at a time
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;  // guarded by mutex_
  bool stopping_ = false;                    // guarded by mutex_
  std::vector<std::thread> workers_;         // written by the constructor and Shutdown only
};

}  // namespace Platform
