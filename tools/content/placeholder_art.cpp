#include "tools/content/placeholder_art.h"

#include <algorithm>
#include <cctype>

#include "framework/draw/atlas_writer.h"

namespace PlaceholderArt {

namespace {

// 5 x 7 glyphs, top row first, bit 4 the leftmost pixel.
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'_', {0, 0, 0, 0, 0, 0, 31}},
};

const uint8_t* GlyphRows(char c) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.c == u) return g.rows;
  return nullptr;  // drawn as a space
}

constexpr int kGutter = 1;  // transparent pixels around each cell
constexpr int kPad = 3;     // label margin inside the cell
constexpr int kCellH = 7 + 2 * kPad;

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
    // The label in white (dark on light fills), glyph rows from the top.
    const bool light = cell.argb[1] + cell.argb[2] + cell.argb[3] > 600;
    const std::array<uint8_t, 4> ink = light ? std::array<uint8_t, 4>{255, 20, 20, 20}
                                             : std::array<uint8_t, 4>{255, 255, 255, 255};
    for (size_t i = 0; i < cell.name.size(); ++i) {
      const uint8_t* rows = GlyphRows(cell.name[i]);
      if (rows == nullptr) continue;
      for (int r = 0; r < 7; ++r)
        for (int b = 0; b < 5; ++b)
          if (rows[r] & (16 >> b)) put(left + kPad + static_cast<int>(i) * 6 + b, bottom + kPad + 6 - r, ink);
    }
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
