#include "tools/content/placeholder_art.h"

#include <algorithm>

#include "framework/draw/atlas_writer.h"
#include "tools/content/home2_art.h"

namespace PlaceholderArt {

namespace {

constexpr int kGutter = 1;  // transparent pixels around each cell
constexpr int kPad = 3;     // label margin inside the cell
constexpr int kCellH = 7 + 2 * kPad;

// Room for the name at the label font's smallest scale (6 pixels a character).
int CellWidth(const std::string& name) { return std::max(16, static_cast<int>(name.size()) * 6 - 1 + 2 * kPad); }

}  // namespace

std::array<uint8_t, 4> Tint(int i, uint8_t alpha) {
  static constexpr std::array<std::array<uint8_t, 3>, 8> kColours = {{
      {200, 70, 60}, {60, 150, 70}, {60, 90, 200}, {200, 160, 40},
      {150, 60, 170}, {40, 160, 170}, {210, 110, 40}, {110, 110, 120},
  }};
  const auto& c = kColours[static_cast<size_t>(i) % kColours.size()];
  return {alpha, c[0], c[1], c[2]};
}

std::vector<uint8_t> LabelledAtlas(const std::vector<Cell>& cells) {
  int w = 0;
  for (const Cell& c : cells) w += CellWidth(c.name) + 2 * kGutter;
  w = std::max(w, 4);
  const int h = kCellH + 2 * kGutter;
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  auto put = [&](int x, int y, const std::array<uint8_t, 4>& argb) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    for (size_t k = 0; k < 4; ++k) px[at + k] = argb[k];
  };
  std::vector<Qv::AtlasSpriteRecord> sprites;
  int x0 = 0;
  for (const Cell& cell : cells) {
    const int cw = CellWidth(cell.name);
    const int left = x0 + kGutter;
    const int bottom = kGutter;  // rows count up from the bottom of the texture
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < cw; ++x) put(left + x, bottom + y, cell.argb);
    // The label in white (dark on light fills).
    const bool light = cell.argb[1] + cell.argb[2] + cell.argb[3] > 600;
    const std::array<uint8_t, 4> ink = light ? std::array<uint8_t, 4>{255, 20, 20, 20}
                                             : std::array<uint8_t, 4>{255, 255, 255, 255};
    Home2Art::DrawLabel(px, w, left, bottom, cw, kCellH, cell.name, ink);
    // The frame is the cell; a partial cover places the picture in the lower part of a taller frame.
    const float cover = cell.cover > 0.0f && cell.cover < 1.0f ? cell.cover : 1.0f;
    const float fh = static_cast<float>(kCellH) / cover;
    sprites.push_back(Qv::AtlasWriter::MakeSprite(cell.name, static_cast<float>(cw), fh, 0, 0,
                                                  static_cast<float>(cw), static_cast<float>(kCellH),
                                                  static_cast<float>(left), static_cast<float>(bottom), w, h));
    x0 += cw + 2 * kGutter;
  }
  return Qv::AtlasWriter::Write(1, w, h, px, {}, sprites);
}

}  // namespace PlaceholderArt
