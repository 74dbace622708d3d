#pragma once
// The full-screen page dialog: the page fills the 16:9 area below a band at the top that holds the
// game-drawn Close button. Opened like a popup through the popup wrapper; while it is queued the scene
// under it takes no taps. One dialog (and one page view) per scene.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/ui/ui_base_dialog.h"
#include "framework/draw/rect.h"

class DialogWebView : public DialogBase<DialogWebView> {
 public:
  enum class State { None = 0, Main = 1 };

  // The Close button in the band above the page (virtual pixels, origin at the centre, y up).
  static constexpr float kCloseX = 820, kCloseY = 502, kCloseW = 240, kCloseH = 64;

  static void OpenWebView(const std::string& page, std::function<void()> on_end = {});
  void OpenUrl(std::string_view page);

  // The close button of this scene's dialog was tapped this frame (the header reads it too).
  static bool TapClose();
  State GetState() const { return state_; }

  void OnAttach() override;
  bool Ready() const override { return true; }
  void UpdateUI() override;
  void Load() override {}
  void Disp() override;
  void DispIn() override;
  void DispStop() override;
  void OnDestroy() override;

 private:
  State state_ = State::None;
  int64_t tap_close_frame_ = -1;
};

