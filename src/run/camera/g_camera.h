#pragma once
// The run camera's position: the world point at the screen centre. It leads the runner by 128 px plus a
// lead from speed changes, and keeps the runner between the centre and 150 px above it.

#include "platform/host/types.h"

class ObjPlayer;

class GCamera {
 public:
  static constexpr float CAM_ADJUST_X = 128.0f;
  static constexpr float CAM_ACC_RATIO = 0.125f;
  static constexpr float _Y_MAX = 150.0f;
  static constexpr float ACC_MIN = -200.0f;
  static constexpr float ACC_MAX = 400.0f;
  static constexpr float Y_BOTTOM = -1080.0f;
  static constexpr float Y_ABOVE_LANDING = 1080.0f;

  void init(const ObjPlayer& player);
  void Update(const ObjPlayer& player, float box_ypos);

  Platform::Vector2 _target{};
  Platform::Vector2 _camera_pos{};
  float _acc_x = 0;
};
