/*
 * Draws the banner pictures in memory and saves them as PNG files in the commit's folder. Make
 * fills a plain background and letters a title and a line on it through Label, which borrows
 * PlaceholderArt's text drawing. Pictures builds the list anew on each call, and Write saves it.
 * File names and the commit id come from DevServer::World, so the files and the server's constants
 * stay in step.
 */
#include "tools/content/banner_content.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/png.h"
#include "platform/io/files.h"
#include "tools/content/placeholder_art.h"
#include "tools/dev_server/dev_world.h"

namespace BannerContent {
namespace {

void Fill(Picture& p, uint32_t rgb) {
  // Sizes the buffer from w and h, so both must be set before the call.
  p.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = static_cast<uint8_t>(rgb >> 16);
    p.rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
    p.rgba[i + 2] = static_cast<uint8_t>(rgb);
    p.rgba[i + 3] = 255;
  }
}

// One line of text, `height` pixels at most, centred on the row `centre_y` (from the top), in white,
// drawn with the game's font.
void Label(Picture& p, const std::string& text, int height, int centre_y) {
  // PlaceholderArt draws into ARGB rows from the bottom: through a strip of the picture and back.
  const int y_top = std::clamp(centre_y - height / 2, 0, p.h), y_end = std::clamp(centre_y + height / 2, 0, p.h);
  const int sh = y_end - y_top;
  // Clamping can cut the strip at the picture's edge or leave nothing of it, and then there is
  // nothing to draw.
  if (sh <= 0) return;
  std::vector<uint8_t> argb(static_cast<size_t>(p.w) * static_cast<size_t>(sh) * 4);
  auto at = [&](int x, int row) { return (static_cast<size_t>(row) * static_cast<size_t>(p.w) + static_cast<size_t>(x)) * 4; };
  for (int r = 0; r < sh; ++r)
    for (int x = 0; x < p.w; ++x) {
      // Flips the rows and moves alpha from the last byte to the first. In a strip 96 rows high,
      // the top row goes to row 95.
      const size_t from = at(x, y_top + r), to = at(x, sh - 1 - r);
      argb[to] = p.rgba[from + 3];
      for (size_t k = 0; k < 3; ++k) argb[to + 1 + k] = p.rgba[from + k];
    }
  // The strip already holds the background, so the letters are drawn over the banner's colour.
  PlaceholderArt::DrawText(argb, p.w, 0, 0, p.w, sh, text, {255, 255, 255, 255}, height);
  for (int r = 0; r < sh; ++r)
    for (int x = 0; x < p.w; ++x) {
      // The same mapping the other way round; both loops must change together.
      const size_t to = at(x, y_top + r), from = at(x, sh - 1 - r);
      p.rgba[to + 3] = argb[from];
      for (size_t k = 0; k < 3; ++k) p.rgba[to + k] = argb[from + 1 + k];
    }
}

// A title and a line under it, in the game's words.
Picture Make(const char* file, const char* title, const char* line, int w, int h, uint32_t rgb) {
  Picture p;
  p.name = file;
  p.w = w;
  p.h = h;
  Fill(p, rgb);
  // At a height of 240 the title covers rows 48 to 144 and the line below rows 172 to 212. That
  // keeps both between kWordsTop (row 43) and the bottom margin kWordsBottom (from row 216).
  Label(p, title, h * 2 / 5, h * 2 / 5);
  Label(p, line, h / 6, h * 4 / 5);
  return p;
}

}  // namespace

std::vector<Picture> Pictures() {
  return {
      Make(DevServer::World::kHomeBanner, "お知らせ", "雲海疾駆 RUN の最新情報", 800, 240, 0x2A6FB0),
      Make(DevServer::World::kGoldGachaBanner, "ゴールドガチャ", "ゴールドで引けるガチャ", 960, 240,
           0xB08A2A),
      Make(DevServer::World::kPremiumGachaBanner, "プレミアムガチャ", "QVコインで引けるガチャ", 960, 240,
           0x8A2AB0),
      Make(DevServer::World::kTutorialGachaBanner, "はじめてのガチャ", "1回無料", 960, 240, 0x2AB06F),
      Make(DevServer::World::kAdsGachaBanner, "広告ガチャ", "動画を見て引けるガチャ", 960, 240, 0xB02A4A),
  };
}

bool Write(const std::string& banner_root, std::string* error) {
  const std::string dir = banner_root + "/" + DevServer::World::kBannerCommit;
  if (!Platform::Files::CreateDirectories(dir)) {
    if (error) *error = "cannot make " + dir;
    return false;
  }
  // The first picture that can't be written ends the run; those before it stay on disk.
  for (const Picture& p : Pictures()) {
    if (!Platform::WritePng(dir + "/" + p.name, p.w, p.h, p.rgba.data())) {
      if (error) *error = "cannot write " + dir + "/" + p.name;
      return false;
    }
  }
  return true;
}

}  // namespace BannerContent
