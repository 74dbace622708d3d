#pragma once
// Background work of the game (banner files and the like) on the shared pool.

#include <functional>
#include "platform/host/source_place.h"

#include "platform/io/thread_pool.h"

class ThreadUtility {
 public:
  // False when the pool has shut down (quit); the callback is then not run.
  // A callback that throws is logged under the caller's file and line.
  static bool Start(std::function<void()> callback,
                    Platform::SourcePlace where = Platform::SourcePlace::current()) {
    return Platform::ThreadPool::Shared().Submit(std::move(callback), nullptr, {}, where);
  }
};
