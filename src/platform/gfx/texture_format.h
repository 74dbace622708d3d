#pragma once
// Raw pixel layouts of every texture format the game uploads. Atlas files store their blocks in exactly
// these layouts (no header, no mipmaps), and the texture upload and the software decoders read them, so
// this header is the one place that defines them.
//
// Common to all formats: row (or block row) 0 is the bottom of the image as drawn (texture coordinate
// v = 0), rows run upwards, texels left to right. That is GL's own order, so data goes up unchanged.
//
//   ARGB32      4 bytes per texel in the byte order A, R, G, B.
//   RGBA32      4 bytes per texel in the byte order R, G, B, A (PNGs and engine-made textures).
//   ALPHA8      1 byte per texel (glyph coverage of the font atlas).
//   DXT1        BC1: 8-byte blocks of 4x4 texels, block rows from the bottom; inside a block, texel row 0
//               is the lowest one. Colours are RGB565 little-endian, indices 2 bits, texel 0 in the low bits.
//   DXT5        BC3: 16-byte blocks (8 bytes of alpha, then a DXT1 colour block), same block order.
//   ETC1_RGB    ETC1: 8-byte blocks of 4x4 texels, each block a big-endian 64-bit word as in the ETC1
//               definition (pixel index bits column-major); same block order. Uploaded through ES 3's ETC2
//               RGB8 path, which decodes every ETC1 block identically.
//   PVRTC_RGB4  PVRTC 4 bits per pixel, opaque: 8-byte little-endian words per 4x4 block (32 modulation
//               bits, then colour B and colour A words), blocks in Morton (twiddled) order. Width and
//               height are equal powers of two, at least 8.
// Alpha textures of the RGB-only formats (atlas formats 2 and 3) carry the alpha in their red channel.

#include <cstddef>
#include <cstdint>

namespace Platform {

enum class TextureFormat : uint8_t { RGBA32, ARGB32, ALPHA8, DXT1, DXT5, ETC1_RGB, PVRTC_RGB4 };

// Bytes of raw data for a w x h texture of the format; 0 when the size is impossible for the format
// (non-positive, too large, or PVRTC not square power of two).
size_t RawDataSize(TextureFormat format, int w, int h);

inline constexpr int MAX_TEXTURE_SIZE = 8192;

}  // namespace Platform
