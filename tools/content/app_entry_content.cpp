/*
 * Paints the side-bar picture pixel by pixel into an RGBA buffer, makes its folder, then saves it
 * there as a PNG.
 */
#include "tools/content/app_entry_content.h"

#include <cstdint>
#include <vector>

#include "platform/io/files.h"
#include "platform/gfx/png.h"

namespace AppEntryContent {

std::string SideTexturePath(const std::string& package_dir) {
  return package_dir + "/Tex/SafeAreaTexture1_kelmo2.png";
}

bool WritePackage(const std::string& package_dir, std::string* error) {
  const int w = kSideTextureWidth, h = kSideTextureHeight;
  // Four bytes per pixel, row after row; the cast makes the product size_t before it can overflow
  // an int.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      const bool edge = x >= w - 4;
      // Runs from 24 in row 0 to 24 + 43160 / 1080 = 63 in row 1079.
      const uint8_t shade = static_cast<uint8_t>(24 + (40 * y) / h);
      p[0] = edge ? 200 : shade;
      p[1] = edge ? 200 : shade;
      p[2] = edge ? 220 : static_cast<uint8_t>(shade + 24);
      p[3] = 255;
    }
  }
  // The folder must exist before the PNG is written into it.
  if (!Platform::Files::CreateDirectories(package_dir + "/Tex")) {
    if (error) *error = "cannot make " + package_dir + "/Tex";
    return false;
  }
  if (!Platform::WritePng(SideTexturePath(package_dir), w, h, rgba.data())) {
    if (error) *error = "cannot write " + SideTexturePath(package_dir);
    return false;
  }
  return true;
}

}  // namespace AppEntryContent
