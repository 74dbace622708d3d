/*
 * Fills the sine table behind Math::Sin and Math::Cos, and computes tangent and arctangent in
 * double, converting between radians and 65536ths of a turn.
 */
#include "framework/util/math.h"

namespace Qv {

std::array<float, 65536> Math::BuildSinTbl() {
  std::array<float, 65536> t{};
  for (int k = 0; k < 65536; ++k) {
    const double s = std::sin(2.0 * PI * k / 65536.0);
    double rounded = std::round(s * 1e6) / 1e6;
    if (rounded == 0.0) rounded = 0.0;  // no negative zero at half and full turns
    t[k] = static_cast<float>(rounded);
  }
  return t;
}

float Math::Tan(int16_t r) {
  return static_cast<float>(std::tan(static_cast<uint16_t>(r) * 2.0 * PI / 65536.0));
}

int Math::Atan(float a) {
  return static_cast<int>(std::atan(static_cast<double>(a)) * 65536.0 / (2.0 * PI));
}

// Signed and truncated toward zero: Atan(1, 0) gives 16384, a quarter turn.
int Math::Atan(float x, float y) {
  return static_cast<int>(std::atan2(static_cast<double>(x), static_cast<double>(y)) * 65536.0 / (2.0 * PI));
}

}  // namespace Qv
