/*
 * Lets callers wait for a request without polling it themselves. ConnectApi stores a waiter in
 * list_ with its own task, and that task runs Step until the request is done or has failed, then
 * the waiter is removed. The list owns the waiters, so dropping one means clearing its task first.
 * The rest supplies the advertising identifier and the date string.
 */
#include "net/client/web_utility.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "framework/core/task.h"
#include "net/client/api.h"
#include "net/client/device_info.h"

struct WebUtility::Waiter {
  std::shared_ptr<Network::Api> api;
  std::function<void(Network::Api&)> on_end;
  Qv::Task task;
};

void WebUtility::ConnectApi(std::shared_ptr<Network::Api> api, std::function<void(Network::Api&)> on_end,
                            std::function<void()> on_error) {
  if (!api) return;
  if (on_error) api->SetOnError(std::move(on_error));
  auto waiter = std::make_shared<Waiter>();
  waiter->api = std::move(api);
  waiter->on_end = std::move(on_end);
  Waiter* raw = waiter.get();
  // The callback holds a raw pointer because a shared one, kept inside the waiter's own task,
  // would make the waiter own itself and never be freed.
  waiter->task.Set([raw] { Step(raw); }, Qv::USER_CONNECT_UPDATE);
  list_.push_back(std::move(waiter));
}

void WebUtility::Step(Waiter* waiter) {
  // Keep the waiter alive through the call: a callback may clear every waiter.
  std::shared_ptr<Waiter> self;
  for (auto it = list_.begin(); it != list_.end(); ++it) {
    if (it->get() != waiter) continue;
    self = *it;
    break;
  }
  if (!self) {
    waiter->task.Clear();
    return;
  }
  // A failed request skips on_end and falls through to the removal below.
  if (!self->api->Error()) {
    if (!self->api->Done()) return;
    if (self->on_end) self->on_end(*self->api);
  }
  self->task.Clear();
  // Removes by value, not by the iterator found above, since on_end may have changed the list; an
  // entry already gone is harmless.
  list_.remove(self);
}

void WebUtility::ConnectClear() {
  for (const auto& w : list_) w->task.Clear();
  list_.clear();
}

void WebUtility::ConnectRemove(const Network::Api* api) {
  if (api == nullptr) return;
  list_.remove_if([api](const std::shared_ptr<Waiter>& w) {
    if (w->api.get() != api) return false;
    w->task.Clear();
    return true;
  });
}

void WebUtility::Init() {
  idfa_.reset();
  // The callback keeps this number, so an answer to an earlier Init no longer matches and cannot
  // overwrite idfa_.
  const int generation = ++idfa_generation_;
  Network::DeviceInfo::RequestAdvertisingId([generation](std::optional<std::string> id) {
    if (generation != idfa_generation_) return;
    idfa_ = id.value_or(std::string());
  });
}

std::string WebUtility::GetDateString() {
  return GetDateString(std::chrono::system_clock::now());
}

std::string WebUtility::GetDateString(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto since_epoch = when.time_since_epoch();
  auto secs = duration_cast<seconds>(since_epoch);
  auto millis = duration_cast<milliseconds>(since_epoch - secs).count();
  if (millis < 0) {  // before 1970: floor, not truncate
    // One millisecond before 1970 gives secs 0 and millis -1, which become -1 and 999.
    millis += 1000;
    secs -= seconds(1);
  }
  const std::time_t t = static_cast<std::time_t>(secs.count());
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", (local.tm_year + 1900) % 10000,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return buf;
}
