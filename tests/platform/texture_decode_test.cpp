#include "platform/gfx/texture_decode.h"

#include <gtest/gtest.h>

#include "platform/gfx/texture_format.h"

namespace {

using Platform::TextureFormat;

TEST(TextureFormat, RawSizesOfEachLayout) {
  struct Case {
    TextureFormat f;
    int w, h;
    size_t want;
  } cases[] = {
      {TextureFormat::ARGB32, 8, 4, 128},     {TextureFormat::RGBA32, 3, 3, 36},
      {TextureFormat::ALPHA8, 5, 3, 15},      {TextureFormat::DXT1, 8, 8, 32},
      {TextureFormat::DXT1, 5, 5, 32},        {TextureFormat::DXT5, 8, 8, 64},
      {TextureFormat::ETC1_RGB, 4, 4, 8},     {TextureFormat::PVRTC_RGB4, 16, 16, 128},
      {TextureFormat::PVRTC_RGB4, 16, 8, 0},   // not square
      {TextureFormat::PVRTC_RGB4, 12, 12, 0},  // not a power of two
      {TextureFormat::ARGB32, 0, 4, 0},       {TextureFormat::ARGB32, -8, 4, 0},
      {TextureFormat::ARGB32, 9000, 4, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::RawDataSize(c.f, c.w, c.h), c.want) << c.w << "x" << c.h;
}

std::vector<uint8_t> Texel(const std::vector<uint8_t>& rgba, int w, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * w + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(TextureDecode, Dxt1BothModesAndTexelOrder) {
  // Block 0: c0 > c1 (four colours); block 1: c0 <= c1 (three colours and black).
  std::vector<uint8_t> d = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0,  // red / blue, texels 0..3 = 0,1,2,3
                            0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0};  // blue <= red
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(Platform::DecodeDxt1(d, 8, 4, rgba));
  EXPECT_EQ(Texel(rgba, 8, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Texel(rgba, 8, 1, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(Texel(rgba, 8, 2, 0), (std::vector<uint8_t>{170, 0, 85, 255}));
  EXPECT_EQ(Texel(rgba, 8, 3, 0), (std::vector<uint8_t>{85, 0, 170, 255}));
  EXPECT_EQ(Texel(rgba, 8, 6, 0), (std::vector<uint8_t>{127, 0, 127, 255}));
  EXPECT_EQ(Texel(rgba, 8, 7, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(Texel(rgba, 8, 0, 1), (std::vector<uint8_t>{255, 0, 0, 255}));  // row 1 index 0
  EXPECT_FALSE(Platform::DecodeDxt1(std::vector<uint8_t>(15), 8, 4, rgba));
}

TEST(TextureDecode, Dxt5AlphaRamps) {
  std::vector<uint8_t> d(16, 0);
  d[0] = 200;  // a0 > a1: eight levels
  d[1] = 60;
  d[2] = 0b00'001'000 | (2 << 6);  // texel 0 -> 0 (200), texel 1 -> 1 (60), texel 2 -> 2
  d[8] = 0xFF;                     // colour white
  d[9] = 0xFF;
  d[10] = 0xFF;
  d[11] = 0xFF;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(Platform::DecodeDxt5(d, 4, 4, rgba));
  EXPECT_EQ(Texel(rgba, 4, 0, 0)[3], 200);
  EXPECT_EQ(Texel(rgba, 4, 1, 0)[3], 60);
  EXPECT_EQ(Texel(rgba, 4, 2, 0)[3], (6 * 200 + 60) / 7);
  d[0] = 10;  // a0 <= a1: six levels, then 0 and 255
  d[1] = 20;
  d[2] = 6 | (7 << 3);
  d[3] = 0;
  ASSERT_TRUE(Platform::DecodeDxt5(d, 4, 4, rgba));
  EXPECT_EQ(Texel(rgba, 4, 0, 0)[3], 0);
  EXPECT_EQ(Texel(rgba, 4, 1, 0)[3], 255);
}

TEST(TextureDecode, Etc1DifferentialAndFlip) {
  // Differential mode, flipped (lower and upper sub-blocks): red 31, then 31 - 4 in the upper half.
  std::vector<uint8_t> d = {static_cast<uint8_t>(31 << 3 | 4), 0, 0, 0b000'000'1'1, 0, 0, 0, 0};
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(Platform::DecodeEtc1(d, 4, 4, rgba));
  // 27 expands to 222; index 0 adds 2 (and clamps the full red).
  EXPECT_EQ(Texel(rgba, 4, 0, 0), (std::vector<uint8_t>{255, 2, 2, 255}));
  EXPECT_EQ(Texel(rgba, 4, 0, 3), (std::vector<uint8_t>{224, 2, 2, 255}));
}

TEST(TextureDecode, PvrtcModulationPicksBetweenColours) {
  // 8x8 = 2x2 blocks, all with colour A black and B white, modulation per texel.
  std::vector<uint8_t> d(32, 0);
  for (uint32_t b = 0; b < 4; ++b) {
    const uint32_t mod = b == Platform::PvrtcBlockIndex(1, 0, 2) ? 0xFFFFFFFFu : 0u;
    const uint32_t col = 0xFFFF8000u;  // B white, A black, standard mode
    for (int k = 0; k < 4; ++k) {
      d[b * 8 + k] = static_cast<uint8_t>(mod >> (8 * k));
      d[b * 8 + 4 + k] = static_cast<uint8_t>(col >> (8 * k));
    }
  }
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(Platform::DecodePvrtc4(d, 8, 8, rgba));
  EXPECT_EQ(Texel(rgba, 8, 5, 1)[0], 255);            // block (1, 0): fully B
  EXPECT_EQ(Texel(rgba, 8, 1, 1)[0], 0);              // block (0, 0): fully A
  EXPECT_EQ(Texel(rgba, 8, 1, 5)[0], 0);              // block (0, 1)
  EXPECT_EQ(Platform::PvrtcBlockIndex(1, 0, 2), 2u);  // x in the upper bit of each pair
  EXPECT_EQ(Platform::PvrtcBlockIndex(0, 1, 2), 1u);
  EXPECT_FALSE(Platform::DecodePvrtc4(d, 8, 4, rgba));
}

TEST(TextureDecode, Argb32ReordersChannels) {
  std::vector<uint8_t> d = {10, 20, 30, 40};
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(Platform::DecodeArgb32(d, 1, 1, rgba));
  EXPECT_EQ(rgba, (std::vector<uint8_t>{20, 30, 40, 10}));
}

}  // namespace
