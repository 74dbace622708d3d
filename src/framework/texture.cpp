/*
 * Holds a platform texture, clamped on construction, and passes wrap and filter settings on to it
 * while one is held.
 */
#include "framework/texture.h"

namespace Qv {

Texture::Texture(Platform::TexturePtr texture) : texture_(std::move(texture)) {
  if (texture_) texture_->SetWrapMode(Platform::WrapMode::CLAMP);
}

void Texture::Delete() {
  texture_.reset();
}

void Texture::SetWrapMode(Platform::WrapMode mode) {
  if (texture_) texture_->SetWrapMode(mode);
}

void Texture::SetFilterMode(FilterMode mode) {
  // Remembered even without a texture.
  filter_ = mode;
  if (texture_) texture_->SetLinearFilter(mode == FilterMode::BILINEAR);
}

}  // namespace Qv
