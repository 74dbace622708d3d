/*
 * Places the camera from the runner's position on each Update; only the horizontal lead and the
 * previous height carry over, and init resets both.
 */
#include "run/camera/g_camera.h"

#include <cmath>

#include "run/player/obj_player.h"

void GCamera::init(const ObjPlayer& player) {
  _camera_pos = {player.x + CAM_ADJUST_X, player.y};
  _acc_x = 0;
}

void GCamera::Update(const ObjPlayer& player, float box_ypos) {
  _target = {player.x, player.y};
  const float d = _camera_pos.y - _target.y;
  if (d > 0.0f) {
    _camera_pos.y = _target.y;  // a falling body pulls the camera down at once
  } else if (d < -_Y_MAX) {
    _camera_pos.y = _target.y - _Y_MAX;
  } else if (d < 0.0f) {
    // A vertical speed of 18 closes the gap by 10 per update; the next check stops it
    // overshooting.
    const float e = std::fabs(player.getVelY()) * 10.0f / 18.0f;
    _camera_pos.y += e;
    if (_camera_pos.y > _target.y) _camera_pos.y = _target.y;
  }
  // The lead accumulates across updates, so it's clamped before use.
  _acc_x += player.getVelSubX() * CAM_ACC_RATIO;
  if (_acc_x > ACC_MAX) _acc_x = ACC_MAX;
  if (_acc_x < ACC_MIN) _acc_x = ACC_MIN;
  _camera_pos.x = _target.x + _acc_x + CAM_ADJUST_X;
  if (_camera_pos.y < Y_BOTTOM) _camera_pos.y = Y_BOTTOM;
  if (_camera_pos.y > box_ypos + Y_ABOVE_LANDING) _camera_pos.y = box_ypos + Y_ABOVE_LANDING;
}
