/*
 * Turns a PNG or ready pixels into a texture record. The byte form of Init goes through Decode,
 * which checks the header first, and then hands its pixels to the other form. A step that fails
 * sets failed_ and leaves tex_ as it was.
 */
#include "data/banner/banner_tex.h"

#include "platform/gfx/png.h"
#include "platform/gfx/texture.h"

namespace {
// Big-endian read: bytes 00 00 01 00 give 256. The caller ensures that at + 3 is inside the data.
uint32_t Be32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | uint32_t{d[at + 3]};
}
}  // namespace

bool BannerTex::HeaderSize(std::span<const uint8_t> data, int& w, int& h) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach the end of the height: signature 8, chunk length 4, chunk type 4, width 4,
  // height 4.
  if (data.size() < 24) return false;
  for (size_t i = 0; i < 8; ++i) {
    if (data[i] != kSignature[i]) return false;
  }
  if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
  const uint32_t bw = Be32(data, 16);
  const uint32_t bh = Be32(data, 20);
  // Tested while still unsigned, so a huge value is refused here and cannot turn negative in the
  // casts below.
  if (bw == 0 || bh == 0 || bw > MAX_SIDE || bh > MAX_SIDE) return false;
  w = static_cast<int>(bw);
  h = static_cast<int>(bh);
  return true;
}

bool BannerTex::Decode(std::span<const uint8_t> data, std::vector<uint8_t>& rgba, int& w, int& h) {
  int hw = 0, hh = 0;
  if (!HeaderSize(data, hw, hh)) return false;
  if (!Platform::DecodePng(data.data(), data.size(), rgba, w, h, size_t(MAX_SIDE) * MAX_SIDE)) return false;
  return w == hw && h == hh && rgba.size() == size_t(w) * size_t(h) * 4;
}

bool BannerTex::Init(std::span<const uint8_t> data) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!Decode(data, rgba, w, h)) {
    failed_ = true;
    return false;
  }
  return Init(std::move(rgba), w, h);
}

bool BannerTex::Init(std::vector<uint8_t> rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
    failed_ = true;
    return false;
  }
  // Texture rows run bottom first.
  Platform::FlipRows(rgba, w, h);
  auto tex = Platform::Texture::FromRgba(w, h, rgba);
  if (!tex) {
    failed_ = true;
    return false;
  }
  tex_ = Qv::Atlas::Texture{};
  tex_.Tex = std::move(tex);
  tex_.W = static_cast<float>(w);
  tex_.H = static_cast<float>(h);
  tex_.X0 = 0;
  tex_.Y0 = 0;
  tex_.X1 = 1;
  tex_.Y1 = 1;
  tex_.Uv = Qv::Position4(0, 0, 1, 0, 1, 1, 0, 1);
  failed_ = false;
  ready_ = true;
  return true;
}

void BannerTex::Delete() {
  tex_.Tex.reset();
  tex_.TexA.reset();
}
