#pragma once
// Asset::ThreadUtility: queues a callback on the shared pool (the asset code's own workers use the
// pool directly).

#include <functional>

#include "platform/io/thread_pool.h"

namespace Asset {

class ThreadUtility {
 public:
  // False when the pool has shut down; the callback is then not run.
  static bool Start(std::function<void()> callback) {
    return Platform::ThreadPool::Shared().Submit(std::move(callback));
  }
};

}  // namespace Asset
