#include "tools/content/home2_art.h"

#include <algorithm>
#include <cctype>

#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "framework/draw/atlas_writer.h"
#include "platform/gfx/png.h"

namespace Home2Art {

namespace {

// 5 x 7 glyphs, top row first, one bit per column (bit 4 the leftmost).
struct Glyph {
  char c;
  std::array<uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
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
    {'_', {0, 0, 0, 0, 0, 0, 31}},       {'-', {0, 0, 0, 31, 0, 0, 0}},       {'.', {0, 0, 0, 0, 0, 12, 12}},
};

const Glyph* Find(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

constexpr std::array<std::array<uint8_t, 3>, 8> kPalette = {{
    {70, 110, 170}, {170, 90, 70}, {70, 150, 90}, {150, 120, 60},
    {120, 80, 160}, {60, 140, 150}, {160, 70, 120}, {110, 110, 110},
}};

Qv::AeLayerKind FileKind(Kind k) {
  switch (k) {
    case Kind::SPRITE: return Qv::AeLayerKind::SPRITE;
    case Kind::BUTTON: return Qv::AeLayerKind::BUTTON;
    case Kind::TEXT: return Qv::AeLayerKind::TEXT;
    case Kind::NEST: return Qv::AeLayerKind::AE;
    case Kind::PLAIN: return Qv::AeLayerKind::SPRITE;  // no picture: placed, drawn as nothing
  }
  return Qv::AeLayerKind::SPRITE;
}

}  // namespace

void DrawLabel(std::vector<uint8_t>& argb, int tex_w, int x0, int y0, int w, int h, const std::string& text,
               std::array<uint8_t, 4> colour) {
  if (text.empty()) return;
  const int n = static_cast<int>(text.size());
  int scale = (n * 6 * 2 <= w - 4 && 7 * 2 <= h - 4) ? 2 : 1;
  int shown = std::min(n, std::max(1, (w - 2) / (6 * scale)));
  const int text_w = shown * 6 * scale - scale, text_h = 7 * scale;
  const int left = x0 + (w - text_w) / 2, top = y0 + (h + text_h) / 2 - 1;  // rows grow upwards
  for (int i = 0; i < shown; ++i) {
    const Glyph* g = Find(text[static_cast<size_t>(i)]);
    if (g == nullptr) continue;
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 5; ++col) {
        if (((g->rows[static_cast<size_t>(row)] >> (4 - col)) & 1) == 0) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            const int px = left + (i * 6 + col) * scale + sx, py = top - row * scale - sy;
            if (px < x0 || px >= x0 + w || py < y0 || py >= y0 + h) continue;
            const size_t at = (static_cast<size_t>(py) * static_cast<size_t>(tex_w) + static_cast<size_t>(px)) * 4;
            for (int c = 0; c < 4; ++c) argb[at + static_cast<size_t>(c)] = colour[static_cast<size_t>(c)];
          }
      }
    }
  }
}

std::vector<uint8_t> WriteAtlas(const std::vector<std::string>& sprites, int w, int h) {
  constexpr int kPad = 2;
  const int pitch_x = w + kPad * 2, pitch_y = h + kPad * 2;
  const int count = static_cast<int>(sprites.size());
  const int kColumns = std::max(1, std::min({8, count, 2048 / pitch_x}));
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  const int tex_w = pitch_x * kColumns, tex_h = pitch_y * rows;
  std::vector<uint8_t> px(static_cast<size_t>(tex_w) * static_cast<size_t>(tex_h) * 4, 0);
  std::vector<Qv::AtlasSpriteRecord> records;
  for (int i = 0; i < count; ++i) {
    const int cx = (i % kColumns) * pitch_x, cy = (i / kColumns) * pitch_y;
    const auto& rgb = kPalette[static_cast<size_t>(i) % kPalette.size()];
    // The fill runs into the padding so a stretched sprite's edge samples its own colour.
    for (int y = cy; y < cy + pitch_y; ++y)
      for (int x = cx; x < cx + pitch_x; ++x) {
        const bool border = x < cx + kPad + 1 || x >= cx + kPad + w - 1 || y < cy + kPad + 1 || y >= cy + kPad + h - 1;
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(tex_w) + static_cast<size_t>(x)) * 4;
        px[at] = 255;
        for (int c = 0; c < 3; ++c)
          px[at + 1 + static_cast<size_t>(c)] = border ? static_cast<uint8_t>(rgb[static_cast<size_t>(c)] / 2)
                                                       : rgb[static_cast<size_t>(c)];
      }
    DrawLabel(px, tex_w, cx + kPad, cy + kPad, w, h, sprites[static_cast<size_t>(i)], {255, 255, 255, 255});
    records.push_back(Qv::AtlasWriter::MakeSprite(sprites[static_cast<size_t>(i)], static_cast<float>(w),
                                                  static_cast<float>(h), 0, 0, static_cast<float>(w),
                                                  static_cast<float>(h), static_cast<float>(cx + kPad),
                                                  static_cast<float>(cy + kPad), tex_w, tex_h));
  }
  return Qv::AtlasWriter::Write(1, tex_w, tex_h, px, {}, records);
}

bool WriteLabelPng(const std::string& path, const std::string& label, int w, int h, std::array<uint8_t, 3> rgb) {
  std::vector<uint8_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < argb.size(); i += 4) {
    argb[i] = 255;
    for (int c = 0; c < 3; ++c) argb[i + 1 + static_cast<size_t>(c)] = rgb[static_cast<size_t>(c)];
  }
  DrawLabel(argb, w, 0, 0, w, h, label, {255, 255, 255, 255});
  // ARGB rows bottom first to RGBA rows top first.
  std::vector<uint8_t> rgba(argb.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t from = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      const size_t to = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      rgba[to] = argb[from + 1];
      rgba[to + 1] = argb[from + 2];
      rgba[to + 2] = argb[from + 3];
      rgba[to + 3] = argb[from];
    }
  return Platform::WritePng(path, w, h, rgba.data());
}

std::vector<uint8_t> WriteAe(const File& f) {
  Qv::AeModel m;
  m.header = "Qv1.21 ";
  int last = f.frames;
  if (!f.markers.empty()) {
    int at = 0;
    for (const Marker& mk : f.markers) {
      m.markers.emplace_back(at, at + mk.frames - 1);
      m.marker_names.push_back(mk.name);
      at += mk.frames;
    }
    last = at - 1;
  }
  m.last_frame = last;
  for (const Layer& l : f.layers) {
    Qv::AeLayerDef d = Qv::AeMakeLayer(l.name, FileKind(l.kind), 0, last, l.sprite);
    d.W = l.box.w;
    d.H = l.kind == Kind::TEXT ? l.font : l.box.h;
    if (l.kind == Kind::TEXT) {
      d.align = 0;
      Qv::AeFrameData fr;
      fr.Frame = 0;
      fr.Color = Qv::ColorEx(0xFFFFFFFFu);
      fr.XX = l.box.CenterX();
      fr.XY = l.box.CenterY();
      fr.XZ = 1;
      fr.XW = 1;
      fr.YX = 0.5f;
      fr.YY = 0.5f;
      d.frames.push_back(fr);
    } else {
      d.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, l.box.x, l.box.y, l.box.w, 0, 0, l.box.h));
    }
    m.layers.push_back(std::move(d));
  }
  return Qv::AeWriter::Write(m);
}

}  // namespace Home2Art
