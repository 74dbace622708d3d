/*
 * Turns small tables of sprite names and layers into the bytes of atlas and Ae files. WriteAtlas
 * makes one labelled cell per sprite name and hands the cells to PlaceholderArt. WriteAe fills a
 * Qv::AeModel, with UiContent building the layers and FileKind translating their kinds, and
 * serialises it through AeWriter. Both keep the order of their input, because position is what a
 * sprite id or a layer index refers to.
 */
#include "tools/content/home2_art.h"

#include <algorithm>

#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "tools/content/placeholder_art.h"

namespace Home2Art {

namespace {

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

std::vector<uint8_t> WriteAtlas(const std::vector<std::string>& sprites, int w, int h,
                                const std::vector<std::pair<std::string, std::string>>& words) {
  std::vector<PlaceholderArt::Cell> cells;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const auto& rgb = kPalette[i % kPalette.size()];
    std::string label;
    // The last pair that names this sprite wins; without a match the label stays empty.
    for (const auto& [sprite, word] : words)
      if (sprite == sprites[i]) label = word;
    // The popups' veil dims what lies under it (the home stays in sight behind a window).
    const bool veil = sprites[i] == "Black";
    cells.push_back({.name = sprites[i],
                     .argb = veil ? std::array<uint8_t, 4>{160, 0, 0, 0}
                                  : std::array<uint8_t, 4>{255, rgb[0], rgb[1], rgb[2]},
                     .label = label,
                     .w = static_cast<float>(w),
                     .h = static_cast<float>(h),
                     .style = PlaceholderArt::Style::FRAMED});
  }
  return PlaceholderArt::LabelledAtlas(cells);
}

std::vector<uint8_t> WriteAe(const File& f) {
  Qv::AeModel m;
  m.header = "Qv1.21 ";
  int last = f.frames;
  if (!f.markers.empty()) {
    int at = 0;
    // Marker ranges are inclusive and follow one another: lengths of 8, 8 and 30 give 0-7, 8-15
    // and 16-45, so last becomes 45. Once there are markers, f.frames has no effect.
    for (const Marker& mk : f.markers) {
      m.markers.emplace_back(at, at + mk.frames - 1);
      m.marker_names.push_back(mk.name);
      at += mk.frames;
    }
    last = at - 1;
  }
  m.last_frame = last;
  for (const Layer& l : f.layers) {
    // A caption carries a font size where the other kinds carry a sprite.
    m.layers.push_back(l.kind == Kind::TEXT ? UiContent::Caption(l.name, l.box, l.font, last)
                                            : UiContent::Still(l.name, FileKind(l.kind), l.sprite, l.box, last));
  }
  return Qv::AeWriter::Write(m);
}

}  // namespace Home2Art
