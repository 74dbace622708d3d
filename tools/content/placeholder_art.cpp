#include "tools/content/placeholder_art.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/draw/atlas_writer.h"
#include "platform/gfx/font.h"
#include "platform/gfx/png.h"

namespace PlaceholderArt {

namespace {

constexpr int kGutter = 2;     // texels around each cell holding copies of its edge
constexpr int kMaxWidth = 2048;  // atlas width; cells wrap onto further rows
constexpr float kStripH = 13;  // frame height of a cell sized to its name

// The face the game draws its texts with, opened once with a library of our own.
FT_Face Face() {
  static FT_Library lib = nullptr;
  static FT_Face face = nullptr;
  static bool tried = false;
  if (tried) return face;
  tried = true;
  const std::shared_ptr<Platform::Font> font = Platform::Font::Load("Font/DFMaruGothicStdN-W9");
  if (!font || FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "placeholder art: no font face, cells go unlabelled\n");
    return nullptr;
  }
  if (FT_New_Face(lib, font->FilePath().c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "placeholder art: cannot open %s\n", font->FilePath().c_str());
    face = nullptr;
  }
  return face;
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
      c = (c << 6) | (static_cast<uint8_t>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<size_t>(n);
  }
  return out;
}

std::vector<std::u32string> Lines(std::string_view text) {
  std::vector<std::u32string> lines(1);
  for (char32_t c : Decode(text)) {
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

int Advance(FT_Face face, char32_t c) {
  if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0;
  return static_cast<int>(face->glyph->advance.x >> 6);
}

int LineWidth(FT_Face face, const std::u32string& line) {
  int w = 0;
  for (char32_t c : line) w += Advance(face, c);
  return w;
}

// Texels of a cell: a frame of w x h units whose picture covers `ph` units from the bottom.
struct Layout {
  float fw, fh;  // frame, sprite units
  int tw, th;    // picture, texels
};

Layout LayoutOf(const Cell& c) {
  const float cover = c.cover > 0.0f && c.cover < 1.0f ? c.cover : 1.0f;
  float w = c.w, ph = c.h * cover;
  if (w <= 0 || c.h <= 0) {
    w = std::max(16.0f, static_cast<float>(c.name.size()) * 6 - 1 + 6);
    ph = kStripH;
  }
  const float bw = c.shown_w > 0 && c.shown_h > 0 ? c.shown_w : w;
  const float bh = c.shown_w > 0 && c.shown_h > 0 ? c.shown_h * cover : ph;
  // 48 texels high (32 a line for texts of several lines, more for screen-sized pictures, whose names
  // stay small): enough for a readable line, and small atlases; no cell wider than 512 texels.
  const size_t lines = static_cast<size_t>(std::count(c.label.begin(), c.label.end(), '\n')) + 1;
  const float th = std::max({48.0f, 32.0f * static_cast<float>(lines), std::min(144.0f, bh * 0.13f)});
  float s = th / bh;
  if (bw * s > 512) s = 512 / bw;
  return {w, ph / cover, std::max(4, static_cast<int>(std::lround(bw * s))),
          std::max(4, static_cast<int>(std::lround(bh * s)))};
}

struct Canvas {
  int w, h;
  std::vector<uint8_t>& px;
  void Put(int x, int y, const std::array<uint8_t, 4>& argb) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    for (size_t k = 0; k < 4; ++k) px[at + k] = argb[k];
  }
  std::array<uint8_t, 4> Get(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {px[at], px[at + 1], px[at + 2], px[at + 3]};
  }
};

// Buttons whose word the game writes over them (the system windows' and the title panels' yes and no).
bool CaptionedByGame(std::string_view name) {
  for (std::string_view n : {"Btn_Positive", "Btn_Negative", "PositiveButton", "NegativeButton"})
    if (n == name) return true;
  return false;
}

void DrawCell(Canvas& cv, int left, int bottom, const Cell& cell, const Layout& l) {
  const std::array<uint8_t, 4>& fill = cell.argb;
  const std::array<uint8_t, 4> dark = {fill[0], static_cast<uint8_t>(fill[1] / 2), static_cast<uint8_t>(fill[2] / 2),
                                       static_cast<uint8_t>(fill[3] / 2)};
  const int border = cell.style == Style::FLAT ? 0 : std::max(2, std::min(l.tw, l.th) / 16);
  for (int y = 0; y < l.th; ++y)
    for (int x = 0; x < l.tw; ++x) {
      const bool edge = x < border || y < border || x >= l.tw - border || y >= l.th - border;
      std::array<uint8_t, 4> c = edge ? dark : fill;
      if (cell.style == Style::OUTLINE && !edge) c = {0, 0, 0, 0};
      cv.Put(left + x, bottom + y, c);
    }
  const int pad = std::max(2, l.th / 10) + border;
  const std::string label = cell.label.empty() ? PlayerLabel(cell.name) : cell.label;
  std::array<uint8_t, 4> ink = InkFor(fill);
  if (cell.style == Style::OUTLINE) ink = {255, 255, 255, 255};
  const int iw = l.tw - 2 * pad, ih = l.th - 2 * pad;
  int max_px = cell.text_px > 0 ? cell.text_px : 64;
  // Dimmers, flashes, windows and backgrounds lie under other pictures and texts: their names stay small.
  const bool under = cell.name == "Black" || cell.name == "White" || std::max(cell.shown_h, cell.h) >= 400;
  if (under && label.empty()) max_px = std::min(max_px, std::max(8, l.th / 8));
  if (fill[0] == 0 && cell.style != Style::OUTLINE) {
    // nothing to see: a touch area
  } else if (CaptionedByGame(cell.name)) {
    // The game writes the button's word in the middle; the name goes small along the bottom.
    DrawText(cv.px, cv.w, left + pad, bottom + pad, iw, std::max(8, ih / 4), cell.name, ink, max_px);
  } else if (label.empty() || !cell.show_name) {
    DrawText(cv.px, cv.w, left + pad, bottom + pad, iw, ih, label.empty() ? cell.name : label, ink, max_px);
  } else {
    // The player's text large on top, the sprite's name small below it.
    const int name_h = std::max(8, ih * 3 / 10);
    DrawText(cv.px, cv.w, left + pad, bottom + pad + name_h, iw, ih - name_h, label, ink, max_px);
    DrawText(cv.px, cv.w, left + pad, bottom + pad, iw, name_h, cell.name, ink, max_px);
  }
  // The gutter repeats the nearest edge texel.
  for (int y = -kGutter; y < l.th + kGutter; ++y)
    for (int x = -kGutter; x < l.tw + kGutter; ++x) {
      if (x >= 0 && y >= 0 && x < l.tw && y < l.th) continue;
      const int sx = std::clamp(x, 0, l.tw - 1), sy = std::clamp(y, 0, l.th - 1);
      cv.Put(left + x, bottom + y, cv.Get(left + sx, bottom + sy));
    }
}

}  // namespace

std::string PlayerLabel(std::string_view sprite) {
  struct Entry {
    std::string_view sprite, label;
  };
  static constexpr Entry kLabels[] = {
      // title and start-up
      {"Kelmo2Title", "雲海疾駆 RUN"}, {"Logo", "雲海疾駆 RUN"}, {"TouchScreen", "画面をタッチ"}, {"TouchScreenOn", "画面をタッチ"},
      {"CacheButton", "キャッシュクリア"}, {"CacheButtonOn", "キャッシュクリア"},
      {"DownloadButton", "ダウンロード"}, {"DownloadButtonOn", "ダウンロード"},
      {"InquiryButton", "お問い合わせ"}, {"InquiryButtonOn", "お問い合わせ"},
      {"TakeOverButton", "引き継ぎ"}, {"TakeOverButtonOn", "引き継ぎ"},
      {"Select1Button", "はじめから"}, {"Select2Button", "引き継ぐ"},
      // home menus and header
      {"MenuHome", "ホーム"}, {"MenuGacha", "ガチャ"}, {"MenuQuest", "クエスト"}, {"MenuSelect", "キャラ選択"},
      {"MenuCombine", "合成"}, {"MenuNotice", "お知らせ"}, {"MenuRunking", "ランキング"}, {"Start", "スタート"},
      {"Ok", "OK"}, {"CombineOk", "合成する"}, {"SortButton", "並び替え"}, {"MenuPlay", "プレイ"},
      {"MenuCoin", "コイン"}, {"MenuQVCoin", "QVコイン"}, {"MenuCustom", "設定"}, {"MenuUser", "ユーザー"},
      {"Change", "変更"}, {"BannerButton", "バナー"},
      // popups, gacha and stage select
      {"ButtonCansell", "キャンセル"}, {"ButtonClose", "閉じる"}, {"CloseButton", "閉じる"}, {"Close", "閉じる"},
      {"ButtonDraw", "引く"}, {"ButtonMix", "合成"}, {"ButtonRetry", "リトライ"}, {"ButtonRun", "出発"},
      {"ButtonSelect", "選択"}, {"ButtonSpeakerOff", "音OFF"}, {"ButtonSpeakerOn", "音ON"}, {"ButtonStop", "やめる"},
      {"ButtonToUpStatus", "強化へ"}, {"SortButtonOff", "並び替え"}, {"SortButtonOn", "並び替え"},
      {"HomeBack", "ホームへ"}, {"Back", "戻る"}, {"OnButton", "ON"}, {"OnButtonOn", "ON"}, {"OffButton", "OFF"},
      {"OffButtonOn", "OFF"}, {"GetBotton", "受け取る"}, {"ReceiveBotton", "受け取る"}, {"CoinButton", "コイン"},
      {"LegalButton", "特商法表記"}, {"TrophyBotton", "称号"}, {"Once", "1回引く"}, {"Eleven", "11連"},
      {"See_Ads", "広告を見る"}, {"NoButton", "いいえ"}, {"button1", "強化する"}, {"StageBotton", "ステージ"},
      {"ArrowLeft", "←"}, {"ArrowRight", "→"},
      // the run
      {"PauseBtn", "一時停止"}, {"EndBtn", "やめる"}, {"BackBtn", "つづける"}, {"RetryButton", "もう一度"},
      {"BackButton", "もどる"}, {"TwitterButton", "シェア"}, {"Button", "広告を見る"}, {"PowerBtn", "スキル"},
  };
  for (const Entry& e : kLabels)
    if (e.sprite == sprite) return std::string(e.label);
  return {};
}

std::array<uint8_t, 4> Tint(int i, uint8_t alpha) {
  static constexpr std::array<std::array<uint8_t, 3>, 8> kColours = {{
      {200, 70, 60}, {60, 150, 70}, {60, 90, 200}, {200, 160, 40},
      {150, 60, 170}, {40, 160, 170}, {210, 110, 40}, {110, 110, 120},
  }};
  const auto& c = kColours[static_cast<size_t>(i) % kColours.size()];
  return {alpha, c[0], c[1], c[2]};
}

std::array<uint8_t, 4> InkFor(const std::array<uint8_t, 4>& argb) {
  const int lum = (argb[1] * 3 + argb[2] * 6 + argb[3]) / 10;
  return lum > 150 ? std::array<uint8_t, 4>{255, 20, 20, 30} : std::array<uint8_t, 4>{255, 255, 255, 255};
}

bool DrawText(std::vector<uint8_t>& argb, int tex_w, int x0, int y0, int w, int h, std::string_view text,
              std::array<uint8_t, 4> ink, int max_px) {
  FT_Face face = Face();
  if (face == nullptr) return false;
  if (text.empty() || w <= 0 || h <= 0) return true;
  const std::vector<std::u32string> lines = Lines(text);
  const int n = static_cast<int>(lines.size());
  // As large as the lines fit: height first, then the widest line.
  int px = std::clamp(static_cast<int>(static_cast<float>(h) / (static_cast<float>(n) * 1.15f)), 6, max_px);
  for (;; --px) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, LineWidth(face, line));
    if (widest <= w || px <= 6) break;
  }
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int line_h = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
  const int block_h = line_h * n;
  const int top = y0 + (h + block_h) / 2;  // rows grow upwards
  const int tex_h = static_cast<int>(argb.size() / 4) / tex_w;
  for (int i = 0; i < n; ++i) {
    const std::u32string& line = lines[static_cast<size_t>(i)];
    const int baseline = top - ascender - i * line_h;
    int pen = x0 + (w - LineWidth(face, line)) / 2;
    for (char32_t c : line) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned col = 0; col < bm.width; ++col) {
          const int x = pen + g->bitmap_left + static_cast<int>(col);
          const int y = baseline + g->bitmap_top - 1 - static_cast<int>(r);
          if (x < x0 || x >= x0 + w || y < y0 || y >= y0 + h || x >= tex_w || y >= tex_h) continue;
          const int a = bm.buffer[static_cast<size_t>(r) * static_cast<size_t>(std::abs(bm.pitch)) + col];
          if (a == 0) continue;
          const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(tex_w) + static_cast<size_t>(x)) * 4;
          argb[at] = static_cast<uint8_t>(argb[at] + (255 - argb[at]) * a / 255);
          for (size_t k = 1; k < 4; ++k)
            argb[at + k] = static_cast<uint8_t>((argb[at + k] * (255 - a) + ink[k] * a) / 255);
        }
      pen += static_cast<int>(g->advance.x >> 6);
    }
  }
  return true;
}

std::vector<uint8_t> LabelledAtlas(const std::vector<Cell>& cells) {
  // Shelf packing, left to right and bottom up.
  struct Place {
    Layout l;
    int x, y;
  };
  std::vector<Place> places;
  int x = 0, y = 0, row_h = 0, width = 4;
  for (const Cell& c : cells) {
    const Layout l = LayoutOf(c);
    const int pw = l.tw + 2 * kGutter, ph = l.th + 2 * kGutter;
    if (x > 0 && x + pw > kMaxWidth) {
      x = 0;
      y += row_h;
      row_h = 0;
    }
    places.push_back({l, x + kGutter, y + kGutter});
    x += pw;
    row_h = std::max(row_h, ph);
    width = std::max(width, x);
  }
  const int height = std::max(4, y + row_h);
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  Canvas cv{width, height, px};
  std::vector<Qv::AtlasSpriteRecord> sprites;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Place& p = places[i];
    DrawCell(cv, p.x, p.y, cells[i], p.l);
    // The frame is the given one; the picture fills its width and the lower `cover` of its height.
    Qv::AtlasSpriteRecord s;
    s.name = cells[i].name;
    s.W = p.l.fw;
    s.H = p.l.fh;
    s.X0 = 0;
    s.X1 = 1;
    s.Y0 = 0;
    s.Y1 = cells[i].cover > 0.0f && cells[i].cover < 1.0f ? cells[i].cover : 1.0f;
    s.U0 = static_cast<float>(p.x) / static_cast<float>(width);
    s.U1 = static_cast<float>(p.x + p.l.tw) / static_cast<float>(width);
    s.V0 = static_cast<float>(p.y) / static_cast<float>(height);
    s.V1 = static_cast<float>(p.y + p.l.th) / static_cast<float>(height);
    sprites.push_back(std::move(s));
  }
  return Qv::AtlasWriter::Write(1, width, height, px, {}, sprites);
}

bool WriteLabelPng(const std::string& path, const std::string& label, int w, int h, std::array<uint8_t, 3> rgb) {
  std::vector<uint8_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < argb.size(); i += 4) {
    argb[i] = 255;
    for (size_t c = 0; c < 3; ++c) argb[i + 1 + c] = rgb[c];
  }
  const int pad = std::max(2, h / 10);
  DrawText(argb, w, pad, pad, w - 2 * pad, h - 2 * pad, label, InkFor({255, rgb[0], rgb[1], rgb[2]}));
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

}  // namespace PlaceholderArt
