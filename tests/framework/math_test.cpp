/*
 * Pins the numeric results of the angle, clamp and rotation helpers, many of them exactly. Integer
 * angles divide a full turn into 65536 steps, so 0x4000 is a quarter turn and 0x8000 a half. Sine
 * and cosine are checked against the table from SinTbl, and the matrix tests use the same angle
 * unit before going on to quaternions.
 */
#include "framework/util/math.h"
#include "framework/util/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Qv::Math;

TEST(MathTest, SinTblSpotValues) {
  struct Case {
    int k;
    float want;
  };
  // Values are rounded to six decimals: the sine of 4 steps is about 0.00038350 and is stored as
  // 0.000383. Index 8192 is 45 degrees, hence 0.707107.
  const Case cases[] = {
      {0, 0.0f},           {1, 0.000096f},     {4, 0.000383f},      {8192, 0.707107f},
      {16383, 1.0f},       {16384, 1.0f},      {32768, 0.0f},       {49152, -1.0f},
      {65535, -0.000096f}, {24576, 0.707107f}, {40960, -0.707107f},
  };
  const auto& t = Math::SinTbl();
  for (const auto& c : cases) EXPECT_EQ(t[c.k], c.want) << c.k;
  // Six decimals everywhere, and the sine's symmetry.
  for (int k = 1; k < 32768; k += 97) {
    EXPECT_EQ(t[k], -t[65536 - k]) << k;
    EXPECT_EQ(t[k], t[32768 - k]) << k;
    // Rounding to six decimals can be off by 5e-7; the little extra allows for float precision.
    EXPECT_NEAR(t[k], std::sin(2 * Math::PI * k / 65536), 5.1e-7) << k;
  }
}

TEST(MathTest, IntegerAndFloatAngles) {
  EXPECT_EQ(Math::Sin(0x10000), Math::Sin(0));
  EXPECT_EQ(Math::Sin(0), 0.0f);
  EXPECT_EQ(Math::Cos(0), 1.0f);
  EXPECT_EQ(Math::Sin(-0x4000), -1.0f);
  EXPECT_EQ(Math::Cos(0x8000), -1.0f);
  EXPECT_EQ(Math::Cos(-0x4000), 0.0f);
  // Float angles are cut toward zero, then wrapped: 2.9 gives index 2, and -1.5 gives -1, which is
  // 0xFFFF. Rounding down would give 0xFFFE instead.
  EXPECT_EQ(Math::Sin(2.9f), Math::SinTbl()[2]);
  EXPECT_EQ(Math::Sin(-1.5f), Math::SinTbl()[0xFFFF]);
  // Cosine reads the sine table a quarter turn ahead: 0xFFFF + 0x4000 = 0x13FFF, which wraps to
  // 0x3FFF.
  EXPECT_EQ(Math::Cos(-1.5f), Math::SinTbl()[(0xFFFF + 0x4000) & 0xFFFF]);
  EXPECT_EQ(Math::Sin(16384.7f), 1.0f);
  // Defined for silly input.
  EXPECT_EQ(Math::Sin(std::nanf("")), 0.0f);
  // Too large for any integer angle, and converting it directly would be undefined in C++, so the
  // result is fixed at 0.
  EXPECT_EQ(Math::Sin(1e30f), 0.0f);
}

TEST(MathTest, TanAtanSqrtLimit) {
  EXPECT_NEAR(Math::Tan(int16_t{0x2000}), 1.0f, 1e-6f);
  EXPECT_NEAR(Math::Tan(int16_t{-0x2000}), -1.0f, 1e-6f);  // 0xE000 as unsigned
  EXPECT_EQ(Math::Atan(1.0f), 8192);
  EXPECT_EQ(Math::Atan(-1.0f), -8192);
  EXPECT_EQ(Math::Atan(1.0f, 0.0f), 16384);  // x is the ordinate
  // The two-argument form gives a half turn as +32768, which does not fit in int16_t.
  EXPECT_EQ(Math::Atan(0.0f, -1.0f), 32768);
  EXPECT_EQ(Math::Atan(-1.0f, 1.0f), -8192);
  EXPECT_EQ(Math::Sqrt(9.0f), 3.0f);
  struct Case {
    int v, min, max, want;
  };
  // In the first row min is above max, and the lower bound wins: 5 with min 10 and max 0 gives 10.
  const Case cases[] = {{5, 10, 0, 10}, {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {10, 0, 10, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(Math::Limit(c.v, c.min, c.max), c.want);
    EXPECT_EQ(Math::Limit(float(c.v), float(c.min), float(c.max)), float(c.want));
  }
}

TEST(MatrixTest, RotationsAndQuaternions) {
  const auto z = Qv::Matrix::GetRotZ(0x4000);
  EXPECT_EQ(z.m[0][0], 0.0f);
  EXPECT_EQ(z.m[0][1], -1.0f);
  EXPECT_EQ(z.m[1][0], 1.0f);
  EXPECT_EQ(z.m[2][2], 1.0f);
  const auto x = Qv::Matrix::GetRotX(0x4000);
  EXPECT_EQ(x.m[1][2], -1.0f);
  EXPECT_EQ(x.m[2][1], 1.0f);
  const auto y = Qv::Matrix::GetRotY(0x4000);
  EXPECT_EQ(y.m[0][2], 1.0f);
  EXPECT_EQ(y.m[2][0], -1.0f);

  // Matrix -> quaternion -> matrix is the identity map for rotations, through each branch.
  const Platform::Matrix4x4 mats[] = {Platform::Matrix4x4::Identity(), Qv::Matrix::GetRotX(0x7000),
                                      Qv::Matrix::GetRotY(0x7800), Qv::Matrix::GetRotZ(0x7C00),
                                      Qv::Matrix::GetRotZ(0x1234)};
  // Large turns make the trace negative: for 0x7000, or 157.5 degrees, it is 1 + 2cos, about
  // -0.85. The conversion then has to work from the largest diagonal element, which is x, y or z
  // according to the axis turned about.
  for (const auto& m : mats) {
    const auto q = Qv::Matrix::ToQuaternion(m);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    const auto back = Qv::Quat::ToMatrix4x4(q);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.m[r][c], m.m[r][c], 1e-5f) << r << c;
  }
  // A quaternion holds half the angle, so a quarter turn about z has sin 45 and cos 45 degrees,
  // both sqrt(0.5), in z and w.
  const auto q = Qv::Matrix::ToQuaternion(Qv::Matrix::GetRotZ(0x4000));
  EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6f);
}

}  // namespace
