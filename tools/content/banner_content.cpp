#include "tools/content/banner_content.h"

#include <cstring>

#include "platform/gfx/png.h"
#include "platform/io/files.h"
#include "tools/dev_server/dev_world.h"

namespace BannerContent {
namespace {

// 5 by 7 capitals and digits, one row per byte (bit 4 is the left column).
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
};

const Glyph* Find(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;  // drawn as a gap
}

void Fill(Picture& p, uint32_t rgb) {
  p.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = static_cast<uint8_t>(rgb >> 16);
    p.rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
    p.rgba[i + 2] = static_cast<uint8_t>(rgb);
    p.rgba[i + 3] = 255;
  }
}

// One line of text centred in the picture, `scale` pixels per glyph dot, in white.
void Label(Picture& p, const std::string& text, int scale, int centre_y) {
  const int advance = 6 * scale;
  const int width = static_cast<int>(text.size()) * advance - scale;
  const int x0 = (p.w - width) / 2, y0 = centre_y - 7 * scale / 2;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = Find(text[i]);
    if (g == nullptr) continue;
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 5; ++col) {
        if (!(g->rows[row] & (0x10 >> col))) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int x = x0 + static_cast<int>(i) * advance + col * scale + dx, y = y0 + row * scale + dy;
            if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.w + x) * 4];
            px[0] = px[1] = px[2] = 255;
          }
        }
      }
    }
  }
}

// The file name without ".png", in capitals, as the picture's second line.
std::string Caption(const std::string& file) {
  std::string out = file.substr(0, file.rfind('.'));
  for (char& c : out) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return out;
}

Picture Make(const char* file, const char* title, int w, int h, uint32_t rgb) {
  Picture p;
  p.name = file;
  p.w = w;
  p.h = h;
  Fill(p, rgb);
  Label(p, title, 10, h * 2 / 5);
  Label(p, Caption(file), 4, h * 4 / 5);
  return p;
}

}  // namespace

std::vector<Picture> Pictures() {
  return {
      Make(DevServer::World::kHomeBanner, "HOME", 800, 240, 0x2A6FB0),
      Make(DevServer::World::kGoldGachaBanner, "GOLD GACHA", 960, 240, 0xB08A2A),
      Make(DevServer::World::kPremiumGachaBanner, "PREMIUM GACHA", 960, 240, 0x8A2AB0),
      Make(DevServer::World::kTutorialGachaBanner, "TUTORIAL GACHA", 960, 240, 0x2AB06F),
      Make(DevServer::World::kAdsGachaBanner, "ADVERT GACHA", 960, 240, 0xB02A4A),
  };
}

bool Write(const std::string& banner_root, std::string* error) {
  const std::string dir = banner_root + "/" + DevServer::World::kBannerCommit;
  if (!Platform::Files::CreateDirectories(dir)) {
    if (error) *error = "cannot make " + dir;
    return false;
  }
  for (const Picture& p : Pictures()) {
    if (!Platform::WritePng(dir + "/" + p.name, p.w, p.h, p.rgba.data())) {
      if (error) *error = "cannot write " + dir + "/" + p.name;
      return false;
    }
  }
  return true;
}

}  // namespace BannerContent
