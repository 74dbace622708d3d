#include "tools/content/placeholder_art.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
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

// Where a sprite's frame is a small strip stretched over a larger box, the size of that box (virtual
// pixels, from the layouts), so its shape and words are drawn in the proportions they are seen in.
struct Shown {
  std::string_view name;
  float w, h;
};
constexpr Shown kShown[] = {
    // the run's HUD, pause and result
    {"CionFrame", 380, 100},
    {"DistanceFrame", 460, 100},
    {"PauseBtn", 140, 120},
    {"PowerBtn", 240, 240},
    {"GaugeEmpty", 440, 36},
    {"SkillGauge", 440, 36},
    {"SkillIcon", 180, 180},
    {"doppelIcon", 90, 80},
    {"InactivePower", 240, 240},
    {"SkillFlash", 260, 260},
    {"PopPlus", 64, 64},
    {"PauseWin", 1120, 640},
    {"EndBtn", 340, 140},
    {"BackBtn", 340, 140},
    {"ResultWindow", 1440, 920},
    {"ResultTitle", 600, 110},
    {"TwitterButton", 280, 120},
    {"RetryButton", 280, 120},
    {"BackButton", 280, 120},
    {"Button", 320, 120},
    {"HiscoreSai", 160, 120},
    {"HiscoreKi", 160, 120},
    {"HiscoreRoku", 160, 120},
    {"HiscoreTou", 160, 120},
    {"HiscoreTatsu", 160, 120},
    {"HiscoreDai", 160, 120},
    {"OptionHunter", 256, 256},
    // the home
    {"Frame01", 500, 110},
    {"FrameOnFrame", 880, 920},
    {"Gauge01", 652, 60},
    {"Gauge02", 96, 68},
    {"KPFrame", 172, 36},
    {"SortBase", 240, 110},
    {"CombineMenu", 660, 50},
    {"HomeBg", 1920, 100},
    {"Button01", 60, 60},
    {"Piece", 18, 44},
    {"PieceBlank", 18, 44},
    {"SkillPiece", 18, 44},
    {"SkillPieceBlank", 18, 44},
    {"MenuHome", 200, 90},
    {"MenuSelect", 200, 90},
    {"MenuCombine", 220, 110},
    {"MenuGacha", 220, 110},
    {"MenuQuest", 220, 110},
    {"MenuNotice", 220, 110},
    {"MenuRunking", 300, 90},
    {"SortButton", 220, 90},
    {"Start", 360, 110},
    {"Ok", 360, 110},
    {"CombineOk", 360, 110},
    {"Status01", 200, 110},
    {"Status02", 200, 110},
    {"Status03", 200, 110},
    {"Status04", 200, 110},
    {"Change", 80, 80},
    {"SelectFrame", 200, 200},
    {"CombineFrame", 200, 200},
    {"SelectBlue", 200, 200},
    {"SelectRed", 200, 200},
    {"IconBlue", 200, 200},
    {"IconGold", 200, 200},
    {"IconRainbow", 200, 200},
    {"IconSilver", 200, 200},
    {"Star", 40, 40},
    {"New", 80, 40},
    {"LockClose", 60, 60},
    {"LockOpen", 60, 60},
    {"MenuCoin", 400, 80},
    {"MenuQVCoin", 400, 80},
    {"MenuUser", 420, 80},
    {"MenuCustom", 100, 80},
    {"MenuPlay", 100, 80},
    {"IconCoin", 60, 60},
    {"IconQVCoin", 60, 60},
    // the dialogs
    {"OptionFrame", 1440, 860},
    {"SortDialog", 1440, 860},
    {"FrameWhite", 1360, 700},
    {"SortDes", 220, 100},
    {"SortDesOn", 220, 100},
    {"SortAs", 220, 100},
    {"SortAsOn", 220, 100},
    {"SortSkill", 220, 100},
    {"SortSkillOn", 220, 100},
    {"SortGet", 220, 100},
    {"SortGetOn", 220, 100},
    {"SortKP", 220, 100},
    {"SortKPOn", 220, 100},
    {"SortRarity", 220, 100},
    {"SortRarityOn", 220, 100},
    {"SortChara", 220, 100},
    {"SortCharaOn", 220, 100},
    {"ButtonSelect", 360, 110},
    {"ButtonCansell", 360, 110},
    {"ButtonClose", 360, 110},
    {"tutorial_01", 1000, 700},
    {"tutorial_02", 1000, 700},
    {"tutorial_03", 1000, 700},
    {"tutorial_04", 1000, 700},
    {"tutorial_05", 1000, 700},
    {"tutorial_06", 1000, 700},
    {"tutorial_07", 1000, 700},
    {"tutorial_08", 1000, 700},
    {"tutorial_09", 1000, 700},
    // the tutorial's window
    {"TalkFrame", 1400, 300},
    {"Chara", 260, 300},
    {"TapIcon", 80, 80},
    {"Arrow", 100, 100},
};

// Words and small pictures a panel carries beside the places where the game writes its values: a box
// in the layout's coordinates (x, y from the bottom left, as the layouts give them) on a panel laid out
// at `panel`.
struct Note {
  std::string_view sprite;
  float px, py, pw, ph;  // the panel's box
  float x, y, w, h;      // the note's box
  std::string_view text;
  DrawnArt::Figure figure = DrawnArt::Figure::NONE;  // or a small picture instead of words
};
constexpr Note kNotes[] = {
    // the result window: what its two numbers are
    {"ResultWindow", -720, -460, 1440, 920, -660, 110, 340, 90, "きょり"},
    {"ResultWindow", -720, -460, 1440, 920, -660, -70, 340, 90, "コイン"},
    // the HUD: a coin before the coin count, the word before the distance
    {"CionFrame", -940, 420, 380, 100, -930, 430, 80, 80, "", DrawnArt::Figure::COIN},
    {"DistanceFrame", -520, 420, 460, 100, -512, 435, 90, 70, "きょり"},
    // the options: what each slider and the ON/OFF pair set
    {"OptionFrame", -720, -430, 1440, 860, -680, -110, 260, 80, "ボイス"},
    {"OptionFrame", -720, -430, 1440, 860, -680, 30, 260, 80, "効果音"},
    {"OptionFrame", -720, -430, 1440, 860, -680, 170, 260, 80, "BGM"},
    {"OptionFrame", -720, -430, 1440, 860, -680, -250, 540, 90, "プッシュ通知"},
    // the tutorial's pictures: what each one is about, under its title
    {"tutorial_01", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::STAR},
    {"tutorial_02", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::STAR},
    {"tutorial_03", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::CHARACTER},
    {"tutorial_04", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::CHARACTER},
    {"tutorial_05", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::COIN},
    {"tutorial_06", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::CHARACTER},
    {"tutorial_07", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::POWER},
    {"tutorial_08", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::COIN},
    {"tutorial_09", -500, -300, 1000, 700, -250, -250, 500, 500, "", DrawnArt::Figure::CHARACTER},
    // the sort popup: the two rows
    {"SortDialog", -720, -430, 1440, 860, -600, 210, 600, 60, "並び替えの基準"},
    {"SortDialog", -720, -430, 1440, 860, -400, -40, 600, 60, "並び順"},
};

Layout LayoutOf(const Cell& c) {
  const float cover = c.cover > 0.0f && c.cover < 1.0f ? c.cover : 1.0f;
  float w = c.w, ph = c.h * cover;
  if (w <= 0 || c.h <= 0) {
    w = std::max(16.0f, static_cast<float>(c.name.size()) * 6 - 1 + 6);
    ph = kStripH;
  }
  float sw = c.shown_w, sh = c.shown_h;
  if ((sw <= 0 || sh <= 0) && (c.w <= 0 || c.h <= 24)) {
    for (const Shown& s : kShown)
      if (s.name == c.name) {
        sw = s.w;
        sh = s.h;
      }
  }
  const DrawnArt::Figure f = DrawnArt::Classify(c.name, c.argb).figure;
  if ((sw <= 0 || sh <= 0) && f == DrawnArt::Figure::CHARACTER) sw = sh = 256;  // runners are drawn square
  const float bw = sw > 0 && sh > 0 ? sw : w;
  const float bh = sw > 0 && sh > 0 ? sh * cover : ph;
  // At least 48 texels high (32 a line for texts of several lines), a third of the shown height for
  // larger pictures up to 192, and the run's figures at least 128: enough for a readable line and a
  // clean shape, and small atlases; no cell wider than 512 texels.
  const size_t lines = static_cast<size_t>(std::count(c.label.begin(), c.label.end(), '\n')) + 1;
  const bool figure = f == DrawnArt::Figure::CHARACTER || f == DrawnArt::Figure::STAKE ||
                      f == DrawnArt::Figure::SLIME || f == DrawnArt::Figure::FLOOR;
  const float th =
      std::max({figure ? 128.0f : 48.0f, 32.0f * static_cast<float>(lines), std::min(192.0f, bh * 0.34f)});
  float s = th / bh;
  // Panels with words beside their values get the full width, so the words are large enough to read.
  for (const Note& n : kNotes)
    if (n.sprite == c.name && !n.text.empty()) s = std::max(s, 512 / bw);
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

bool name_tags = false;
std::string png_dir;

// The picture's place in its animation, from the name: run0-run5, jump 6, fall 7, a stake's _001-_003.
int FrameOf(std::string_view name) {
  if (name == "jump") return 6;
  if (name == "fall") return 7;
  if (name.size() == 4 && name.substr(0, 3) == "run" && name[3] >= '0' && name[3] <= '9')
    return name[3] - '0';
  if (name.size() > 4 && name[name.size() - 4] == '_' && name[name.size() - 3] == '0')
    return std::max(0, name.back() - '0');
  return 0;
}

DrawnArt::Look LookOf(const Cell& c) {
  if (c.look.figure != DrawnArt::Figure::AUTO) return c.look;
  DrawnArt::Look l = DrawnArt::Classify(c.name, c.argb);
  if (c.style == Style::OUTLINE && l.figure == DrawnArt::Figure::PANEL) l.figure = DrawnArt::Figure::OUTLINE;
  return l;
}

// Premultiplied cairo pixels (top row first) into the canvas (rows from the bottom), unpremultiplied.
void CopySurface(Canvas& cv, int left, int bottom, cairo_surface_t* surface, int tw, int th) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < th; ++row) {
    const auto* line = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
    for (int x = 0; x < tw; ++x) {
      const uint32_t p = line[x];
      const uint32_t a = p >> 24;
      auto un = [a](uint32_t v) {
        return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      };
      cv.Put(left + x, bottom + (th - 1 - row),
             {static_cast<uint8_t>(a), un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF)});
    }
  }
}

void DrawCell(Canvas& cv, int left, int bottom, const Cell& cell, const Layout& l) {
  const DrawnArt::Look look = LookOf(cell);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.tw, l.th);
  cairo_t* cr = cairo_create(surface);
  DrawnArt::Paint(cr, l.tw, l.th, look, cell.argb, FrameOf(cell.name));
  cairo_destroy(cr);
  CopySurface(cv, left, bottom, surface, l.tw, l.th);
  cairo_surface_destroy(surface);

  // The words: a button's in its middle, a window's title in the band along its top, a word picture's
  // over all of it; none over the middle of a frame, where the game puts its texts and numbers.
  std::string label = cell.label.empty() ? PlayerLabel(cell.name) : cell.label;
  if (cell.worded_by_game || CaptionedByGame(cell.name)) label.clear();
  DrawnArt::Area area = DrawnArt::TextArea(look, l.tw, l.th);
  if (!cell.show_name && !label.empty()) area = {0.04f, 0.04f, 0.92f, 0.92f};  // a picture of its text alone
  const int max_px = cell.text_px > 0 ? cell.text_px : 64;
  if (!label.empty() && area.w > 0 && area.h > 0) {
    const std::array<uint8_t, 4> paper =
        look.figure == DrawnArt::Figure::WORD ? std::array<uint8_t, 4>{255, 40, 40, 60} : cell.argb;
    std::array<uint8_t, 4> ink =
        look.figure == DrawnArt::Figure::WORD ? std::array<uint8_t, 4>{255, 255, 255, 255} : InkFor(paper);
    if (look.figure == DrawnArt::Figure::ICON) ink = {255, 255, 255, 255};
    const int x = static_cast<int>(area.x * static_cast<float>(l.tw));
    const int w = static_cast<int>(area.w * static_cast<float>(l.tw));
    const int h = static_cast<int>(area.h * static_cast<float>(l.th));
    const int y = l.th - static_cast<int>(area.y * static_cast<float>(l.th)) - h;  // rows from the bottom
    if (look.figure == DrawnArt::Figure::WORD) {
      // A dark rim around light letters, so a word reads over any picture.
      for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2)
          if (dx != 0 || dy != 0)
            DrawText(cv.px, cv.w, left + x + dx, bottom + y + dy, w, h, label, {255, 30, 30, 50}, max_px);
    }
    DrawText(cv.px, cv.w, left + x, bottom + y, w, h, label, ink, max_px);
  }
  for (const Note& n : kNotes) {
    if (n.sprite != cell.name) continue;
    const int x = static_cast<int>((n.x - n.px) / n.pw * static_cast<float>(l.tw));
    const int y = static_cast<int>((n.y - n.py) / n.ph * static_cast<float>(l.th));  // rows from the bottom
    const int w = static_cast<int>(n.w / n.pw * static_cast<float>(l.tw));
    const int h = static_cast<int>(n.h / n.ph * static_cast<float>(l.th));
    if (w <= 0 || h <= 0) continue;
    if (n.figure != DrawnArt::Figure::NONE) {
      cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* c2 = cairo_create(small);
      // in a lighter shade of the panel's colour, so it stands out on it
      std::array<uint8_t, 4> light = cell.argb;
      for (size_t k = 1; k < 4; ++k) light[k] = static_cast<uint8_t>(light[k] + (255 - light[k]) * 3 / 5);
      DrawnArt::Paint(c2, w, h, {n.figure}, light, 0);
      cairo_destroy(c2);
      // Over the panel: blend the small picture in by its alpha.
      cairo_surface_flush(small);
      const unsigned char* data = cairo_image_surface_get_data(small);
      const int stride = cairo_image_surface_get_stride(small);
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          const uint32_t p =
              reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride)[col];
          const uint32_t a = p >> 24;
          if (a == 0) continue;
          const int cx = left + x + col, cy = bottom + y + (h - 1 - row);
          std::array<uint8_t, 4> under = cv.Get(cx, cy);
          // premultiplied source over straight destination
          std::array<uint8_t, 4> out;
          out[0] = static_cast<uint8_t>(a + under[0] * (255 - a) / 255);
          for (int k = 1; k < 4; ++k) {
            const uint32_t src = (p >> (8 * (3 - k))) & 0xFF;
            const uint32_t dst = under[static_cast<size_t>(k)] * under[0] / 255;
            const uint32_t pre = src + dst * (255 - a) / 255;
            out[static_cast<size_t>(k)] =
                static_cast<uint8_t>(out[0] == 0 ? 0 : std::min<uint32_t>(255, pre * 255 / out[0]));
          }
          cv.Put(cx, cy, out);
        }
      cairo_surface_destroy(small);
    } else {
      DrawText(cv.px, cv.w, left + x, bottom + y, w, h, std::string(n.text), InkFor(cell.argb), 64);
    }
  }
  if (name_tags && look.figure != DrawnArt::Figure::NONE) {
    const int tag_h = std::max(8, std::min(14, l.th / 5));
    DrawText(cv.px, cv.w, left + 1, bottom + 1, std::min(l.tw / 2 - 1, tag_h * 8), tag_h, cell.name,
             {255, 255, 255, 255}, tag_h);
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

void SetNameTags(bool on) {
  name_tags = on;
}

void SetPngDir(const std::string& dir) {
  png_dir = dir;
}

std::string PlayerLabel(std::string_view sprite) {
  struct Entry {
    std::string_view sprite, label;
  };
  static constexpr Entry kLabels[] = {
      // title and start-up
      {"Kelmo2Title", "雲海疾駆 RUN"},
      {"Logo", "雲海疾駆 RUN"},
      {"TouchScreen", "画面をタッチ"},
      {"TouchScreenOn", "画面をタッチ"},
      {"CacheButton", "キャッシュクリア"},
      {"CacheButtonOn", "キャッシュクリア"},
      {"DownloadButton", "ダウンロード"},
      {"DownloadButtonOn", "ダウンロード"},
      {"InquiryButton", "お問い合わせ"},
      {"InquiryButtonOn", "お問い合わせ"},
      {"TakeOverButton", "引き継ぎ"},
      {"TakeOverButtonOn", "引き継ぎ"},
      {"Select1Button", "はじめから"},
      {"Select2Button", "引き継ぐ"},
      // home menus and header
      {"MenuHome", "ホーム"},
      {"MenuGacha", "ガチャ"},
      {"MenuQuest", "クエスト"},
      {"MenuSelect", "キャラ選択"},
      {"MenuCombine", "合成"},
      {"MenuNotice", "お知らせ"},
      {"MenuRunking", "ランキング"},
      {"Start", "スタート"},
      {"Ok", "OK"},
      {"CombineOk", "合成する"},
      {"SortButton", "並び替え"},
      {"MenuPlay", "プレイ"},

      {"MenuCustom", "設定"},

      {"Change", "変更"},
      {"BannerButton", "バナー"},
      // popups, gacha and stage select
      {"ButtonCansell", "キャンセル"},
      {"ButtonClose", "閉じる"},
      {"CloseButton", "閉じる"},
      {"Close", "閉じる"},
      {"ButtonDraw", "引く"},
      {"ButtonMix", "合成"},
      {"ButtonRetry", "リトライ"},
      {"ButtonRun", "出発"},
      {"ButtonSelect", "選択"},
      {"ButtonSpeakerOff", "音OFF"},
      {"ButtonSpeakerOn", "音ON"},
      {"ButtonStop", "やめる"},
      {"ButtonToUpStatus", "強化へ"},
      {"SortButtonOff", "並び替え"},
      {"SortButtonOn", "並び替え"},
      {"HomeBack", "ホームへ"},
      {"Back", "戻る"},
      {"OnButton", "ON"},
      {"OnButtonOn", "ON"},
      {"OffButton", "OFF"},
      {"OffButtonOn", "OFF"},
      {"GetBotton", "受け取る"},
      {"ReceiveBotton", "受け取る"},
      {"CoinButton", "コイン"},
      {"LegalButton", "特商法表記"},
      {"TrophyBotton", "称号"},
      {"Once", "1回引く"},
      {"Eleven", "11連"},
      {"See_Ads", "広告を見る"},
      {"NoButton", "いいえ"},
      {"button1", "強化する"},
      {"ArrowLeft", "←"},
      {"ArrowRight", "→"},
      // the run
      {"PauseBtn", "一時停止"},
      {"EndBtn", "やめる"},
      {"BackBtn", "つづける"},
      {"RetryButton", "もう一度"},
      {"BackButton", "もどる"},
      {"TwitterButton", "シェア"},
      {"Button", "広告を見る"},
      {"PowerBtn", "スキル"},
      {"ResultTitle", "リザルト"},
      {"stageclear", "ステージクリア"},
      {"HiscoreSai", "最"},
      {"HiscoreKi", "記"},
      {"HiscoreRoku", "録"},
      {"HiscoreTou", "到"},
      {"HiscoreTatsu", "達"},
      {"HiscoreDai", "大"},
      {"count3", "3"},
      {"count2", "2"},
      {"count1", "1"},
      {"countgo", "GO!"},
      {"New", "NEW"},
      // the sort popup's keys and directions
      {"SortDes", "降順"},
      {"SortDesOn", "降順"},
      {"SortAs", "昇順"},
      {"SortAsOn", "昇順"},
      {"SortSkill", "スキル順"},
      {"SortSkillOn", "スキル順"},
      {"SortGet", "入手順"},
      {"SortGetOn", "入手順"},
      {"SortKP", "総合力順"},
      {"SortKPOn", "総合力順"},
      {"SortRarity", "レア度順"},
      {"SortRarityOn", "レア度順"},
      {"SortChara", "キャラ順"},
      {"SortCharaOn", "キャラ順"},
      // word pictures of the dialogs, gacha, stage select and lists
      {"TextCollectKP", "獲得KP"},
      {"TextGetKP", "獲得KP"},
      {"TextLv", "レベル"},
      {"TextNextLv", "次のレベル"},
      {"TextPercent", "%"},
      {"TextSkillLv", "スキルレベル"},
      {"TextSkillLvUp", "スキルレベルアップ"},
      {"TextSkillName", "スキル名"},
      // the gacha's confirmation and result windows (the only layouts on these two titles)
      {"TitleClankCheck", "ガチャ確認"},
      {"TitleClankResult", "ガチャ結果"},
      {"TitleGetReward", "報酬獲得"},
      {"TitleMix", "合成"},
      {"TitleMixResult", "合成結果"},
      {"TitleSkillReport", "スキル"},
      {"TitleStartStage", "ステージ開始"},
      {"TimeLeft", "残り時間"},
      {"Percentage", "提供割合"},
      {"QuestTitle", "クエスト"},
      {"TrophyTitle", "称号"},
      {"TrophyChangeTitle", "称号変更"},
      {"Premium", "プレミアムガチャ"},
      {"Ad", "広告ガチャ"},
      {"Gold", "ゴールドガチャ"},
      {"GachaBotton", "引く"},
      {"Construction", "準備中"},
      {"StageFrameChallenge", "チャレンジ"},
      {"StageFrameRanking", "ランキング"},
      {"TabMulti", "マルチ"},
      {"Secret", "？？？"},
      {"GetBottonComp", "受け取り済み"},
      {"GetBottonOff", "受け取る"},
      {"Moj_Connect", "通信中"},
      {"Moj_Dot", "・"},
      {"Status01", "影"},
      {"Status02", "速さ"},
      {"Status03", "ジャンプ"},
      {"Status04", "飛行"},
      {"Button01", "＋"},
      {"tutorial_01", "クエスト"},
      {"tutorial_02", "ランキング"},
      {"tutorial_03", "キャラクターの強化"},
      {"tutorial_04", "合成の素材"},
      {"tutorial_05", "KPで強化"},
      {"tutorial_06", "影"},
      {"tutorial_07", "スキル"},
      {"tutorial_08", "コイン"},
      {"tutorial_09", "ハンター"},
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
  if (!png_dir.empty()) {
    // Named after the first sprite and a count, so the files of one build line up with its atlases.
    static int written = 0;
    std::vector<uint8_t> rgba(px.size());
    for (int yy = 0; yy < height; ++yy)
      for (int xx = 0; xx < width; ++xx) {
        const size_t from =
            (static_cast<size_t>(yy) * static_cast<size_t>(width) + static_cast<size_t>(xx)) * 4;
        const size_t to =
            (static_cast<size_t>(height - 1 - yy) * static_cast<size_t>(width) + static_cast<size_t>(xx)) * 4;
        rgba[to] = px[from + 1];
        rgba[to + 1] = px[from + 2];
        rgba[to + 2] = px[from + 3];
        rgba[to + 3] = px[from];
      }
    char file[64];
    std::snprintf(file, sizeof file, "/%03d_", written++);
    std::string first = cells.empty() ? std::string("empty") : cells[0].name;
    for (char& ch : first)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    Platform::WritePng(png_dir + file + first + ".png", width, height, rgba.data());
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
