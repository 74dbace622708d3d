/*
 * Owns GL texture objects and picks how each format's bytes reach them: directly, compressed, or
 * decoded to RGBA8 in software first. Create makes the GL name and its sampling parameters, while
 * storage comes with the first LoadRawData, on which FromRgba, UpdateRegion and Resize all rely.
 * GL calls are made only on the render thread, and the destructor hands its name to a deferred
 * list when it runs elsewhere. Each texture remembers the context generation it was made in, so
 * that its name is not used for deletion in a later one.
 */
#include "platform/gfx/texture.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <atomic>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/png.h"
#include "platform/gfx/texture_decode.h"

namespace Platform {
namespace {

constexpr GLenum kDxt1Rgb = 0x83F0;    // GL_COMPRESSED_RGB_S3TC_DXT1_EXT
constexpr GLenum kDxt5Rgba = 0x83F3;   // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
constexpr GLenum kPvrtcRgb4 = 0x8C00;  // GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG

// Atomic because the last holder may let go on another thread, where the destructor still counts
// down.
std::atomic<int> g_live{0};
std::atomic<bool> g_force_software{false};

// Acts on whatever texture is bound, so callers bind first. The filters have to be set: GL's
// default minifying filter expects mipmaps, and a texture with level 0 alone would be incomplete.
void ApplyParams(WrapMode wrap, bool linear) {
  const GLint w = wrap == WrapMode::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

// Swizzle state stays with the texture object. For ARGB bytes 255, 10, 20, 30 GL stores r = 255, g
// = 10, b = 20, a = 30, and the shader reads r = 10, g = 20, b = 30, a = 255.
void SetSwizzle(bool argb) {
  // ARGB32 bytes go up as RGBA; the sampler puts the channels back where they belong.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, argb ? GL_GREEN : GL_RED);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, argb ? GL_BLUE : GL_GREEN);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, argb ? GL_ALPHA : GL_BLUE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, argb ? GL_RED : GL_ALPHA);
}

}  // namespace

TexturePtr Texture::Create(int w, int h, TextureFormat format) {
  if (RawDataSize(format, w, h) == 0 || !Gfx::Ready() || !GfxInternal::OnRenderThread()) return nullptr;
  // The constructor is private, which rules out std::make_shared.
  TexturePtr t(new Texture());
  t->w_ = w;
  t->h_ = h;
  t->format_ = format;
  t->context_ = Gfx::ContextGeneration();
  glGenTextures(1, &t->name_);
  glBindTexture(GL_TEXTURE_2D, t->name_);
  ApplyParams(t->wrap_, t->linear_);
  ++g_live;
  return t;
}

TexturePtr Texture::FromRgba(int w, int h, std::span<const uint8_t> rgba) {
  TexturePtr t = Create(w, h, TextureFormat::RGBA32);
  // Returning null drops the only reference, so the destructor frees the GL name again.
  if (t && !t->LoadRawData(rgba)) return nullptr;
  return t;
}

TexturePtr Texture::FromPng(std::span<const uint8_t> png) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!DecodePng(png.data(), png.size(), rgba, w, h)) return nullptr;
  FlipRows(rgba, w, h);  // PNG rows run top first; textures run bottom first
  return FromRgba(w, h, rgba);
}

Texture::~Texture() {
  --g_live;
  // After a context change the same number may name someone else's texture, so it is left alone.
  if (name_ == 0 || context_ != Gfx::ContextGeneration()) return;
  if (GfxInternal::OnRenderThread()) {
    glDeleteTextures(1, &name_);
  } else {
    GfxInternal::DeferDelete(name_, context_);
  }
}

bool Texture::LoadRawData(std::span<const uint8_t> data) {
  // These checks come before any change to the object or to GL, which is why a wrong size leaves
  // the old contents in place.
  if (name_ == 0 || data.size() != RawDataSize(format_, w_, h_) || !GfxInternal::OnRenderThread())
    return false;
  glBindTexture(GL_TEXTURE_2D, name_);
  // Rows are tightly packed. With GL's default alignment of 4, an ALPHA8 row of width 5 would be
  // read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool force = g_force_software.load();
  std::vector<uint8_t> decoded;
  bool decode_ok = true;
  // Both are reset on every load, since the same texture can be loaded again with a different
  // decode path.
  software_ = false;
  SetSwizzle(false);
  switch (format_) {
    case TextureFormat::RGBA32:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
      break;
    case TextureFormat::ARGB32:
      SetSwizzle(true);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
      break;
    case TextureFormat::ALPHA8:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w_, h_, 0, GL_RED, GL_UNSIGNED_BYTE, data.data());
      break;
    case TextureFormat::DXT1:
    case TextureFormat::DXT5:
      if (Gfx::HasS3tc() && !force) {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format_ == TextureFormat::DXT1 ? kDxt1Rgb : kDxt5Rgba, w_,
                               h_, 0, static_cast<GLsizei>(data.size()), data.data());
      } else {
        decode_ok = format_ == TextureFormat::DXT1 ? DecodeDxt1(data, w_, h_, decoded)
                                                   : DecodeDxt5(data, w_, h_, decoded);
        software_ = true;
      }
      break;
    case TextureFormat::ETC1_RGB:
      if (!force) {
        // Needs no capability check: ETC2 is mandatory in GL ES 3 and its RGB8 decoder also reads
        // ETC1 blocks.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB8_ETC2, w_, h_, 0,
                               static_cast<GLsizei>(data.size()), data.data());
      } else {
        decode_ok = DecodeEtc1(data, w_, h_, decoded);
        software_ = true;
      }
      break;
    case TextureFormat::PVRTC_RGB4:
      if (Gfx::HasPvrtc() && !force) {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, kPvrtcRgb4, w_, h_, 0, static_cast<GLsizei>(data.size()),
                               data.data());
      } else {
        decode_ok = DecodePvrtc4(data, w_, h_, decoded);
        software_ = true;
      }
      break;
  }
  if (!decode_ok) return false;
  // The software path joins here for all compressed formats, as every decoder yields tightly
  // packed RGBA8.
  if (software_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, decoded.data());
  }
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "texture: upload %dx%d format %d failed (0x%x)", w_, h_,
                 static_cast<int>(format_), err);
    return false;
  }
  loaded_ = true;
  return true;
}

bool Texture::UpdateRegion(int x, int y, int w, int h, std::span<const uint8_t> data) {
  if (name_ == 0 || !GfxInternal::OnRenderThread()) return false;
  if (format_ != TextureFormat::ALPHA8 && format_ != TextureFormat::RGBA32) return false;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > w_ || y + h > h_) return false;
  const size_t bpp = format_ == TextureFormat::ALPHA8 ? 1 : 4;
  // The size must match exactly: a 2x3 region takes 24 bytes in RGBA32 and 6 in ALPHA8.
  if (data.size() != static_cast<size_t>(w) * h * bpp) return false;
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!loaded_) {
    // First write: storage for the whole texture.
    std::vector<uint8_t> zero(RawDataSize(format_, w_, h_), 0);
    // glTexSubImage2D needs existing storage. The nested load binds this same texture and sets the
    // same alignment, so the state set above still holds for the partial upload.
    if (!LoadRawData(zero)) return false;
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, bpp == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, data.data());
  return glGetError() == GL_NO_ERROR;
}

bool Texture::Resize(int w, int h) {
  if (format_ != TextureFormat::ALPHA8 && format_ != TextureFormat::RGBA32) return false;
  if (RawDataSize(format_, w, h) == 0 || name_ == 0) return false;
  w_ = w;
  h_ = h;
  loaded_ = false;
  // The GL name is kept, so wrap and filter settings survive, but the old pixels do not; callers
  // must draw their contents again.
  std::vector<uint8_t> zero(RawDataSize(format_, w_, h_), 0);
  return LoadRawData(zero);
}

void Texture::SetWrapMode(WrapMode mode) {
  wrap_ = mode;
  // Off the render thread only the field changes. As ApplyParams always sends both settings, the
  // next setter call on the render thread applies it.
  if (name_ == 0 || !GfxInternal::OnRenderThread()) return;
  glBindTexture(GL_TEXTURE_2D, name_);
  ApplyParams(wrap_, linear_);
}

void Texture::SetLinearFilter(bool linear) {
  linear_ = linear;
  if (name_ == 0 || !GfxInternal::OnRenderThread()) return;
  glBindTexture(GL_TEXTURE_2D, name_);
  ApplyParams(wrap_, linear_);
}

bool Texture::Valid() const {
  return name_ != 0 && context_ == Gfx::ContextGeneration();
}

int Texture::LiveCount() {
  return g_live.load();
}
// Read at each LoadRawData, so textures already uploaded keep their current form.
void Texture::SetForceSoftwareDecode(bool force) {
  g_force_software = force;
}

}  // namespace Platform
