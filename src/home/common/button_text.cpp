/*
 * Draws a line of text and turns touches on its box into a tap flag and a colour. The box is
 * measured once from the label at construction, so a later change of Message does not resize it.
 */
#include "home/common/button_text.h"

#include "framework/input/touch.h"

namespace {

// Characters, not bytes: the touch box grows by one font size per character of the label.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) {
    // UTF-8 continuation bytes have the top bits 10 and are not counted: the two bytes C3 A9 make
    // one character.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

ButtonText::ButtonText(std::string str, float x, float y, int size)
    : Message(std::move(str)),
      X(x),
      Y(y),
      env_(size, Qv::TextAlignment::CENTER, 0.0f, 0.0f, true) {
  w_ = static_cast<float>(size) * static_cast<float>(CodePoints(Message));
  h_ = static_cast<float>(size);
}

ButtonText::ButtonText(std::string str, float x, float y, int size, Qv::Priority priority)
    : ButtonText(std::move(str), x, y, size) {
  // The task calls back through this, so the button must not move, and the destructor removes the
  // task.
  task_ = std::make_unique<Qv::Task>([this] { Update(); }, static_cast<int32_t>(priority));
}

void ButtonText::Delete() {
  if (task_) task_->Clear();
  task_.reset();
}

bool ButtonText::Held() const {
  return Qv::Touch::CheckTapPush(X, Y, w_, h_, 0);
}

bool ButtonText::TapTest() const {
  return Qv::Touch::CheckTap(X, Y, w_, h_, 0);
}

void ButtonText::Draw(Qv::ColorEx col) {
  drawn_ = col;
  Qv::Text::Disp(Message, X, Y, col, env_, 1.0f, 1.0f, 0);
}

void ButtonText::Update() {
  if (Held()) {
    tap_ = TapTest();
    Draw(ColorTap);
  } else {
    tap_ = false;
    Draw(Color);
  }
}

void ButtonText::Update(bool sel, bool dec) {
  if (Held()) tap_ = TapTest();
  Qv::ColorEx col = Color;
  if (tap_) {
    col = ColorTap;
  } else if (sel) {
    // Reached only without a touch tap, so dec decides the tap only for a selected button.
    col = ColorTap;
    tap_ = dec;
  } else {
    tap_ = false;
  }
  Draw(col);
}
