#pragma once
// GL textures with shared ownership. Draw requests, materials and atlases hold std::shared_ptr<Texture>;
// the GL object goes when the last holder lets go (on the main thread; a release on another thread is
// deferred to the next frame's render). Creation and uploads are main-thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/texture_format.h"

namespace Platform {

enum class WrapMode : uint8_t { CLAMP, REPEAT };

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
 public:
  // An empty texture of the given size and format (no storage until LoadRawData). Null when the size
  // is impossible for the format or there is no GL context.
  static TexturePtr Create(int w, int h, TextureFormat format);
  // RGBA32 pixels, rows from the bottom (v = 0) up.
  static TexturePtr FromRgba(int w, int h, std::span<const uint8_t> rgba);
  // A PNG file's bytes (rows flipped so the image is upright when drawn with v up).
  static TexturePtr FromPng(std::span<const uint8_t> png);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Uploads raw data in the format's layout (texture_format.h); the size must equal RawDataSize.
  // Compressed formats go up as they are where the GL takes them, else are decoded in software.
  // False (texture unchanged) on a size mismatch.
  bool LoadRawData(std::span<const uint8_t> data);
  // Replaces a sub-rectangle of an ALPHA8 or RGBA32 texture (rows bottom first, tightly packed).
  bool UpdateRegion(int x, int y, int w, int h, std::span<const uint8_t> data);
  // Reallocates storage at a new size (ALPHA8 or RGBA32), contents zero. The object (and so every
  // pointer to it) stays the same.
  bool Resize(int w, int h);

  int Width() const { return w_; }
  int Height() const { return h_; }
  TextureFormat Format() const { return format_; }
  bool Loaded() const { return loaded_; }
  // True when LoadRawData had to decode in software (the GL lacks the compressed format).
  bool SoftwareDecoded() const { return software_; }

  WrapMode Wrap() const { return wrap_; }
  void SetWrapMode(WrapMode mode);
  void SetLinearFilter(bool linear);

  // Has a GL name in the current context (false after the renderer was shut down and brought back).
  bool Valid() const;
  // Platform-internal: the GL name (0 when none).
  unsigned GlName() const { return name_; }

  // Live texture objects (tests check that textures are freed).
  static int LiveCount();
  // Tests: decode compressed formats in software even where the GL has them.
  static void SetForceSoftwareDecode(bool force);

 private:
  Texture() = default;
  unsigned name_ = 0;
  int w_ = 0;
  int h_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  WrapMode wrap_ = WrapMode::CLAMP;
  bool loaded_ = false;
  bool software_ = false;
  bool linear_ = true;
  uint64_t context_ = 0;  // GL context generation the name belongs to
};

}  // namespace Platform
