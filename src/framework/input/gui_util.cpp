/*
 * Fills the one shared GUI matrix from the screen size, scaling each axis on its own: 2560 x 1080
 * gives 1.333 and 1.
 */
#include "framework/input/gui_util.h"

#include "platform/host/host.h"

void GUIUtil::GUIAdjust() {
  GUIAdjust(Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight());
}

void GUIUtil::GUIAdjust(int physical_w, int physical_h) {
  matrix_ = Platform::Matrix4x4::Identity();
  matrix_.m[0][0] = static_cast<float>(physical_w) / kDesignW;
  matrix_.m[1][1] = static_cast<float>(physical_h) / kDesignH;
}
