#pragma once
// The atlas file, read without touching the GL (the atlas loader, the fuzzer and tools share this).
//
// Layout, little-endian:
//   cstr   version ("Qv1.05"; any text is accepted)
//   u8     format: 1 ARGB32, 2 PVRTC RGB 4bpp + alpha texture, 3 ETC1 RGB + alpha texture, 4 DXT1, 5 DXT5
//   8      reserved
//   i16    width, i16 height
//   block  colour texture raw data (layouts in platform/texture_format.h)
//   block  alpha texture raw data (formats 2 and 3 only; alpha in the red channel)
//   i32    sprite count n, then n records: cstr name, f32 W H X0 Y0 X1 Y1 U0 V0 U1 V1
// Block: i32 N (unpacked size), then i16 tokens until exactly N bytes are produced:
//   t > 0: t literal bytes follow;  t = 0: nothing;  t < 0: u16 L follows, copy L bytes from distance -t
//   (1..32768) behind the end of the output, byte by byte (overlaps repeat).
// Invalid (the load fails): a format outside 1..5, a size the format cannot have, N different from the
// texture's raw size, a token writing past N or reaching before the output's start, a duplicate sprite
// name, or data that ends early.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/util/binary_reader.h"
#include "platform/gfx/texture_format.h"

namespace Qv {

struct AtlasSpriteRecord {
  std::string name;
  float W = 0, H = 0;
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
};

struct AtlasHeader {
  std::string version;
  uint8_t format = 0;
  int width = 0;
  int height = 0;
};

class AtlasFile {
 public:
  static bool ValidFormat(uint8_t format) { return format >= 1 && format <= 5; }
  static bool HasAlphaBlock(uint8_t format) { return format == 2 || format == 3; }
  static Platform::TextureFormat PlatformFormat(uint8_t format);
  // Raw bytes of each texture of the atlas; 0 when the size is impossible for the format.
  static size_t RawSize(const AtlasHeader& h);

  static bool ReadHeader(BinaryReader& r, AtlasHeader& out, std::string& error);
  // Unpacks one block that must hold exactly `expected` bytes. The reader ends behind the last token.
  static bool UnpackBlock(BinaryReader& r, size_t expected, std::vector<uint8_t>& out, std::string& error);
  // Same over raw bytes (benchmarks): `in` starts at the block's size field.
  static bool UnpackBlock(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t& consumed,
                          std::string& error, size_t max_size = SIZE_MAX);
  static bool ReadSprites(BinaryReader& r, std::vector<AtlasSpriteRecord>& out, std::string& error);

  struct Parsed {
    AtlasHeader header;
    std::vector<uint8_t> color;
    std::vector<uint8_t> alpha;
    std::vector<AtlasSpriteRecord> sprites;
  };
  static bool Parse(std::span<const uint8_t> bytes, Parsed& out, std::string& error);
};

}  // namespace Qv
