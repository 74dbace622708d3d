#pragma once
// Table-driven trigonometry in integer angles of 65536ths of a turn (0x4000 is a quarter turn;
// only the low 16 bits count). Ae particles, rotated text and rotating sprites use it.

#include <array>
#include <cmath>
#include <cstdint>

namespace Qv {

class Math {
 public:
  static constexpr double PI = 3.141592653589793;

  // sin(2 pi k / 65536) rounded to six decimals, as floats; built on first use (256 KB).
  static const std::array<float, 65536>& SinTbl() {
    static const std::array<float, 65536> table = BuildSinTbl();
    return table;
  }

  static float Sin(int r) { return SinTbl()[static_cast<uint32_t>(r) & 0xFFFFu]; }
  static float Cos(int r) { return SinTbl()[(static_cast<uint32_t>(r) + 0x4000u) & 0xFFFFu]; }
  // The float angle is truncated toward zero first.
  static float Sin(float r) { return Sin(TruncAngle(r)); }
  static float Cos(float r) { return Cos(TruncAngle(r)); }
  static float Tan(int16_t r);
  static int Atan(float a);
  // atan2 with x as the ordinate (first) argument, y as the second.
  static int Atan(float x, float y);
  static float Sqrt(float a) { return std::sqrt(a); }
  // Lowered to max, then raised to min: min wins when min > max.
  static float Limit(float v, float min, float max) {
    if (v > max) v = max;
    if (v < min) v = min;
    return v;
  }
  static int Limit(int v, int min, int max) {
    if (v > max) v = max;
    if (v < min) v = min;
    return v;
  }

 private:
  static std::array<float, 65536> BuildSinTbl();
  // Truncation that stays defined for any float; only the low 16 bits are used afterwards.
  static int TruncAngle(float r) {
    if (!(r == r)) return 0;
    if (r >= 9.2e18f || r <= -9.2e18f) return 0;
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(r) & 0xFFFF));
  }
};

}  // namespace Qv
