/*
 * Runs a one-line text field and buttons in immediate mode, rebuilding the list of draw commands
 * on each pass. Begin reads finger 0 into design units, the widget calls test it and push
 * commands, and End lets go of the held button, so they must run in that order. Focus, caret and
 * scroll outlive the pass. Typed edits change the caller's string, while uncommitted IME text goes
 * only into the drawn copy.
 */
#include "framework/input/text_entry_gui.h"

#include <algorithm>

#include "framework/input/gui_util.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"

namespace Qv {
namespace {

// Space between the field's left edge and its text, in design units (the drawing uses the same).
constexpr float kFieldPad = 16.0f;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Carets and lengths here count code points, not bytes: "aあ" is 4 bytes but 2.
int CodePoints(std::string_view s) {
  int n = 0;
  for (char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// Byte offset of code point `index` (the end when past it).
size_t ByteOffset(std::string_view s, int index) {
  // In "aあb" index 2 gives byte 4, past the three bytes of あ.
  size_t i = 0;
  for (int cp = 0; i < s.size(); ++i) {
    if (IsContinuation(s[i])) continue;
    if (cp == index) return i;
    ++cp;
  }
  return s.size();
}

}  // namespace

TextEntryGui::Command& TextEntryGui::Push(Command::Kind kind, const Rect& r, ColorEx col,
                                          std::string_view text, int font_size) {
  // Slots are reused between passes, so their fields are set again below. The next Push may grow
  // commands_, so don't hold the returned reference across it.
  if (used_ == commands_.size()) commands_.emplace_back();
  Command& c = commands_[used_++];
  c.kind = kind;
  c.rect = r;
  c.col = col;
  c.text.assign(text);
  c.caret = -1;
  c.composition_begin = c.composition_end = 0;
  c.font_size = font_size;
  c.centred = true;
  return c;
}

void TextEntryGui::Begin() {
  used_ = 0;
  GUIUtil::GUIAdjust();
  const float h = static_cast<float>(Platform::Host::ScreenHeight());
  scale_x_ = GUIUtil::ScaleX();
  scale_y_ = GUIUtil::ScaleY();
  // A zero scale would divide the pointer position by zero below.
  if (scale_x_ <= 0.0f || scale_y_ <= 0.0f) scale_x_ = scale_y_ = 1.0f;

  pointer_seen_ = pointer_pressed_ = pointer_released_ = false;
  for (const Platform::TouchPoint& t : Platform::Input::Touches()) {
    if (t.finger_id != 0) continue;
    pointer_seen_ = true;
    pointer_x_ = t.x / scale_x_;
    // Touches count y from the bottom, the GUI from the top: at height 2160 and scale 2, t.y 2000
    // becomes 80.
    pointer_y_ = (h - t.y) / scale_y_;
    pointer_pressed_ = t.phase == Platform::TouchPhase::BEGAN;
    pointer_released_ = t.phase == Platform::TouchPhase::ENDED || t.phase == Platform::TouchPhase::CANCELED;
    // A cancelled touch never clicks.
    if (t.phase == Platform::TouchPhase::CANCELED) active_ = 0;
  }
}

void TextEntryGui::End() {
  // Waits until the buttons have seen the release; a finger that is gone drops the hold too.
  if (pointer_released_ || !pointer_seen_) active_ = 0;
}

bool TextEntryGui::PointerIn(const Rect& r) const {
  // Right and bottom edges are outside, so two rectangles that touch never both claim a point.
  return pointer_seen_ && r.X <= pointer_x_ && pointer_x_ < r.X + r.W && r.Y <= pointer_y_ &&
         pointer_y_ < r.Y + r.H;
}

void TextEntryGui::Window(const Rect& r, std::string_view title, const Style& style) {
  Push(Command::Kind::FILL, r, style.window_col);
  const Rect bar(r.X, r.Y, r.W, style.title_h);
  Push(Command::Kind::FILL, bar, style.title_col);
  Push(Command::Kind::LABEL, bar, style.text_col, title, style.font_size);
}

void TextEntryGui::SetFocus(int id) {
  // Focusing the same field again must not move its caret or scroll.
  if (focus_ == id) return;
  focus_ = id;
  scroll_ = 0;
  caret_ = kMaxEdit;  // at the end of the text (clamped by the field)
  if (id != 0) {
    Platform::TextInput::Start();
    // Leftovers typed for another field are not ours.
    Platform::TextEdit drop;
    while (Platform::TextInput::Poll(drop)) {
    }
  } else {
    Platform::TextInput::Stop();
  }
}

void TextEntryGui::Reset() {
  SetFocus(0);
  active_ = 0;
  used_ = 0;
}

void TextEntryGui::ApplyEdits(std::string& text) {
  Platform::TextEdit e;
  while (Platform::TextInput::Poll(e)) {
    const int len = CodePoints(text);
    caret_ = std::clamp(caret_, 0, len);
    switch (e.kind) {
      case Platform::TextEdit::Kind::COMMIT: {
        const int room = kMaxEdit - len;
        if (room <= 0) break;
        std::string_view add = e.text;
        // A commit that is too long is cut between characters: with room for 2, "あいう" goes in as
        // "あい".
        add = add.substr(0, ByteOffset(add, room));
        text.insert(ByteOffset(text, caret_), add);
        caret_ += CodePoints(add);
        break;
      }
      case Platform::TextEdit::Kind::BACKSPACE:
        if (caret_ > 0) {
          // Erases a whole code point: behind "aあ" the caret is 2, and bytes 1 to 3 go.
          const size_t from = ByteOffset(text, caret_ - 1);
          text.erase(from, ByteOffset(text, caret_) - from);
          --caret_;
        }
        break;
      case Platform::TextEdit::Kind::DELETE_FORWARD:
        if (caret_ < len) {
          const size_t from = ByteOffset(text, caret_);
          text.erase(from, ByteOffset(text, caret_ + 1) - from);
        }
        break;
      case Platform::TextEdit::Kind::LEFT:
        caret_ = std::max(0, caret_ - 1);
        break;
      case Platform::TextEdit::Kind::RIGHT:
        caret_ = std::min(len, caret_ + 1);
        break;
      case Platform::TextEdit::Kind::HOME:
        caret_ = 0;
        break;
      case Platform::TextEdit::Kind::END:
        caret_ = len;
        break;
      case Platform::TextEdit::Kind::RETURN:  // one line: nothing to do
        break;
    }
  }
}

void TextEntryGui::TextField(int id, const Rect& r, std::string& text, bool secure, const Style& style) {
  if (pointer_pressed_ && PointerIn(r)) {
    SetFocus(id);
  } else if (pointer_pressed_ && focus_ == id) {
    // A press elsewhere takes the focus away, as in any text field; buttons still see it.
    SetFocus(0);
  }
  const bool focused = focus_ == id;
  if (focused) {
    ApplyEdits(text);
    // The IME puts its candidates under the field (window points are physical pixels here).
    Platform::TextInput::SetCandidateRect(static_cast<int>(r.X * scale_x_),
                                          static_cast<int>((r.Y + r.H) * scale_y_),
                                          static_cast<int>(r.W * scale_x_), 0);
  }
  // ApplyEdits clamps only when an edit arrives, so a fresh caret at kMaxEdit, or one past a text
  // the caller shortened, is brought back here.
  caret_ = std::clamp(caret_, 0, CodePoints(text));

  Push(Command::Kind::FILL, r, focused ? style.field_focus_col : style.field_col);
  Command& field = Push(Command::Kind::FIELD, r, style.field_text_col, {}, style.font_size);
  field.centred = false;
  if (secure) {
    // One star per code point keeps caret_ valid in the masked text.
    field.text.assign(static_cast<size_t>(CodePoints(text)), '*');
  } else {
    field.text = text;
  }
  if (focused) {
    field.caret = caret_;
    const std::string& comp = Platform::TextInput::Composition();
    if (!comp.empty()) {
      // The uncommitted text shows at the caret; a secure field shows it masked too.
      const std::string shown = secure ? std::string(static_cast<size_t>(CodePoints(comp)), '*') : comp;
      // With "ab", caret 1 and composition "xy" whose cursor is 2, the field shows "axyb", marks 1
      // to 3 and puts the caret at 3; text itself stays "ab".
      field.text.insert(ByteOffset(field.text, caret_), shown);
      field.composition_begin = caret_;
      field.composition_end = caret_ + CodePoints(shown);
      field.caret = caret_ + std::min(Platform::TextInput::CompositionCursor(), CodePoints(shown));
    }
  }
  FitToField(field, r.W - 2.0f * kFieldPad);
}

// Cuts only the drawn copy. At size 40 an ASCII character counts 24: ten letters with the caret at
// the end need 240, so in 100 of room six go, scroll_ becomes 6, the last four show and the caret
// is drawn at 4.
void TextEntryGui::FitToField(Command& field, float avail) {
  if (field.caret < 0) scroll_ = 0;
  std::string& t = field.text;
  const float size = static_cast<float>(field.font_size);
  // Widths are estimated, not measured: half the size for ASCII, the whole size for the rest.
  auto width_at = [&t, size](size_t byte) {
    return static_cast<unsigned char>(t[byte]) < 0x80 ? size * 0.6f : size;
  };
  auto next = [&t](size_t byte) {
    ++byte;
    while (byte < t.size() && IsContinuation(t[byte])) ++byte;
    return byte;
  };
  const int n = CodePoints(t);
  const int caret = std::max(field.caret, 0);
  // The view never starts right of the caret; otherwise the last pass's offset stays, so the text
  // doesn't jump.
  scroll_ = std::clamp(scroll_, 0, std::min(caret, n));
  // Drop characters on the left until the part before the caret fits.
  size_t from = ByteOffset(t, scroll_);
  float w = 0.0f;
  for (size_t b = from, cp = static_cast<size_t>(scroll_); b < t.size() && cp < static_cast<size_t>(caret);
       b = next(b), ++cp) {
    w += width_at(b);
  }
  while (w > avail && scroll_ < caret) {
    w -= width_at(from);
    from = next(from);
    ++scroll_;
  }
  // Then as much as fits on the right.
  size_t to = from;
  float shown = 0.0f;
  int end = scroll_;
  while (to < t.size() && (end < caret || shown + width_at(to) <= avail)) {
    shown += width_at(to);
    to = next(to);
    ++end;
  }
  if (scroll_ == 0 && to >= t.size()) return;
  // The tail goes first, as erasing the front would shift the offset in to.
  t.erase(to);
  t.erase(0, from);
  const int len = end - scroll_;
  if (field.caret >= 0) field.caret -= scroll_;
  // A composition cut by the edge keeps its visible part: 1 to 5 with scroll_ 3 becomes 0 to 2.
  field.composition_begin = std::clamp(field.composition_begin - scroll_, 0, len);
  field.composition_end = std::clamp(field.composition_end - scroll_, 0, len);
}

bool TextEntryGui::Button(int id, const Rect& r, std::string_view label, const Style& style) {
  bool clicked = false;
  // A click needs press and release in the same button: active_ remembers where the press began,
  // so sliding off and back still counts and releasing elsewhere does not.
  if (pointer_pressed_ && PointerIn(r)) active_ = id;
  if (pointer_released_ && active_ == id && PointerIn(r)) clicked = true;
  const bool pressed = active_ == id && PointerIn(r) && !pointer_released_;
  Push(Command::Kind::FILL, r, pressed ? style.button_press_col : style.button_col);
  Push(Command::Kind::LABEL, r, style.text_col, label, style.font_size);
  return clicked;
}

}  // namespace Qv
