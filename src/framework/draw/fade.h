#pragma once
// Whole-screen fade: one colour over the 1920 x 1080 design area on FRONT, its opacity moving linearly
// to 0 (In) or 1 (Out). Runs as a task at QV_FADE. The game starts covered in black.

#include "framework/draw/color_ex.h"
#include "framework/draw/draw_object.h"
#include "platform/host/types.h"

namespace Qv {

class Task;

class Fade {
 public:
  class DrawFade : public DrawObject {
   public:
    Platform::ColorF Color;  // opaque black after Init
    void Draw() override;
  };

  static void Init();
  static void OnDestroy();
  static void Out(float time);
  static void Out(float time, ColorEx col);
  static void In(float time);
  static void In(float time, ColorEx col);
  // True while a fade is in progress.
  static bool Check() { return flag_; }
  static bool Displaying() { return disp_; }
  // Cover opacity now (tests).
  static float Opacity() { return draw_.Color.a; }
  // The task body (public for tests that step it directly).
  static void Update();

 private:
  static inline float target_ = 0.0f;
  static inline float time_ = 0.0f;
  static inline bool flag_ = false;
  static inline bool disp_ = false;
  static inline DrawFade draw_;
  static inline Task* task_ = nullptr;
};

}  // namespace Qv
