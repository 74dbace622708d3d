#pragma once
// Small atlas fixtures in every format: an 8 x 8 texture (16 x 16 for PVRTC) whose quadrants (or
// halves) have known colours, and a sprite "all" covering the whole texture. Shared by the atlas
// tests and the fuzz seed writer.

#include <cstdint>
#include <vector>

#include "framework/draw/atlas_writer.h"
#include "platform/gfx/texture_decode.h"

namespace QvFixture {

inline void Put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Quadrant colours, bottom-left, bottom-right, top-left, top-right (RGB565 for DXT).
inline constexpr uint16_t kQuad565[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};

// ARGB32 8x8: left half opaque red, right half blue at alpha 128.
inline std::vector<uint8_t> Argb32() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (x < 4) {
        px.insert(px.end(), {255, 255, 0, 0});
      } else {
        px.insert(px.end(), {128, 0, 0, 255});
      }
    }
  }
  return px;
}

// DXT1 8x8: one solid block per quadrant (block rows from the bottom).
inline std::vector<uint8_t> Dxt1() {
  std::vector<uint8_t> o;
  for (int b = 0; b < 4; ++b) {
    Put16(o, kQuad565[b]);
    Put16(o, kQuad565[b]);
    Put32(o, 0);
  }
  return o;
}

// DXT5 8x8: the DXT1 quadrants; left blocks opaque, right blocks transparent.
inline std::vector<uint8_t> Dxt5() {
  std::vector<uint8_t> o;
  for (int b = 0; b < 4; ++b) {
    const bool left = (b % 2) == 0;
    o.push_back(left ? 255 : 0);
    o.push_back(0);
    o.insert(o.end(), 6, 0);
    Put16(o, kQuad565[b]);
    Put16(o, kQuad565[b]);
    Put32(o, 0);
  }
  return o;
}

// ETC1 block, individual mode, one 4-bit colour for the whole block, table 0, every index 0 (+2).
inline void Etc1Solid(std::vector<uint8_t>& o, int r4, int g4, int b4) {
  o.push_back(static_cast<uint8_t>(r4 << 4 | r4));
  o.push_back(static_cast<uint8_t>(g4 << 4 | g4));
  o.push_back(static_cast<uint8_t>(b4 << 4 | b4));
  o.push_back(0);  // tables 0/0, individual, no flip
  o.insert(o.end(), 4, 0);
}

// ETC1 8x8 colour: quadrants red, green, blue, white.
inline std::vector<uint8_t> Etc1Color() {
  std::vector<uint8_t> o;
  Etc1Solid(o, 15, 0, 0);
  Etc1Solid(o, 0, 15, 0);
  Etc1Solid(o, 0, 0, 15);
  Etc1Solid(o, 15, 15, 15);
  return o;
}

// ETC1 8x8 alpha (in red): left blocks opaque, right blocks transparent.
inline std::vector<uint8_t> Etc1Alpha() {
  std::vector<uint8_t> o;
  for (int b = 0; b < 4; ++b) {
    const int v = (b % 2) == 0 ? 15 : 0;
    Etc1Solid(o, v, v, v);
  }
  return o;
}

// PVRTC 16x16 (4x4 blocks), every texel fully colour B. `pick(bx, by)` gives the block's word of colours.
template <class F>
std::vector<uint8_t> Pvrtc(F pick) {
  std::vector<uint8_t> o(16 * 16 / 2);
  for (uint32_t by = 0; by < 4; ++by) {
    for (uint32_t bx = 0; bx < 4; ++bx) {
      const uint32_t i = Platform::PvrtcBlockIndex(bx, by, 4);
      const uint32_t mod = 0xFFFFFFFFu, col = pick(bx, by);
      for (int k = 0; k < 4; ++k) {
        o[i * 8 + k] = static_cast<uint8_t>(mod >> (8 * k));
        o[i * 8 + 4 + k] = static_cast<uint8_t>(col >> (8 * k));
      }
    }
  }
  return o;
}

inline constexpr uint32_t kPvrRed = 0xFC00FC00u;
inline constexpr uint32_t kPvrBlue = 0x801F801Eu;
inline constexpr uint32_t kPvrWhite = 0xFFFFFFFEu;
inline constexpr uint32_t kPvrBlack = 0x80008000u;

// Colour: left two block columns red, right two blue. Alpha: bottom two block rows opaque, top clear.
inline std::vector<uint8_t> PvrtcColor() {
  return Pvrtc([](uint32_t bx, uint32_t) { return bx < 2 ? kPvrRed : kPvrBlue; });
}
inline std::vector<uint8_t> PvrtcAlpha() {
  return Pvrtc([](uint32_t, uint32_t by) { return by < 2 ? kPvrWhite : kPvrBlack; });
}

inline std::vector<Qv::AtlasSpriteRecord> AllSprite(int size) {
  return {Qv::AtlasWriter::MakeSprite("all", static_cast<float>(size), static_cast<float>(size), 0, 0,
                                      static_cast<float>(size), static_cast<float>(size), 0, 0, size, size),
          Qv::AtlasWriter::MakeSprite("corner", 4, 4, 0, 0, 2, 2, 0, 0, size, size)};
}

// The fixture file of a format byte (1..5).
inline std::vector<uint8_t> AtlasFileOf(uint8_t format) {
  switch (format) {
    case 1:
      return Qv::AtlasWriter::Write(1, 8, 8, Argb32(), {}, AllSprite(8));
    case 2:
      return Qv::AtlasWriter::Write(2, 16, 16, PvrtcColor(), PvrtcAlpha(), AllSprite(16));
    case 3:
      return Qv::AtlasWriter::Write(3, 8, 8, Etc1Color(), Etc1Alpha(), AllSprite(8));
    case 4:
      return Qv::AtlasWriter::Write(4, 8, 8, Dxt1(), {}, AllSprite(8));
    default:
      return Qv::AtlasWriter::Write(5, 8, 8, Dxt5(), {}, AllSprite(8));
  }
}

}  // namespace QvFixture
