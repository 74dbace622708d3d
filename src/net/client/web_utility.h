#pragma once
// Helpers of the server client shared by every request: the connect waiters through which screens learn
// that a request has finished, the device facts several send records carry, and the frame's date.

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Qv {
class Task;
}

namespace Network {
class Api;
}

class WebUtility {
 public:
  // Waits for api at USER_CONNECT_UPDATE (after the network task), then calls on_end(api) in the frame the
  // reply came in. An abandoned request ends its waiter without a call. A given on_error replaces the
  // request's default give-up (the restart) after an API error.
  template <class T>
  static void Connect(const std::shared_ptr<T>& api,
                      std::type_identity_t<std::function<void(T&)>> on_end = {},
                      std::function<void()> on_error = {}) {
    std::function<void(Network::Api&)> end;
    if (on_end) end = [f = std::move(on_end)](Network::Api& a) { f(static_cast<T&>(a)); };
    ConnectApi(api, std::move(end), std::move(on_error));
  }
  static void ConnectApi(std::shared_ptr<Network::Api> api, std::function<void(Network::Api&)> on_end,
                         std::function<void()> on_error);
  // Drops every pending waiter without calls (the fatal restart).
  static void ConnectClear();
  // Drops the waiters of one request without calls.
  static void ConnectRemove(const Network::Api* api);
  static size_t PendingCount() { return list_.size(); }

  // Called by Network::System::Init: asks the device for its advertising identifier.
  static void Init();
  // The advertising identifier is known ("" where the device has none).
  static bool Ready() { return idfa_.has_value(); }
  static std::string GetIdfa() { return idfa_.value_or(std::string()); }
  static std::string GetOs() { return "Android"; }

  // The local time now as "yyyyMMddHHmmssfff": year, month, day, hour 00-23, minute, second, milliseconds;
  // 17 digits.
  static std::string GetDateString();
  static std::string GetDateString(std::chrono::system_clock::time_point when);

 private:
  struct Waiter;
  static void Step(Waiter* waiter);

  static inline std::list<std::shared_ptr<Waiter>> list_;
  static inline std::optional<std::string> idfa_;
  static inline int idfa_generation_ = 0;  // a late answer to an earlier Init is ignored
};
