#pragma once
// ApiAsync: polls one request again and again until a check accepts its reply, sending it anew every
// `interval` seconds once the previous reply is in. Kept for completeness; the game itself never makes one.

#include <functional>
#include <memory>

namespace Qv {
class Task;
}

namespace Network {

class Api;

class ApiAsync {
 public:
  using Check = std::function<bool(Api&)>;

  ApiAsync(std::shared_ptr<Api> api, Check check, float interval);
  ~ApiAsync();
  ApiAsync(const ApiAsync&) = delete;
  ApiAsync& operator=(const ApiAsync&) = delete;

  bool IsDone() const { return is_done_; }
  // Takes its request out of the queue (and its connect waiters), stops polling and drops the request.
  void Delete();

  // The task body (public for tests).
  void Update();

 private:
  std::shared_ptr<Api> api_;
  Check check_;
  float interval_;
  float timer_;
  bool is_done_ = false;
  std::unique_ptr<Qv::Task> task_;
};

}  // namespace Network
