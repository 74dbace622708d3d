#pragma once
// Scales the immediate-mode GUI passes (the text-entry window, the debug overlay) to the 1920 x 1080
// design size, so their rectangles are given in design units.

#include "platform/host/types.h"

class GUIUtil {
 public:
  static constexpr float kDesignW = 1920.0f;
  static constexpr float kDesignH = 1080.0f;

  // The GUI transformation becomes a pure scale (physical w / 1920, physical h / 1080, 1).
  static void GUIAdjust();
  // The same for a given physical size.
  static void GUIAdjust(int physical_w, int physical_h);
  // What GUI passes apply: design units to physical pixels (origin top left, y down).
  static const Platform::Matrix4x4& Matrix() { return matrix_; }
  static float ScaleX() { return matrix_.m[0][0]; }
  static float ScaleY() { return matrix_.m[1][1]; }

 private:
  static inline Platform::Matrix4x4 matrix_{};
};
