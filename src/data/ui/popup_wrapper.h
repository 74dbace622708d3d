#pragma once
// Callbacks instead of polling: each call opens a window and a task at USER_POPUP_WRAPPER that calls
// the callback once the window is done. The wrapper task runs before the popup task, so the callback
// runs in the frame after the window finished and left the queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ui/popup_system.h"
#include "framework/core/task.h"

class PopupWrapper {
 public:
  using Action = std::function<void()>;

  static void Init();
  // Clears every waiting task (their callbacks never run). Safe twice and before Init.
  static void OnDestroy();

  static void OkWindow(std::string text, Action on_end);
  // An empty no or yes label becomes the built-in one.
  static void YesNoWindow(std::string text, Action on_no, Action on_yes, std::string no = {},
                          std::string yes = {});
  static void UIWindow(Popup::IPopup* ui, Action on_end);

  static int WaitingCount() { return static_cast<int>(list_.size()); }

 private:
  struct Entry {
    std::unique_ptr<Qv::Task> task;
    std::shared_ptr<Popup::BaseWindow> win;
    Action on_end;  // OK and UI windows; on_no for yes/no windows
    Action on_yes;
    bool yes_no = false;
  };
  static void Wait(std::unique_ptr<Entry> e);
  static void Step(Entry* e);

  static inline std::vector<std::unique_ptr<Entry>> list_;
};
