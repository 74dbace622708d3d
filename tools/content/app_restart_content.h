#pragma once
// Development package resources of the full-download scene: "PkgAtlas/Download" (sprites in the order
// of AtlasId::Download) and "PkgAe/Download" on it (layers in the order of AeId::Download: background,
// the bar with its base and covers, logo, notice, the item count and the comment texts).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/ui_content.h"

namespace AppRestartContent {

inline constexpr UiContent::Box kBar{-700, -200, 1400, 60};
inline constexpr UiContent::Box kCount{-300, -320, 600, 60};
inline constexpr UiContent::Box kComment{-600, -80, 1200, 60};
inline constexpr int kDownloadFrames = 59;

std::vector<uint8_t> DownloadAtlas();
std::vector<uint8_t> DownloadAe();

// Writes both under <assets_dir>/PkgAe and <assets_dir>/PkgAtlas as .bytes files.
bool WritePackage(const std::string& assets_dir, std::string* error = nullptr);

}  // namespace AppRestartContent
