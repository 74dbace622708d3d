// The drawn atlases of the development content: a drawn picture in every cell, words on buttons and
// none over the middle of frames, no sprite names unless asked for, frames as given, edges carried into
// the gutter, the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "framework/draw/atlas_file.h"
#include "tools/content/placeholder_art.h"

namespace {

using PlaceholderArt::Cell;
using PlaceholderArt::Style;

struct Texel {
  uint8_t a, r, g, b;
  bool operator==(const Texel&) const = default;
  bool operator<(const Texel& o) const { return std::tie(a, r, g, b) < std::tie(o.a, o.r, o.g, o.b); }
};

struct Atlas {
  Qv::AtlasFile::Parsed p;
  Texel At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.header.width) + static_cast<size_t>(x)) * 4;
    return {p.color[i], p.color[i + 1], p.color[i + 2], p.color[i + 3]};
  }
  // The sprite's texel rectangle.
  void Rect(const Qv::AtlasSpriteRecord& s, int& x0, int& y0, int& x1, int& y1) const {
    x0 = static_cast<int>(std::lround(s.U0 * static_cast<float>(p.header.width)));
    x1 = static_cast<int>(std::lround(s.U1 * static_cast<float>(p.header.width)));
    y0 = static_cast<int>(std::lround(s.V0 * static_cast<float>(p.header.height)));
    y1 = static_cast<int>(std::lround(s.V1 * static_cast<float>(p.header.height)));
  }
  // Texels of the sprite that are neither its fill nor its border: the text.
  int Inked(const Qv::AtlasSpriteRecord& s, const Cell& c) const {
    int x0, y0, x1, y1;
    Rect(s, x0, y0, x1, y1);
    const Texel fill{c.argb[0], c.argb[1], c.argb[2], c.argb[3]};
    const Texel dark{c.argb[0], static_cast<uint8_t>(c.argb[1] / 2), static_cast<uint8_t>(c.argb[2] / 2),
                     static_cast<uint8_t>(c.argb[3] / 2)};
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Texel t = At(x, y);
        if (!(t == fill) && !(t == dark) && !(t == Texel{0, 0, 0, 0})) ++n;
      }
    return n;
  }
};

Atlas Parse(const std::vector<uint8_t>& bytes) {
  Atlas a;
  std::string error;
  EXPECT_TRUE(Qv::AtlasFile::Parse(bytes, a.p, error)) << error;
  return a;
}

const std::vector<Cell>& Cells() {
  static const std::vector<Cell> cells = {
      {"Start", {255, 60, 90, 200}, 1.0f, "スタート", 240, 80, Style::FRAMED},
      {"Skill_Effect_SHADOW_ADD", {255, 200, 160, 40}},
      {"BG_FAR", {230, 40, 160, 170}, 0.5f},
      {"TermsFont", {255, 236, 232, 220}, 1.0f, "利用規約\n本アプリをご利用の前に\nお読みください", 600, 400},
      {"SelectFrame", {255, 200, 70, 60}, 1.0f, "", 96, 96, Style::OUTLINE},
  };
  return cells;
}

TEST(PlaceholderArtTest, EveryCellIsDrawnInItsGivenFrame) {
  const Atlas a = Parse(PlaceholderArt::LabelledAtlas(Cells()));
  ASSERT_EQ(a.p.sprites.size(), Cells().size());
  for (size_t i = 0; i < Cells().size(); ++i) {
    const Cell& c = Cells()[i];
    const auto& s = a.p.sprites[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.name, c.name);
    int x0, y0, x1, y1;
    a.Rect(s, x0, y0, x1, y1);
    // Not a flat colour: a good share of the cell is drawn (shapes, shading, words).
    const int area = (x1 - x0) * (y1 - y0);
    EXPECT_GT(a.Inked(s, c), area / 200);
    std::set<Texel> shades;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) shades.insert(a.At(x, y));
    EXPECT_GT(shades.size(), 4u);
    // Sharp enough to read: at least 40 texels high.
    EXPECT_GE(y1 - y0, 40);
    if (c.w > 0) {
      EXPECT_FLOAT_EQ(s.W, c.w);
      EXPECT_FLOAT_EQ(s.H, c.h);
    } else {
      EXPECT_FLOAT_EQ(s.W, static_cast<float>(c.name.size() * 6 + 5));
      EXPECT_FLOAT_EQ(s.H, 13.0f / c.cover);
    }
    EXPECT_FLOAT_EQ(s.Y1, c.cover);
  }
}

TEST(PlaceholderArtTest, GutterRepeatsTheEdgeSoStretchedSpritesKeepTheirOwnColour) {
  const Atlas a = Parse(PlaceholderArt::LabelledAtlas(Cells()));
  for (const auto& s : a.p.sprites) {
    SCOPED_TRACE(s.name);
    int x0, y0, x1, y1;
    a.Rect(s, x0, y0, x1, y1);
    for (int k = 1; k <= 2; ++k) {
      for (int x = x0; x < x1; ++x) {
        if (y0 - k >= 0) {
          EXPECT_EQ(a.At(x, y0 - k), a.At(x, y0));
        }
        if (y1 - 1 + k < a.p.header.height) {
          EXPECT_EQ(a.At(x, y1 - 1 + k), a.At(x, y1 - 1));
        }
      }
      for (int y = y0; y < y1; ++y) {
        if (x0 - k >= 0) {
          EXPECT_EQ(a.At(x0 - k, y), a.At(x0, y));
        }
        if (x1 - 1 + k < a.p.header.width) {
          EXPECT_EQ(a.At(x1 - 1 + k, y), a.At(x1 - 1, y));
        }
      }
    }
  }
}

TEST(PlaceholderArtTest, DifferentTextsDrawDifferentlyAndTheSameTextTheSameBytes) {
  const Cell ok{"Ok", {255, 60, 150, 70}, 1.0f, "OK", 120, 60};
  Cell no = ok;
  no.name = "No";
  no.label = "いいえ";
  const Atlas a = Parse(PlaceholderArt::LabelledAtlas({ok, no}));
  ASSERT_EQ(a.p.sprites.size(), 2u);
  int ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
  a.Rect(a.p.sprites[0], ax0, ay0, ax1, ay1);
  a.Rect(a.p.sprites[1], bx0, by0, bx1, by1);
  ASSERT_EQ(ax1 - ax0, bx1 - bx0);
  int differ = 0;
  for (int y = 0; y < ay1 - ay0; ++y)
    for (int x = 0; x < ax1 - ax0; ++x) differ += a.At(ax0 + x, ay0 + y) == a.At(bx0 + x, by0 + y) ? 0 : 1;
  EXPECT_GT(differ, 50);
  EXPECT_EQ(PlaceholderArt::LabelledAtlas(Cells()), PlaceholderArt::LabelledAtlas(Cells()));
}

// The pixels of the middle of a sprite (the inner half in both directions).
std::vector<Texel> Middle(const Atlas& a, size_t i) {
  int x0, y0, x1, y1;
  a.Rect(a.p.sprites[i], x0, y0, x1, y1);
  std::vector<Texel> out;
  for (int y = y0 + (y1 - y0) / 4; y < y1 - (y1 - y0) / 4; ++y)
    for (int x = x0 + (x1 - x0) / 4; x < x1 - (x1 - x0) / 4; ++x) out.push_back(a.At(x, y));
  return out;
}

TEST(PlaceholderArtTest, WordsGoOnButtonsAndNeverOverTheMiddleOfAFrame) {
  // Same colour and size, different words: a button shows them in its middle; a window keeps its
  // middle as it is, where the game writes its texts and numbers.
  const Cell button{"ButtonA", {255, 60, 90, 200}, 1.0f, "スタート", 240, 80};
  Cell button2 = button;
  button2.name = "ButtonB";
  button2.label = "キャンセル";
  const Cell window{"WindowA", {255, 30, 50, 90}, 1.0f, "リザルト", 1440, 920};
  Cell window2 = window;
  window2.name = "WindowB";
  window2.label = "ちがう題名";
  const Atlas a = Parse(PlaceholderArt::LabelledAtlas({button, button2, window, window2}));
  ASSERT_EQ(a.p.sprites.size(), 4u);
  EXPECT_NE(Middle(a, 0), Middle(a, 1));
  EXPECT_EQ(Middle(a, 2), Middle(a, 3));
}

TEST(PlaceholderArtTest, SpriteNamesAreNotDrawnUnlessTheTagsAreAskedFor) {
  // Two frames that differ only by name look the same; with the development tags on they differ,
  // and only in the bottom-left corner.
  const Cell one{"FramePanelOne", {255, 90, 120, 60}, 1.0f, "", 400, 200};
  Cell two = one;
  two.name = "OtherPanelTwo";
  const Atlas plain = Parse(PlaceholderArt::LabelledAtlas({one, two}));
  EXPECT_EQ(Middle(plain, 0), Middle(plain, 1));
  int ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
  plain.Rect(plain.p.sprites[0], ax0, ay0, ax1, ay1);
  plain.Rect(plain.p.sprites[1], bx0, by0, bx1, by1);
  for (int y = 0; y < ay1 - ay0; ++y)
    for (int x = 0; x < ax1 - ax0; ++x) ASSERT_EQ(plain.At(ax0 + x, ay0 + y), plain.At(bx0 + x, by0 + y));
  PlaceholderArt::SetNameTags(true);
  const Atlas tagged = Parse(PlaceholderArt::LabelledAtlas({one, two}));
  PlaceholderArt::SetNameTags(false);
  int differ = 0, outside_corner = 0;
  for (int y = 0; y < ay1 - ay0; ++y)
    for (int x = 0; x < ax1 - ax0; ++x) {
      if (tagged.At(ax0 + x, ay0 + y) == tagged.At(bx0 + x, by0 + y)) continue;
      ++differ;
      // rows grow upwards: the tag lies in the lowest fifth, the left half
      if (y > (ay1 - ay0) / 5 || x > (ax1 - ax0) / 2) ++outside_corner;
    }
  EXPECT_GT(differ, 20);
  EXPECT_EQ(outside_corner, 0);
}

}  // namespace
