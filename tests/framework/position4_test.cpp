#include "framework/draw/position4.h"
#include "framework/draw/rect.h"

#include <gtest/gtest.h>

namespace {

using Qv::Position4;

TEST(RectTest, ConvertsToAndFromPlatformRect) {
  const Qv::Rect r(1.5f, -2.0f, 30.0f, 40.0f);
  const Platform::RectF p = r;
  EXPECT_EQ(p, (Platform::RectF{1.5f, -2.0f, 30.0f, 40.0f}));
  const Qv::Rect back = p;
  EXPECT_EQ(back, r);
}

TEST(Position4Test, FromRectangleCorners) {
  const Position4 q(10, 20, 30, 40);
  EXPECT_EQ(q, Position4(10, 20, 40, 20, 40, 60, 10, 60));
  EXPECT_EQ(Position4::INIT, Position4(0, 0, 1, 0, 1, 1, 0, 1));
}

struct HitCase {
  float x, y;
  bool hit;
};

TEST(Position4Test, CheckHitEdgesOfRectangle) {
  const Position4 q(10, 20, 30, 40);
  const HitCase cases[] = {
      {25, 40, true},   // inside
      {10, 40, true},   // left edge (V3V0)
      {40, 40, true},   // right edge (V1V2)
      {25, 20, false},  // bottom edge (V0V1)
      {25, 60, false},  // top edge (V2V3)
      {41, 40, false},  // outside right
      {9, 40, false},   // outside left
      {25, 19, false},  // below
      {25, 61, false},  // above
      {10, 20, true},   // V0
      {40, 60, true},   // V2
      {40, 20, false},  // V1
      {10, 60, false},  // V3
      {20, 30, true},   // on the diagonal
  };
  for (const auto& c : cases) EXPECT_EQ(q.CheckHit(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Position4Test, WindingDoesNotMatterInside) {
  const Position4 ccw(0, 0, 100, 0, 100, 50, 0, 50);
  const Position4 cw(0, 0, 0, 50, 100, 50, 100, 0);
  for (float x = -5; x <= 105; x += 5) {
    for (float y = -5; y <= 55; y += 5) {
      const bool strictly_inside = x > 0 && x < 100 && y > 0 && y < 50;
      const bool outside = x < 0 || x > 100 || y < 0 || y > 50;
      if (strictly_inside) {
        EXPECT_TRUE(ccw.CheckHit(x, y)) << x << "," << y;
        EXPECT_TRUE(cw.CheckHit(x, y)) << x << "," << y;
      } else if (outside) {
        EXPECT_FALSE(ccw.CheckHit(x, y)) << x << "," << y;
        EXPECT_FALSE(cw.CheckHit(x, y)) << x << "," << y;
      }
    }
  }
  // On the edges the corner order decides: the clockwise list puts V0V1 on the left edge.
  EXPECT_FALSE(cw.CheckHit(0, 25));
  EXPECT_TRUE(ccw.CheckHit(0, 25));
}

TEST(Position4Test, RotatedQuad) {
  // A diamond around the origin.
  const Position4 q(0, -10, 10, 0, 0, 10, -10, 0);
  EXPECT_TRUE(q.CheckHit(0, 0));
  EXPECT_TRUE(q.CheckHit(4, 4));
  EXPECT_FALSE(q.CheckHit(6, 6));
  EXPECT_FALSE(q.CheckHit(-8, -8));
}

}  // namespace
