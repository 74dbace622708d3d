#pragma once
// Development content of the gacha, stage select, news ticker, banner strip, page dialog and the home
// popups: their atlases and Ae layouts (asset groups Atlas and Ae), the banner pictures and the small web
// pages the development server serves.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"

namespace Home2Content {

// The way home of the gacha and stage select, bottom left (the header bar owns the top of the screen).
inline constexpr UiContent::Box kHomeBack{-920, -525, 240, 90};
// The news strip of the home (its frame and mask), under the header bar.
inline constexpr UiContent::Box kTickerStrip{-900, 400, 1200, 40};

// The items for the asset packs.
std::vector<LoaderContent::AssetFile> AssetFiles();

// Banner pictures (<dir>/banner/) and web pages (<dir>/web/) of the development server.
bool WriteServer(const std::string& dir, std::string* error = nullptr);

// The banner pictures the development server names (file names under banner/).
std::vector<std::string> BannerFiles();

// The master texts of these screens with their placeholders ({0}, {1}, ...) and the page names under the
// web base: each row of `rows` (TextSystem: id, ja, en) with one of these ids is replaced, others kept.
void ApplyMasterTexts(nlohmann::ordered_json& rows);

}  // namespace Home2Content
