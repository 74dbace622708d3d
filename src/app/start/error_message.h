#pragma once
// ErrorMessage: the prompt for failed downloads (asset packs, master data, banners). While the asset
// error latch is up it shows one error window with the built-in communication-error text (or, when the
// device's storage refused the data, a storage text); when the
// player closes it, the latch is cleared and the waiting downloads start again.

#include <memory>

namespace Popup {
class BaseWindow;
}
namespace Qv {
class Task;
}

class ErrorMessage {
 public:
  // Shown instead of the communication text when the data folder could not be written.
  static constexpr const char* STORAGE_ERROR_TEXT =
      "データを保存できませんでした。\n端末の空き容量を確保してから再度お試しください。";

  // The task at QV_SCENE_MAIN. A second Init without OnDestroy does nothing.
  static void Init();
  // Clears the task and forgets the window (the popup queue owns it). Safe twice and before Init.
  static void OnDestroy();
  // The task body (public for tests that step it by hand).
  static void Update();

  static bool Initialized() { return task_ != nullptr; }
  // The window on screen, or null.
  static const std::shared_ptr<Popup::BaseWindow>& Window() { return win_; }

 private:
  static std::unique_ptr<Qv::Task> task_;  // defined where Task is complete
  static inline std::shared_ptr<Popup::BaseWindow> win_;
};
