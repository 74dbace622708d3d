#pragma once
// A quad of four corners in drawing order: geometry and texture coordinates of every draw request,
// and the shape that touch hit tests run against.

namespace Qv {

struct Position4 {
  float X0 = 0.0f, Y0 = 0.0f;
  float X1 = 0.0f, Y1 = 0.0f;
  float X2 = 0.0f, Y2 = 0.0f;
  float X3 = 0.0f, Y3 = 0.0f;

  // The whole-texture coordinates, used when a caller gives none.
  static const Position4 INIT;

  constexpr Position4() = default;
  // From a rectangle: (x, y), (x + w, y), (x + w, y + h), (x, y + h).
  constexpr Position4(float x, float y, float w, float h)
      : X0(x), Y0(y), X1(x + w), Y1(y), X2(x + w), Y2(y + h), X3(x), Y3(y + h) {}
  constexpr Position4(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
      : X0(x0), Y0(y0), X1(x1), Y1(y1), X2(x2), Y2(y2), X3(x3), Y3(y3) {}

  // Point in quad, split along V0-V2. Either winding works; the edges V0V1 and V2V3 are outside,
  // V1V2, V3V0 and the diagonal inside (so a rectangle's left and right edges hit, its bottom and top
  // do not). Callers' hit areas rely on exactly this.
  constexpr bool CheckHit(float x, float y) const {
    const float p0x = x - X0, p0y = y - Y0;
    const float p1x = x - X1, p1y = y - Y1;
    const float p2x = x - X2, p2y = y - Y2;
    const float p3x = x - X3, p3y = y - Y3;
    const float d = Cross(p2x, p2y, p0x, p0y);
    const float e = Cross(p0x, p0y, p1x, p1y);
    const float a = Cross(p1x, p1y, p2x, p2y);
    if ((d >= 0 && e > 0 && a >= 0) || (d <= 0 && e < 0 && a <= 0)) return true;
    const float c = Cross(p0x, p0y, p2x, p2y);
    const float t = Cross(p2x, p2y, p3x, p3y);
    const float h = Cross(p3x, p3y, p0x, p0y);
    return (h >= 0 && t > 0 && c >= 0) || (t < 0 && c <= 0 && h <= 0);
  }

  constexpr bool operator==(const Position4&) const = default;

 private:
  static constexpr float Cross(float ux, float uy, float wx, float wy) { return ux * wy - uy * wx; }
};

inline constexpr Position4 Position4::INIT{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};

}  // namespace Qv
