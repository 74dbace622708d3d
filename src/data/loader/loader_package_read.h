#pragma once
// Loader::PackageRead: one package resource read on the thread pool, for the asynchronous package
// loads. The worker writes the bytes, then sets the flag; the main thread polls Done once per frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/package.h"
#include "platform/io/thread_pool.h"

namespace Loader {

class PackageRead {
 public:
  // Starts reading `name` (at once on this thread when the pool has shut down).
  static std::shared_ptr<PackageRead> Start(std::string_view name) {
    auto r = std::make_shared<PackageRead>();
    r->name_ = std::string(name);
    auto job = [r] {
      r->ok_ = !r->name_.empty() && Platform::Package::Read(r->name_, r->bytes_);
      if (!r->ok_) r->bytes_.clear();
      r->done_.Set();
    };
    if (!Platform::ThreadPool::Shared().Submit(job)) job();
    return r;
  }

  bool Done() const { return done_.IsSet(); }
  // Valid once Done.
  bool Ok() const { return ok_; }
  const std::string& Name() const { return name_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  std::string name_;
  std::vector<uint8_t> bytes_;  // worker writes before done_
  bool ok_ = false;             // worker writes before done_
  Platform::CompletionFlag done_;
};

}  // namespace Loader
