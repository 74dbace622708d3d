/*
 * Checks a colour type that packs four 8-bit channels into one uint32_t, with red in the top byte
 * and alpha in the lowest. Float channels are scaled by 255 and truncated, not rounded, and values
 * above 1 wrap instead of clamping. Callers that expect saturating colour maths would get
 * different bytes, so the tables below fix the exact results.
 */
#include "framework/draw/color_ex.h"

#include <gtest/gtest.h>

namespace {

using Qv::ColorEx;

TEST(ColorExTest, FromBytesPacksRgba) {
  const ColorEx c(uint8_t{0x12}, uint8_t{0x34}, uint8_t{0x56}, uint8_t{0x78});
  EXPECT_EQ(c.v, 0x12345678u);
  EXPECT_EQ(c.R(), 0x12);
  EXPECT_EQ(c.G(), 0x34);
  EXPECT_EQ(c.B(), 0x56);
  EXPECT_EQ(c.A(), 0x78);
  const Platform::Color32 bytes = c;
  EXPECT_EQ(bytes, (Platform::Color32{0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ(ColorEx(bytes).v, 0x12345678u);
}

TEST(ColorExTest, FromFloatsTruncates) {
  struct Case {
    float r, g, b, a;
    uint32_t want;
  };
  // Each channel is multiplied by 255 and its fraction dropped: 0.5 gives 127.5 and so 0x7F, 0.75
  // gives 191.25 and so 0xBF.
  const Case cases[] = {
      {1.0f, 0.5f, 0.0f, 1.0f, 0xFF7F00FFu},
      {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000u},
      {0.999f, 0.25f, 0.75f, 0.1f, 0xFE3FBF19u},
      {2.0f, 0.0f, 0.0f, 1.0f, 0xFE0000FFu},  // 510: low 8 bits kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorEx(c.r, c.g, c.b, c.a).v, c.want) << c.r << "," << c.g << "," << c.b << "," << c.a;
    EXPECT_EQ(ColorEx(Platform::ColorF{c.r, c.g, c.b, c.a}).v, c.want);
  }
}

TEST(ColorExTest, OutOfRangeFloatsDoNotMisbehave) {
  // Not a real input, but must not be undefined: NaN gives 0, huge values wrap to a defined byte.
  EXPECT_EQ(ColorEx(std::nanf(""), 0.0f, 0.0f, 1.0f).v, 0x000000FFu);
  EXPECT_EQ(ColorEx(1e30f, 0.0f, 0.0f, 1.0f).v, 0x000000FFu);
  // The mask leaves the alpha byte unchecked, so this line requires only that the RGB part stays
  // white.
  EXPECT_EQ(ColorEx::Alpha(-1.0f).v & 0xFFFFFF00u, 0xFFFFFF00u);
}

TEST(ColorExTest, ToFloatDividesBy255) {
  const Platform::ColorF f = ColorEx(0xFF80007Fu);
  EXPECT_FLOAT_EQ(f.r, 1.0f);
  EXPECT_NEAR(f.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(f.b, 0.0f);
  EXPECT_NEAR(f.a, 127.0f / 255.0f, 1e-6f);
  // Round trip through float survives for every byte value.
  for (int i = 0; i < 256; ++i) {
    // Truncation makes this sensitive: if i / 255 * 255 came out just below i, the byte would drop
    // by one.
    const ColorEx c(i, 255 - i, i, 255);
    EXPECT_EQ(ColorEx(c.ToColorF()).v, c.v) << i;
  }
}

TEST(ColorExTest, Multiply) {
  struct Case {
    uint32_t a, b, want;
  };
  // The rows fit a * (b + 1) >> 8 for each channel. The added 1 makes white neutral: 0x80 * 256 >>
  // 8 is 0x80 again.
  const Case cases[] = {
      {0x80808080u, 0xFFFFFFFFu, 0x80808080u}, {0xFFFFFFFFu, 0x80808080u, 0x80808080u},
      {0x000000FFu, 0x000000FFu, 0x000000FFu}, {0xFF000000u, 0x00FF0000u, 0x00000000u},
      {0x10203040u, 0x00000000u, 0x00000000u},  // x * 1 >> 8 = 0 for x < 256
      {0xFFFFFFFFu, 0x01010101u, 0x01010101u},  // 255 * 2 >> 8 = 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ((ColorEx(c.a) * ColorEx(c.b)).v, c.want) << std::hex << c.a << " * " << c.b;
  }
  ColorEx x(0x80808080u);
  x *= ColorEx::White;
  EXPECT_EQ(x.v, 0x80808080u);
}

TEST(ColorExTest, AlphaAndStatics) {
  EXPECT_EQ(ColorEx::Alpha(0.5f).v, 0xFFFFFF7Fu);
  EXPECT_EQ(ColorEx::Alpha(0.5).v, 0xFFFFFF7Fu);
  // A uint8_t is taken as the raw alpha byte, whereas float and double are scaled by 255.
  EXPECT_EQ(ColorEx::Alpha(uint8_t{0x33}).v, 0xFFFFFF33u);
  EXPECT_EQ(ColorEx::Alpha(1.0f).v, 0xFFFFFFFFu);
  EXPECT_EQ(ColorEx::White.v, 0xFFFFFFFFu);
  EXPECT_EQ(ColorEx::Black.v, 0x000000FFu);
  EXPECT_EQ(static_cast<uint32_t>(ColorEx(0xDEADBEEFu)), 0xDEADBEEFu);
}

TEST(ColorExTest, ChannelSetters) {
  ColorEx c(0x11223344u);
  c.SetR(0xAA);
  c.SetA(0xDD);
  EXPECT_EQ(c.v, 0xAA2233DDu);
  c.SetG(0xBB);
  c.SetB(0xCC);
  EXPECT_EQ(c.v, 0xAABBCCDDu);
}

}  // namespace
