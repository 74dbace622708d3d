#pragma once
// Development content of the title and account screens: the title atlas (asset group Atlas, slot
// Id::Atlas::Title) and the five Ae files laid out on it (Title, UserSetting, SignUp, TakeOver, Output;
// asset group Ae). Flat placeholder pictures; the layer, marker and sprite order is the one the game
// addresses through AeId::Title, AeId::UserSetting, AeId::SignUp, AeId::TakeOver, AeId::Output and
// AtlasId::Title.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/ae/ae_model.h"

#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"

namespace AppTitleContent {

using Box = UiContent::Box;

// Title screen (virtual pixels, origin at the centre, y up).
inline constexpr Box kTitleTap{-960, -540, 1920, 1080};  // the whole screen starts the game
inline constexpr Box kTitleTakeOver{-900, 380, 300, 100};
inline constexpr Box kTitleDownload{600, 380, 300, 100};
inline constexpr Box kTitleCache{600, 260, 300, 100};
inline constexpr Box kTitleInquiry{600, 140, 300, 100};
inline constexpr int kTitleFrames = 59;  // the title loops over its whole timeline

// Panels: markers Out, Loop, In, each kPanelMarkerFrames long, in that order.
inline constexpr int kPanelMarkerFrames = 10;
inline constexpr Box kPanelNo{-450, -300, 300, 100};
inline constexpr Box kPanelYes{150, -300, 300, 100};
inline constexpr Box kSelectTakeOver{-450, -100, 400, 150};
inline constexpr Box kSelectSignUp{50, -100, 400, 150};
inline constexpr Box kFieldUpper{-400, 100, 800, 100};   // UserName, UserId, Password1
inline constexpr Box kFieldLower{-400, -100, 800, 100};  // Password, Password2

// A flat-colour picture of a placeholder atlas.
struct Picture {
  const char* name;
  std::array<uint8_t, 4> argb;
  float shown_w = 400, shown_h = 120;  // the size it is drawn at, for its label's layout
  int text_px = 0;                     // largest label height (0: as large as fits)
};
// One small labelled cell per picture (PlaceholderArt), sprites in the given order.
std::vector<uint8_t> FlatAtlas(std::span<const Picture> pictures);
using UiContent::Caption;
using UiContent::Still;

std::vector<uint8_t> TitleAtlas();
std::vector<uint8_t> TitleAe();
std::vector<uint8_t> UserSettingAe();
std::vector<uint8_t> SignUpAe();
std::vector<uint8_t> TakeOverAe();
std::vector<uint8_t> OutputAe();

// The master texts of the title and account screens with their placeholders ({0}: the transfer id, the
// name; {0} and {1}: the issued transfer id and password): each row of `rows` (TextSystem: id, ja, en)
// with one of these ids is replaced, others kept.
void ApplyMasterTexts(nlohmann::ordered_json& rows);

// The six items for the asset packs (group, slot, file name, bytes).
std::vector<LoaderContent::AssetFile> AssetFiles();

}  // namespace AppTitleContent
