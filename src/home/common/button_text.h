#pragma once
// A text drawn with the framework's text drawing that acts as a button: grey normally, white while
// pressed, with a tap flag per frame. It steps itself from a task of its own, or its owner steps it.

#include <memory>
#include <string>

#include "framework/core/task.h"
#include "framework/draw/color_ex.h"
#include "framework/text/text.h"

class ButtonText {
 public:
  ButtonText(std::string str, float x, float y, int size);
  ButtonText(std::string str, float x, float y, int size, Qv::Priority priority);
  ~ButtonText() { Delete(); }
  ButtonText(const ButtonText&) = delete;
  ButtonText& operator=(const ButtonText&) = delete;

  // Takes the task out of the scheduler (nothing without one).
  void Delete();
  // One frame: the touch test and the drawing.
  void Update();
  // One frame of a button that a selection cursor can drive as well.
  void Update(bool sel, bool dec);

  bool Tap() const { return tap_; }
  void SetTap(bool tap) { tap_ = tap; }
  // The colour of the last drawing (tests).
  Qv::ColorEx DrawnColor() const { return drawn_; }

  std::string Message;
  float X = 0, Y = 0;
  Qv::ColorEx Color{0x808080FFu};
  Qv::ColorEx ColorTap{0xFFFFFFFFu};

 private:
  bool Held() const;
  bool TapTest() const;
  void Draw(Qv::ColorEx col);

  bool tap_ = false;
  std::unique_ptr<Qv::Task> task_;
  float w_ = 0, h_ = 0;
  Qv::Text::Environment env_;
  Qv::ColorEx drawn_{0u};
};
