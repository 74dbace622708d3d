/*
 * Repeats one request from a task until the check accepts a reply. The timer also runs while a
 * reply is outstanding, but a resend needs Done as well: with an interval of 5 seconds and a
 * refused reply after 7, the resend follows at once.
 */
#include "net/client/api_async.h"

#include <utility>

#include "framework/core/task.h"
#include "net/client/api.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "platform/host/clock.h"

namespace Network {

ApiAsync::ApiAsync(std::shared_ptr<Api> api, Check check, float interval)
    : api_(std::move(api)), check_(std::move(check)), interval_(interval), timer_(interval) {
  task_ = std::make_unique<Qv::Task>([this] { Update(); }, Qv::USER_CONNECT_ASYNC_UPDATE);
}

ApiAsync::~ApiAsync() {
  if (task_) task_->Clear();
}

void ApiAsync::Update() {
  if (is_done_ || !api_) return;
  // Without a check no reply is accepted, and polling goes on until Delete.
  if (api_->Done() && check_ && check_(*api_)) {
    is_done_ = true;
    return;
  }
  timer_ -= Platform::GetClock().DeltaTime();
  if (timer_ < 0.0f && api_->Done()) {
    timer_ = interval_;
    api_->AsyncRetry(false);
  }
}

void ApiAsync::Delete() {
  // Only this poller's own request: other screens' requests and waiters go on.
  System::RemoveApi(api_.get());
  WebUtility::ConnectRemove(api_.get());
  if (task_) task_->Clear();
  api_.reset();
}

}  // namespace Network
