#pragma once
// Small enums of the drawing facade.

#include <cstdint>

namespace Qv {

// Camera layer numbers, also the platform layer each camera sees.
enum class Layer : int { DEFAULT = 0, LOADER = 28, BACK = 29, MAIN = 30, FRONT = 31 };

// Camera depths: higher renders later, on top.
enum class LayerDepth : int { BACK = 0, MAIN = 50, FRONT = 90, UI_CAMERA = 95, LOADER = 99, WEBVIEW = 100 };

// Blend mode of a textured quad, the index into Graphic::MatTable.
enum class Attribute : int { NORMAL = 0, PLUS = 1, SCREEN = 2, SEPIA = 3, MONOCHROME = 4, MAX = 5 };

// Mirroring of an Ae player about its position.
enum class Flip : int { NORMAL = 0, H = 1, V = 2, HV = 3 };

}  // namespace Qv
