#pragma once
// A texture wrapper: holds a platform texture (shared) with clamp wrapping.

#include <cstdint>
#include <string_view>

#include "platform/gfx/texture.h"

namespace Qv {

enum class FilterMode : uint8_t { POINT, BILINEAR };

class Texture {
 public:
  Texture() = default;
  // Takes a platform texture; the wrap mode is set to clamp.
  explicit Texture(Platform::TexturePtr texture);
  // Loads the package image of that path ("Tex/SafeAreaTexture1_kelmo2", a PNG); not Active when it
  // is missing or no image.
  explicit Texture(std::string_view package_path);

  // Forgets the texture; the GL object goes when its last holder lets go.
  void Delete();

  int W() const { return texture_ ? texture_->Width() : 0; }
  int H() const { return texture_ ? texture_->Height() : 0; }
  Platform::WrapMode WrapMode() const { return texture_ ? texture_->Wrap() : Platform::WrapMode::CLAMP; }
  void SetWrapMode(Platform::WrapMode mode);
  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode);
  bool Active() const { return texture_ != nullptr; }
  operator const Platform::TexturePtr&() const { return texture_; }
  const Platform::TexturePtr& Get() const { return texture_; }

 private:
  Platform::TexturePtr texture_;
  FilterMode filter_ =
      FilterMode::BILINEAR;  // what was last set (platform textures filter linearly by default)
};

}  // namespace Qv
