#pragma once
// On-screen text overlay of development builds: text submitted during a frame is shown, white with a
// black outline, in the top-left corner (GUI coordinates: origin top left, y down, physical pixels).
// In a release build Disp does nothing and no overlay exists.
//
// Drawing goes through whoever runs the GUI pass: it calls DebugDisp::DrawGui with a function that
// draws one string in a rectangle, in a colour, at a font size.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "framework/draw/color_ex.h"
#include "framework/draw/rect.h"
#include "platform/host/object.h"

namespace Qv {

class DebugDisp : public Platform::Component {
 public:
  using DrawFn = std::function<void(std::string_view text, const Rect& rect, ColorEx color, int font_size)>;

  // Appends text and "\n" to this frame's buffer; creates the persistent "DebugSystem" object on
  // first use.
  static void Disp(std::string_view text);
  // The overlay's text of this frame, to be drawn 8 times in black at the outline rectangles and
  // then in white at Rect(). Nothing when no overlay exists.
  static void DrawGui(const DrawFn& draw);
  // Queues the shown text on FRONT. The system update calls it after the task walk and the bars and
  // before the frame's text relayout, so glyphs the overlay adds are laid out with everyone else's.
  static void Submit();
  static DebugDisp* Instance() { return instance_; }

  // Sizes from the physical screen (also what OnAttach does).
  void Layout(int screen_w, int screen_h);
  const std::string& Text() const { return text_; }
  const std::string& Pending() const { return str_; }
  const Rect& TextRect() const { return rect_; }
  const std::array<Rect, 8>& OutlineRects() const { return rect_outline_; }
  int FontSize() const { return font_size_; }

  void OnAttach() override;
  // Moves this frame's buffer into the shown text (queued by the next frame's Submit) and empties
  // the buffer (no allocation once warm).
  void Update() override;
  void OnDestroy() override;

 private:
  static inline DebugDisp* instance_ = nullptr;
  std::string str_;   // text of the current frame (written by Disp)
  std::string text_;  // text shown (written by Update)
  int font_size_ = 0;
  Rect rect_;
  std::array<Rect, 8> rect_outline_{};
};

}  // namespace Qv
