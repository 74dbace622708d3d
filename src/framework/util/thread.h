#pragma once
// Queues work on the platform's shared thread pool. The callback runs on a pool thread.

#include <functional>
#include "platform/host/source_place.h"

#include "platform/io/thread_pool.h"

namespace Qv {

class Thread {
 public:
  // False when the pool has shut down; the callback is then not run.
  // A callback that throws is logged under the caller's file and line.
  static bool Start(std::function<void()> callback,
                    Platform::SourcePlace where = Platform::SourcePlace::current()) {
    return Platform::ThreadPool::Shared().Submit(std::move(callback), nullptr, {}, where);
  }
};

}  // namespace Qv
