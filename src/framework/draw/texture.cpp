/*
 * Wraps a shared platform texture, taken ready-made or decoded from a package PNG; wrap and filter
 * changes go to that shared object, so its other holders see them too.
 */
#include "framework/draw/texture.h"

#include <vector>

#include "platform/host/package.h"

namespace Qv {

Texture::Texture(Platform::TexturePtr texture) : texture_(std::move(texture)) {
  if (texture_) texture_->SetWrapMode(Platform::WrapMode::CLAMP);
}

Texture::Texture(std::string_view package_path) {
  std::vector<uint8_t> png;
  if (!Platform::Package::Read(package_path, png)) return;
  texture_ = Platform::Texture::FromPng(png);
  if (texture_) texture_->SetWrapMode(Platform::WrapMode::CLAMP);
}

void Texture::Delete() {
  texture_.reset();
}

void Texture::SetWrapMode(Platform::WrapMode mode) {
  if (texture_) texture_->SetWrapMode(mode);
}

void Texture::SetFilterMode(FilterMode mode) {
  // Kept even with no texture, where GetFilterMode still reports it.
  filter_ = mode;
  if (texture_) texture_->SetLinearFilter(mode == FilterMode::BILINEAR);
}

}  // namespace Qv
