/*
 * Picks the look of the side bars at Init: a screen wider than 16:9 loads one package texture and
 * passes it for both sides, and anything else returns before the read.
 */
#include "app/start/screen_util.h"

#include <cstdint>
#include <span>
#include <vector>

#include "framework/draw/offscreen.h"
#include "platform/host/host.h"
#include "platform/host/package.h"
#include "platform/gfx/texture.h"

bool ScreenUtil::IsWide(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  // 2340 by 1080 gives about 2.17 and is wide; 1920 by 1080 equals the ratio and is not.
  return static_cast<float>(w) / static_cast<float>(h) > WIDE_RATIO;
}

void ScreenUtil::Init() {
  texture_set_ = false;
  if (!IsWide(Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight())) return;
  std::vector<uint8_t> bytes;
  Platform::TexturePtr tex;
  if (Platform::Package::Read(SIDE_TEXTURE, bytes, kMaxTextureBytes)) {
    tex = Platform::Texture::FromPng(std::span<const uint8_t>(bytes));
  }
  // No texture (missing or not a picture): the bars keep their plain look.
  Qv::Offscreen::SetTexture(tex, tex);
  texture_set_ = tex != nullptr;
  ios_ = false;
}

bool ScreenUtil::Active() {
  return Qv::Offscreen::Active();
}
