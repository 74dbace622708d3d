/*
 * Computes how many bytes each texture format takes and unpacks compressed or reordered data to
 * RGBA8 on the CPU. Every decoder first demands exactly RawDataSize bytes, and the offsets
 * computed afterwards stay inside the input because of that check; on a mismatch the output is
 * left untouched. DXT and ETC1 are unpacked a 4x4 block at a time and clipped to the image by
 * PutBlock. PVRTC goes pixel by pixel, because its colours blend across neighbouring blocks. Row
 * order is kept as it comes.
 */
#include "platform/gfx/texture_decode.h"

#include <algorithm>
#include <array>

#include "platform/gfx/texture_format.h"

namespace Platform {

// Zero means the size is impossible for the format, and callers treat it as a refusal. Block
// counts round up: a 5x5 DXT1 image needs 2x2 blocks, so 32 bytes.
size_t RawDataSize(TextureFormat format, int w, int h) {
  if (w <= 0 || h <= 0 || w > MAX_TEXTURE_SIZE || h > MAX_TEXTURE_SIZE) return 0;
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  const size_t blocks = static_cast<size_t>((w + 3) / 4) * static_cast<size_t>((h + 3) / 4);
  switch (format) {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
      return pixels * 4;
    case TextureFormat::ALPHA8:
      return pixels;
    case TextureFormat::DXT1:
    case TextureFormat::ETC1_RGB:
      return blocks * 8;
    case TextureFormat::DXT5:
      return blocks * 16;
    case TextureFormat::PVRTC_RGB4:
      // PVRTC must be square, a power of two and at least 8 wide; PvrtcBlockIndex depends on the
      // power of two.
      if (w != h || w < 8 || (w & (w - 1)) != 0) return 0;
      return pixels / 2;
  }
  return 0;
}

namespace {

struct Rgb {
  int r, g, b;
};

// The top bits are repeated at the bottom so the range ends at full scale: a 5-bit 31 becomes 255
// and 16 becomes 132.
Rgb From565(uint16_t c) {
  const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Decodes the 8-byte colour part shared by DXT1 and DXT5. In DXT1 the order of the endpoints
// selects the palette mode; DXT5 passes four_always because it uses four colours whatever the
// order.
void ColorBlock(const uint8_t* blk, bool four_always, std::array<std::array<uint8_t, 4>, 16>& out) {
  const uint16_t c0 = static_cast<uint16_t>(blk[0] | blk[1] << 8);
  const uint16_t c1 = static_cast<uint16_t>(blk[2] | blk[3] << 8);
  const Rgb a = From565(c0), b = From565(c1);
  std::array<std::array<uint8_t, 4>, 4> pal{};
  auto set = [&](int i, int r, int g, int bl) {
    pal[i] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(bl), 255};
  };
  set(0, a.r, a.g, a.b);
  set(1, b.r, b.g, b.b);
  if (four_always || c0 > c1) {
    set(2, (2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3);
    set(3, (a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3);
  } else {
    set(2, (a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2);
    set(3, 0, 0, 0);  // RGB DXT1: black, still opaque
  }
  const uint32_t idx = Le32(blk + 4);
  // Two bits per texel, row by row from the lowest bits, so texel 5 (x = 1, y = 1) uses bits 10
  // and 11.
  for (int i = 0; i < 16; ++i) out[i] = pal[(idx >> (2 * i)) & 3];
}

// Texels past the right or bottom edge are dropped: in a 5x5 image block (1, 1) writes only pixel
// (4, 4).
void PutBlock(const std::array<std::array<uint8_t, 4>, 16>& px, int bx, int by, int w, int h,
              std::vector<uint8_t>& rgba) {
  for (int y = 0; y < 4; ++y) {
    const int ty = by * 4 + y;
    if (ty >= h) break;
    for (int x = 0; x < 4; ++x) {
      const int tx = bx * 4 + x;
      if (tx >= w) break;
      std::copy(px[y * 4 + x].begin(), px[y * 4 + x].end(),
                rgba.begin() + (static_cast<size_t>(ty) * w + tx) * 4);
    }
  }
}

}  // namespace

bool DecodeDxt1(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba) {
  const size_t need = RawDataSize(TextureFormat::DXT1, w, h);
  if (need == 0 || data.size() != need) return false;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  const int bw = (w + 3) / 4, bh = (h + 3) / 4;
  std::array<std::array<uint8_t, 4>, 16> px{};
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      ColorBlock(data.data() + (static_cast<size_t>(by) * bw + bx) * 8, false, px);
      PutBlock(px, bx, by, w, h, rgba);
    }
  }
  return true;
}

bool DecodeDxt5(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba) {
  const size_t need = RawDataSize(TextureFormat::DXT5, w, h);
  if (need == 0 || data.size() != need) return false;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  const int bw = (w + 3) / 4, bh = (h + 3) / 4;
  std::array<std::array<uint8_t, 4>, 16> px{};
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      const uint8_t* blk = data.data() + (static_cast<size_t>(by) * bw + bx) * 16;
      // Colour sits in the second half of the 16 bytes. It is decoded first because it sets alpha
      // to 255, which the loop below replaces.
      ColorBlock(blk + 8, true, px);
      const int a0 = blk[0], a1 = blk[1];
      std::array<int, 8> al{};
      al[0] = a0;
      al[1] = a1;
      // With a0 = 240 and a1 = 100 there are six steps between them, the first (6 * 240 + 100) / 7
      // = 220. With a0 = 50 and a1 = 100 there are four, the first 60, and the last two entries
      // become 0 and 255.
      if (a0 > a1) {
        for (int i = 1; i < 7; ++i) al[i + 1] = ((7 - i) * a0 + i * a1) / 7;
      } else {
        for (int i = 1; i < 5; ++i) al[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        al[6] = 0;
        al[7] = 255;
      }
      // The sixteen 3-bit indices fill 48 bits and cross byte borders, so they are gathered into
      // one integer first.
      uint64_t bits = 0;
      for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(blk[2 + i]) << (8 * i);
      for (int i = 0; i < 16; ++i) px[i][3] = static_cast<uint8_t>(al[(bits >> (3 * i)) & 7]);
      PutBlock(px, bx, by, w, h, rgba);
    }
  }
  return true;
}

bool DecodeEtc1(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba) {
  static constexpr int kTable[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                       {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                       {33, 106, -33, -106}, {47, 183, -47, -183}};
  const size_t need = RawDataSize(TextureFormat::ETC1_RGB, w, h);
  if (need == 0 || data.size() != need) return false;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  const int bw = (w + 3) / 4, bh = (h + 3) / 4;
  std::array<std::array<uint8_t, 4>, 16> px{};
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      const uint8_t* b = data.data() + (static_cast<size_t>(by) * bw + bx) * 8;
      // diff selects how the two base colours are stored; flip splits the block into top and
      // bottom halves instead of left and right.
      const bool diff = b[3] & 2, flip = b[3] & 1;
      int c[2][3];
      for (int ch = 0; ch < 3; ++ch) {
        if (diff) {
          const int base = b[ch] >> 3;
          int d = b[ch] & 7;
          // The offset is a 3-bit two's complement number: 6 means -2, so a base of 10 gives a
          // second colour of 8.
          if (d >= 4) d -= 8;
          const int second = std::clamp(base + d, 0, 31);
          c[0][ch] = (base << 3) | (base >> 2);
          c[1][ch] = (second << 3) | (second >> 2);
        } else {
          // Multiplying by 17 repeats the nibble: 8 becomes 136 and 15 becomes 255.
          c[0][ch] = (b[ch] >> 4) * 17;
          c[1][ch] = (b[ch] & 15) * 17;
        }
      }
      const int t[2] = {b[3] >> 5, (b[3] >> 2) & 7};
      // Big-endian, unlike the DXT indices: the upper 16 bits hold each texel's high selector bit,
      // the lower 16 its low bit.
      const uint32_t idx = static_cast<uint32_t>(b[4]) << 24 | static_cast<uint32_t>(b[5]) << 16 |
                           static_cast<uint32_t>(b[6]) << 8 | b[7];
      for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
          // ETC1 numbers texels down the columns, so x = 1, y = 2 is bit 6, while px is filled by
          // rows.
          const int bit = x * 4 + y;
          const int sub = flip ? (y >= 2) : (x >= 2);
          const int sel = ((idx >> (bit + 16)) & 1) << 1 | ((idx >> bit) & 1);
          const int m = kTable[t[sub]][sel];
          px[y * 4 + x] = {static_cast<uint8_t>(std::clamp(c[sub][0] + m, 0, 255)),
                           static_cast<uint8_t>(std::clamp(c[sub][1] + m, 0, 255)),
                           static_cast<uint8_t>(std::clamp(c[sub][2] + m, 0, 255)), 255};
        }
      }
      PutBlock(px, bx, by, w, h, rgba);
    }
  }
  return true;
}

// Interleaves the coordinate bits, with by in the even positions and bx in the odd ones. For bx =
// 2, by = 1 and 4 blocks a side, by sets bit 0 and bx sets bit 3, giving block 9.
uint32_t PvrtcBlockIndex(uint32_t bx, uint32_t by, uint32_t blocks) {
  uint32_t out = 0;
  for (uint32_t bit = 0, shift = 0; (1u << bit) < blocks; ++bit, shift += 2) {
    out |= ((by >> bit) & 1u) << shift;
    out |= ((bx >> bit) & 1u) << (shift + 1);
  }
  return out;
}

namespace {

// Colours of a PVRTC block in 5-bit channels (alpha 4-bit).
struct PvrColor {
  int r, g, b, a;
};

// The low half of the colour word. Bit 0 is the modulation flag that DecodePvrtc4 tests, so blue
// has one bit less here than in ColorB. Short channels are widened to five bits by repeating their
// top bits: a 4-bit 9 becomes 19.
PvrColor ColorA(uint32_t word) {
  const uint32_t c = word & 0xFFFF;
  if (c & 0x8000) {
    const int b4 = (c >> 1) & 0xF;
    return {static_cast<int>((c >> 10) & 31), static_cast<int>((c >> 5) & 31), (b4 << 1) | (b4 >> 3), 15};
  }
  const int r = (c >> 8) & 0xF, g = (c >> 4) & 0xF, b = (c >> 1) & 7;
  return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 2) | (b >> 1),
          static_cast<int>((c >> 12) & 7) << 1};
}

// The high half of the word has no flag bit, so opaque blue keeps all five bits. With bit 15 clear
// the colour is translucent, and its 3-bit alpha is doubled: 7 becomes 14 out of 15.
PvrColor ColorB(uint32_t word) {
  const uint32_t c = word >> 16;
  if (c & 0x8000) {
    return {static_cast<int>((c >> 10) & 31), static_cast<int>((c >> 5) & 31), static_cast<int>(c & 31), 15};
  }
  const int r = (c >> 8) & 0xF, g = (c >> 4) & 0xF, b = c & 0xF;
  return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 1) | (b >> 3),
          static_cast<int>((c >> 12) & 7) << 1};
}

}  // namespace

bool DecodePvrtc4(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba) {
  const size_t need = RawDataSize(TextureFormat::PVRTC_RGB4, w, h);
  if (need == 0 || data.size() != need) return false;
  const int blocks = w / 4;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  auto block = [&](int bx, int by) -> const uint8_t* {
    // The remainder of a negative number is negative in C++, so blocks is added before the second
    // one: with 4 blocks, -1 becomes 3.
    bx = (bx % blocks + blocks) % blocks;  // the colour grid wraps
    by = (by % blocks + blocks) % blocks;
    return data.data() + static_cast<size_t>(PvrtcBlockIndex(bx, by, blocks)) * 8;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Colours A and B are bilinear between the four nearest block centres (at 2, 6, 10, ...).
      const int gx = (x - 2) >> 2, gy = (y - 2) >> 2;  // arithmetic shift floors negatives
      // Distance past the centre in quarters. x = 5 gives gx = 0 and fx = 3, so block 1 counts
      // three times as much as block 0; x = 0 gives gx = -1 and fx = 2, an even mix with the
      // wrapped block.
      const int fx = (x - 2) & 3, fy = (y - 2) & 3;
      int ca[4] = {}, cb[4] = {};
      for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
          // The four weights add up to 16; for fx = 3 and fy = 0 they are 4, 12, 0 and 0.
          const int wgt = (i ? fx : 4 - fx) * (j ? fy : 4 - fy);
          const uint32_t word = Le32(block(gx + i, gy + j) + 4);
          const PvrColor a = ColorA(word), b = ColorB(word);
          ca[0] += a.r * wgt, ca[1] += a.g * wgt, ca[2] += a.b * wgt, ca[3] += a.a * wgt;
          cb[0] += b.r * wgt, cb[1] += b.g * wgt, cb[2] += b.b * wgt, cb[3] += b.a * wgt;
        }
      }
      // Colours come from four blocks, but the modulation bits and their mode come only from the
      // block holding the pixel.
      const uint8_t* own = block(x >> 2, y >> 2);
      const uint32_t mod_word = Le32(own), col_word = Le32(own + 4);
      const int bit = ((y & 3) * 4 + (x & 3)) * 2;
      const int mod = static_cast<int>((mod_word >> bit) & 3);
      int weight = 0;
      bool punch = false;
      if (col_word & 1) {
        static constexpr int kPunch[4] = {0, 4, 4, 8};
        weight = kPunch[mod];
        // In this mode value 2 mixes the colours half and half like value 1, but makes the pixel
        // transparent.
        punch = mod == 2;
      } else {
        static constexpr int kStd[4] = {0, 3, 5, 8};
        weight = kStd[mod];
      }
      uint8_t* out = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      for (int ch = 0; ch < 4; ++ch) {
        const int v = ca[ch] * (8 - weight) + cb[ch] * weight;  // channel x 16 x 8
        // Full scale is the channel maximum times 16 times 8. Adding half of it rounds to nearest:
        // a steady 5-bit 16 gives 2048, which becomes 132.
        const int max = ch == 3 ? 15 * 128 : 31 * 128;
        out[ch] = static_cast<uint8_t>((v * 255 + max / 2) / max);
      }
      // Has to follow the channel loop, which would otherwise write alpha over it.
      if (punch) out[3] = 0;
    }
  }
  return true;
}

// Does on the CPU the reordering that a texture swizzle can do when sampling. data must not view
// rgba itself: alpha is read from data[i] last, after that slot of the output has been written.
bool DecodeArgb32(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba) {
  const size_t need = RawDataSize(TextureFormat::ARGB32, w, h);
  if (need == 0 || data.size() != need) return false;
  rgba.resize(need);
  for (size_t i = 0; i < need; i += 4) {
    rgba[i] = data[i + 1];
    rgba[i + 1] = data[i + 2];
    rgba[i + 2] = data[i + 3];
    rgba[i + 3] = data[i];
  }
  return true;
}

}  // namespace Platform
