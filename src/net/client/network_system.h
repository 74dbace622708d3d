#pragma once
// Network::System: the request queue. Exactly one request is current and stepped once per frame from a task
// at USER_WEB_UPDATE; the others wait in creation order. Network::Icon: the connection indicator drawn
// while a request is on the wire and for 0.2 s after.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "net/client/error_ui.h"

namespace Qv {
class Task;
}  // namespace Qv

namespace Network {

class Api;

class System {
 public:
  // At application start: the indicator, the connect helper and the task. Safe to call again after
  // OnDestroy.
  static void Init();
  // At quit: the task, the indicator and every queued request. Safe twice and before Init.
  static void OnDestroy();

  static bool Active() { return active_; }
  // The user hash sent as "hash" in every frame; "" until login. Never log it.
  static const std::string& UserId() { return user_id_; }
  static void SetUserId(std::string_view hash) { user_id_ = hash; }
  static bool IsLogin() { return !user_id_.empty(); }
  // The device facts are known: start-up waits for this before its first request.
  static bool Ready();

  // Makes api current, or queues it behind the current one.
  static void SetApi(std::shared_ptr<Api> api);
  // The current request is finished: the head of the queue becomes current.
  static void EndApi();
  // Drops the current request and the queue.
  static void ClearApi();
  // Takes one request out: from the queue, or, when it is the current one, the next request starts.
  static void RemoveApi(const Api* api);

  static const std::shared_ptr<Api>& Current() { return api_; }
  // Requests handed to SetApi so far (never reset): lets a watcher see that one came and went between
  // two of its frames.
  static uint64_t RequestCount() { return request_count_; }
  static size_t QueuedCount() { return queue_api_.size(); }

  // The error windows, music, fade and scene load used by requests. Null puts back the game's own.
  static void SetErrorUi(std::unique_ptr<ErrorUi> ui);
  static ErrorUi& GetErrorUi();

  // The task body (public for tests that step it directly).
  static void Update();

 private:
  static inline bool active_ = false;
  static inline uint64_t request_count_ = 0;
  static inline std::string user_id_;
  static inline Qv::Task* task_ = nullptr;
  static inline std::shared_ptr<Api> api_;
  static inline std::deque<std::shared_ptr<Api>> queue_api_;
  static inline std::unique_ptr<ErrorUi> error_ui_;
};

class Icon {
 public:
  static constexpr float kHoldSeconds = 0.2f;  // the indicator stays this long after the reply

  static void Init();
  static void OnDestroy();
  static void Update();

  static inline bool Active = false;  // set while a request is on the wire (and by the advert flow)
  static bool Displayed() { return disp_; }

 private:
  static inline bool disp_ = false;
  static inline float time_ = 0.0f;
};

}  // namespace Network
