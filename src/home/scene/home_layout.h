#pragma once
// The home scene's layout values: where the engine-UI lists lie and how their pools are cut. The
// development content places the matching Ae layers (the list area of the list pages) at the same
// spots; a real layout replaces both together.

#include "platform/host/types.h"

namespace HomeLayout {

// The list area of the select and combine pages (layer Scroll of the list page), lower-left corner and
// size in virtual pixels, origin at the screen centre, y up.
inline constexpr float kListX = -900, kListY = -460, kListW = 900, kListH = 700;
// Tiles of the lists: four per line.
inline constexpr Platform::Vector2 kTileSize{190, 190};
inline constexpr int kTilesPerLine = 4;
inline constexpr float kTileSpacing = 24;
// Pool lines: the visible lines plus a margin line above and below.
inline constexpr int kPoolLines = static_cast<int>(kListH / (190 + 24)) + 3;

}  // namespace HomeLayout
