#pragma once
// Background work of the game (banner files and the like) on the shared pool.

#include <functional>

#include "platform/io/thread_pool.h"

class ThreadUtility {
 public:
  // False when the pool has shut down (quit); the callback is then not run.
  static bool Start(std::function<void()> callback) {
    return Platform::ThreadPool::Shared().Submit(std::move(callback));
  }
};
