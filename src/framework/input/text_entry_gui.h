#pragma once
// A small immediate-mode GUI for the fallback text-entry window (where the device has no on-screen
// keyboard): a window with a title, a one-line text field with a caret and the IME's composition, and
// buttons. Rectangles are in design units of the 1920x1080 screen with the origin at the top left and
// y down; the pass is scaled to the physical screen as GUIUtil::GUIAdjust does.
//
// A pass runs Begin, the widgets, End. The pass only records what to draw (Commands); Emit queues it
// on the target layer, so the logic runs and is tested without a renderer.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/draw/color_ex.h"
#include "framework/draw/rect.h"

namespace Qv {

class TextEntryGui {
 public:
  struct Style {
    float window_w = 1000.0f;
    float window_h = 448.0f;  // title, 80, field, 80, buttons, 16
    float title_h = 72.0f;
    float field_w = 800.0f;
    float field_h = 96.0f;
    float button_w = 280.0f;
    float button_h = 104.0f;
    int font_size = 44;
    ColorEx window_col = 0x202838F0;
    ColorEx title_col = 0x34425CFF;
    ColorEx field_col = 0xF4F4F4FF;
    ColorEx field_focus_col = 0xFFFFFFFF;
    ColorEx button_col = 0x4A6FA5FF;
    ColorEx button_press_col = 0x2E4D7BFF;
    ColorEx text_col = 0xFFFFFFFF;
    ColorEx field_text_col = 0x101010FF;  // also the caret and the composition underline
  };

  // What a pass drew. Design units, origin top left.
  struct Command {
    enum class Kind { FILL, LABEL, FIELD };
    Kind kind = Kind::FILL;
    Rect rect;
    ColorEx col;
    std::string text;           // LABEL: the label; FIELD: the part shown (masked when secure, cut to fit)
    int caret = -1;             // FIELD: caret in code points of `text`, -1 when not focused
    int composition_begin = 0;  // FIELD: the IME's uncommitted span in `text`
    int composition_end = 0;
    int font_size = 0;
    bool centred = true;
  };

  // Longest text the field keeps while editing (code points); entries are cut shorter on accept.
  static constexpr int kMaxEdit = 1024;

  // Starts a pass: the GUI scale for the current physical screen and this frame's pointer.
  void Begin();
  void Window(const Rect& r, std::string_view title, const Style& style);
  // Edits `text` (UTF-8) while focused. secure shows one '*' per character.
  void TextField(int id, const Rect& r, std::string& text, bool secure, const Style& style);
  // True in the pass where a press that began on the button is released on it.
  bool Button(int id, const Rect& r, std::string_view label, const Style& style);
  void End();

  // Queues the last pass's drawing on the target layer (virtual coordinates).
  void Emit() const;

  void SetFocus(int id);
  int Focus() const { return focus_; }
  // Caret of the focused field in code points.
  int Caret() const { return caret_; }
  // Drops focus, stops text input and forgets the pointer (window closed).
  void Reset();

  std::span<const Command> Commands() const { return {commands_.data(), used_}; }
  // Design units per physical pixel along x and y for this pass.
  float ScaleX() const { return scale_x_; }
  float ScaleY() const { return scale_y_; }

 private:
  bool PointerIn(const Rect& r) const;
  void ApplyEdits(std::string& text);
  // Cuts a long text to the part around the caret that fits the field's width.
  void FitToField(Command& field, float avail);

  // Reuses the slots (and their strings) of earlier passes, so a warm pass allocates nothing.
  Command& Push(Command::Kind kind, const Rect& r, ColorEx col, std::string_view text = {},
                int font_size = 0);

  std::vector<Command> commands_;
  size_t used_ = 0;
  float scale_x_ = 1.0f, scale_y_ = 1.0f;  // physical pixels per design unit
  bool pointer_seen_ = false;
  bool pointer_pressed_ = false;               // went down this pass
  bool pointer_released_ = false;              // went up this pass
  float pointer_x_ = 0.0f, pointer_y_ = 0.0f;  // design units
  int active_ = 0;                             // widget the pointer went down on
  int focus_ = 0;
  int caret_ = 0;
  int scroll_ = 0;  // first character shown in the focused field
};

}  // namespace Qv
