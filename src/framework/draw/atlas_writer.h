#pragma once
// Writes atlas files (tests, fixtures, the content builder). Blocks are packed with a greedy LZ matcher
// into literal runs and back-references that produce exactly the input's length.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/draw/atlas_file.h"

namespace Qv {

class AtlasWriter {
 public:
  // One block: i32 size, then the tokens.
  static std::vector<uint8_t> PackBlock(std::span<const uint8_t> raw);
  // A block of literal runs only (fixtures that need no matcher).
  static std::vector<uint8_t> PackBlockLiteral(std::span<const uint8_t> raw);

  // A sprite from pixel rectangles: a frame of fw x fh whose opaque part starts at (left, bottom) of
  // the frame and is w x h, packed at (tx, ty) (lower-left, y up) in a texture of tex_w x tex_h.
  static AtlasSpriteRecord MakeSprite(std::string name, float fw, float fh, float left, float bottom, float w,
                                      float h, float tx, float ty, int tex_w, int tex_h);

  // The whole file. `alpha` is written only for formats 2 and 3 (and must then be given).
  static std::vector<uint8_t> Write(uint8_t format, int width, int height, std::span<const uint8_t> color,
                                    std::span<const uint8_t> alpha,
                                    const std::vector<AtlasSpriteRecord>& sprites,
                                    std::string_view version = "Qv1.05");
};

}  // namespace Qv
