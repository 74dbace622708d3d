#pragma once
// Letterbox bars: the parts of the physical screen outside the 16:9 design area, filled with black or
// with two side textures, queued on FRONT after the task walk.

#include "framework/draw/draw_object.h"
#include "framework/draw/rect.h"

namespace Qv {

class Offscreen {
 public:
  static void Init();
  static void Update();
  static bool Active() { return active_; }
  static void SetActive(bool active) { active_ = active; }
  // No tex1: back to black bars.
  static void SetTexture(const TexturePtr& tex1, const TexturePtr& tex2);
  static const Rect& Rect1() { return rect1_; }
  static const Rect& Rect2() { return rect2_; }
  static void OnDestroy();

 private:
  static inline bool active_ = true;
  static inline bool tex_ = false;
  static inline TexturePtr tex1_;
  static inline TexturePtr tex2_;
  static inline Rect rect1_;
  static inline Rect rect2_;
};

}  // namespace Qv
