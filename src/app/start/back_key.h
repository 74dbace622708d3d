#pragma once
// Util::AndroidSupport: keeps the phone's status and navigation bars in the requested mode and answers
// the back key (Escape on a desktop) with the native quit dialog. Stepped by UserUpdate in every frame
// in which no load runs.

#include <cstdint>

namespace Qv {
class TextEntryGui;
}

namespace Util {

class AndroidSupport {
 public:
  enum class BAR_TYPE : int32_t { NONE = 0, FULL = 1, UPONLY = 2, DOWNONLY = 3, MAX = 4 };
  enum class BAR_STATE : int32_t { NONE = 0, IDLE = 1, SET = 2, WAIT = 3 };

  // The requested bar mode.
  static inline BAR_TYPE BarType = BAR_TYPE::NONE;

  // BarUpdate, then BackKeyUpdate.
  static void Update();
  // One step of the bar state machine: a change of BarType is applied in SET, full screen is asserted
  // again one frame later in WAIT.
  static void BarUpdate();
  // Back key pressed this frame: the quit dialog; its answer false quits the game.
  static void BackKeyUpdate();

  // The select dialog as the game draws it for the platform (a task at the end of every frame while the
  // dialog is open): a window over the current scene with the message as its title and the decide and
  // cancel buttons; decide answers false, cancel true. The game's frames go on under it.
  static void DialogUpdate();
  // The last pass of that window (tests find its buttons here).
  static const Qv::TextEntryGui& DialogGui();
  static constexpr float DIALOG_W = 1000.0f;
  static constexpr float DIALOG_H = 256.0f;  // title 72, space, buttons 104, space

  static BAR_TYPE AppliedBarType() { return bar_type_; }
  static BAR_STATE BarState() { return bar_state_; }
  // Back to the process-start state (tests).
  static void ResetForTest();

 private:
  static void ApplyBars(BAR_TYPE type);

  static inline BAR_TYPE bar_type_ = BAR_TYPE::MAX;  // nothing applied yet: the first request differs
  static inline BAR_STATE bar_state_ = BAR_STATE::NONE;
};

}  // namespace Util
