#pragma once
// Per-frame activities in one global list ordered by priority (lower runs first, equal priorities in the
// order they were linked). Tasks link and unlink themselves and each other freely during the walk.

#include <cstdint>
#include <functional>
#include <memory>

namespace Qv {

enum Priority : int32_t {
  DEBUG_UPDATE = 0,
  DEBUG_UPDATE_OVERLAY = 1,
  USER_SCRIPT_COMMAND_MAIN = 2,
  USER_SCRIPT_EVENT_MAIN = 3,
  USER_SCENE_HEADER = 4,
  QV_SCENE_MAIN = 5,
  QV_AE_DISP = 6,
  USER_SAVELOAD = 7,
  USER_POPUP_WRAPPER = 8,
  USER_SCENE_MAIN = 9,
  USER_WEB_UPDATE = 10,
  USER_CONNECT_UPDATE = 11,
  USER_CONNECT_ASYNC_UPDATE = 12,
  QV_FADE = 13,
  USER_SCREEN_UPDATE = 14,
  USER_POPUP_UPDATE = 15,
  USER_GACHA_BOX = 16,
  USER_SCRIPT_EVENT_DISP = 17,
  USER_SCRIPT_EVENT_DISP_MASK = 18,
  USER_TAP_EFFECT = 19,
  DEBUG_METER = 20,
  USER_LOADER_UPDATE = 21,
};

class Task {
 public:
  using Func = std::function<void()>;

  // Priority of the list's sentinel. Every real priority must stay below it, or the insertion walk
  // would pass the sentinel and never stop; Set clamps (and asserts in development builds).
  static constexpr int32_t SENTINEL_PRIORITY = 0xFFFF;
  static constexpr int32_t MAX_PRIORITY = SENTINEL_PRIORITY - 1;

  // An unlinked task shaped like the sentinel (linked to itself, priority 0xFFFF, no function).
  Task();
  Task(Func func, int32_t priority);
  ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  static Task* Create(Func func, int32_t priority) { return new Task(std::move(func), priority); }

  // (Re)links the task behind every task of equal or lower priority. An empty function is refused
  // (it would leave a linked task that counts as unlinked).
  void Set(Func func, int32_t priority);
  // Replaces the function only.
  void Set(Func func);
  void Clear();
  bool Linked() const { return static_cast<bool>(func_); }

  int32_t GetPriority() const { return priority_; }
  // Stores the value without relinking.
  void SetPriority(int32_t p) { priority_ = p; }

  // Clears the task being run; outside the walk it does nothing.
  static void ClearSelf();
  // The walk, once per frame.
  static void Update();
  // Number of linked tasks (development and tests).
  static int Count();

 private:
  static Task& Entry();

  int32_t priority_ = SENTINEL_PRIORITY;
  Task* prev_;
  Task* next_;
  // Shared so the walk can keep a running function alive while it clears or relinks its own task,
  // without copying (and allocating) the callable every frame.
  std::shared_ptr<const Func> func_;

  static Task* now_;
};

}  // namespace Qv
