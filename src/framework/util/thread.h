#pragma once
// Queues work on the platform's shared thread pool. The callback runs on a pool thread.

#include <functional>

#include "platform/io/thread_pool.h"

namespace Qv {

class Thread {
 public:
  // False when the pool has shut down; the callback is then not run.
  static bool Start(std::function<void()> callback) {
    return Platform::ThreadPool::Shared().Submit(std::move(callback));
  }
};

}  // namespace Qv
