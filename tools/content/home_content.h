#pragma once
// Development content of the home scene: the home, character-tile and header atlases with
// labelled placeholder sprites (each drawn with its own name), one atlas per character picture the
// master data names, and the Ae layouts of the main page, the detail panel and its gauges, the list
// pages, the character tile with its character animations, and the header bar. Layer, marker and
// sprite orders are the ones the game addresses through AeId and AtlasId.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"

namespace HomeContent {

using Box = UiContent::Box;

// Where the controls lie (virtual pixels, origin at the centre, y up); tests tap there.
namespace MainPage {
inline constexpr Box kTile{-860, -330, 460, 460};  // CharaType1: the selected character's tile
inline constexpr Box kChange{-480, 50, 80, 80};    // the tile's change button (inside kTile)
inline constexpr Box kCombine{-170, -330, 220, 110};
inline constexpr Box kGacha{-170, -190, 220, 110};
inline constexpr Box kQuest{-170, -50, 220, 110};
inline constexpr Box kNotice{-170, 90, 220, 110};
// The banner strip lies bottom left, clear of the buttons (its pictures stand up to 100 above its middle).
inline constexpr Box kRanking{-860, 200, 300, 90};
}  // namespace MainPage

namespace Detail {
inline constexpr Box kWin{60, -520, 880, 920};
inline constexpr Box kAction{560, -500, 360, 110};  // Start, Ok and CombineOk share the spot
inline constexpr Box kSkill{80, -500, 200, 110};
// Place buttons, index 0 SHADOW to 3 FLIGHT, one row each from the top.
inline constexpr float kRowTop = 120, kRowPitch = 110;
inline constexpr Box PlaceButton(int i) {
  return {800, kRowTop - kRowPitch * static_cast<float>(i), 120, 90};
}
}  // namespace Detail

namespace ListPage {
inline constexpr Box kMenuHome{-900, 300, 200, 90};
inline constexpr Box kMenuOther{-680, 300, 200,
                                90};  // MenuSelect on the combine page, MenuCombine on the select page
inline constexpr Box kSort{-240, 300, 220, 90};
inline constexpr Box kHaveMax{-460, 300, 120, 90};  // the counts lie right of it
}  // namespace ListPage

// The home's pictures drawn as outlines (frames and selection marks laid over what they frame).
inline constexpr const char* kOutlines[] = {"SelectBlue", "SelectRed", "FrameOnFrame", "SelectFrame",
                                            "CombineFrame"};

namespace HeaderBar {
inline constexpr Box kName{-940, 450, 420, 80};
inline constexpr Box kHelp{700, 450, 100, 80};
inline constexpr Box kOptions{820, 450, 100, 80};
}  // namespace HeaderBar

// A labelled placeholder atlas: one sprite per name, in the given order, drawn in its colour with its
// name written on it. Deterministic.
std::vector<uint8_t> LabelAtlas(const std::vector<std::string>& names, uint32_t rgb);

std::vector<uint8_t> HomeAtlas();
std::vector<uint8_t> CharaIconAtlas();
std::vector<uint8_t> HeaderAtlas();
// A character's picture atlas: six sprites (the parts of the character animation), labelled with the
// atlas name.
std::vector<uint8_t> CharaAtlas(const std::string& name, int index);

std::vector<uint8_t> HomeAe();
std::vector<uint8_t> HomeStatusAe();
std::vector<uint8_t> GaugeAe();
std::vector<uint8_t> SkillGaugeAe();
std::vector<uint8_t> CharaSelectAe();
std::vector<uint8_t> CharaIconAe();
std::vector<uint8_t> CharaTypeAe(int parts);
std::vector<uint8_t> HeaderAe();

// The character atlas of a character kind (AddMaster points every character of the kind at it).
int32_t CharaAtlasOfKind(int32_t kind);

// Every file above for the asset packs, with one character atlas per character kind.
std::vector<LoaderContent::AssetFile> AssetFiles();

// The home's master data: character rows point at the character atlases, and the home's texts carry
// their placeholders.
void AddMaster(nlohmann::ordered_json& root);

}  // namespace HomeContent
