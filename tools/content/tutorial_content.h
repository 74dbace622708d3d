#pragma once
// Development content of the tutorial: the tutorial atlas (labelled placeholders in the sprite order of
// AtlasId::Tutorial, the veil a translucent black), the veil, the tutorial window and the highlights that
// lie over the buttons a step asks for (an arrow and a "Button" copy on the real button's box), and the
// eight tutorial scripts assembled from their readable sources in tools/content/tutorial/.

#include <string>
#include <vector>

#include "tools/content/home2_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"

namespace TutorialContent {

using Box = UiContent::Box;

// Where the tutorial window's text and picture lie (tests tap anywhere, so only for the eye).
inline constexpr Box kTalk{-700, -500, 1400, 300};
// Highlights of the gacha's screens: the boxes of the buttons they frame in the gacha's development
// layouts, so the highlight's tap lands on the gacha's own button.
inline constexpr Box kGachaDraw{-880, -310, 230, 120};       // the first panel's one-draw button
inline constexpr Box kGachaGoldDraw{-240, -310, 230, 120};   // the second panel's (gold) one-draw button
inline constexpr Box kGachaCheckOk{120, -400, 360, 110};     // the confirmation's draw button (its right one)
inline constexpr Box kGachaResultClose{-480, -400, 360, 110};  // the result's close button (its left one)
inline constexpr Box kGachaHomeBack = Home2Content::kHomeBack;

std::vector<uint8_t> TutorialAtlas();
std::vector<uint8_t> FilterAe();
std::vector<uint8_t> WindowAe();
// Where a highlight's arrow points from: the left, level with the button, keeps what is written above the
// button (a price) readable; above it, for a button in a row of others (the result's), keeps its
// neighbours clear.
enum class ArrowSide { LEFT, ABOVE };
Box ArrowBox(const Box& b, ArrowSide side);
// A highlight: layer Button over `b`, an Arrow beside it, and (with_text) a Text layer on the button.
std::vector<uint8_t> HighlightAe(const Box& b, bool with_text, ArrowSide side = ArrowSide::LEFT);

// The script sources: one readable text per script, Id::Bytes 1..8 (the file names of the asset packs).
struct Source {
  int id;
  std::string name;  // "Tutorial_Script01_Home01"
  std::string path;  // the text file
};
std::vector<Source> Sources();
// A script assembled from its source; an empty result (and the reason in *error) when it does not assemble.
std::vector<uint8_t> Script(const Source& s, std::string* error = nullptr);

// Every file above for the asset packs. A script that does not assemble is left out, with its reason in
// *error (the content builder fails on it).
std::vector<LoaderContent::AssetFile> AssetFiles(std::string* error = nullptr);

}  // namespace TutorialContent
