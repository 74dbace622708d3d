#pragma once
// Development content of the run's skills, shadows, hunter, pause menu, HUD, effects, background and
// result screen: labelled placeholder atlases and the Ae layouts on them (layer, marker and sprite
// order as AeId / AtlasId name them), the background table rows, the skill rows and the result's texts.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"

namespace Run2Content {

using Box = UiContent::Box;

// HUD boxes (virtual pixels, origin at the centre, y up).
inline constexpr Box kPauseButton{780, 400, 140, 120};
inline constexpr Box kSkillButton{690, -520, 240, 240};
// Pause window buttons.
inline constexpr Box kPauseEnd{-400, -220, 340, 140};
inline constexpr Box kPauseBack{60, -220, 340, 140};
// Result window buttons.
inline constexpr Box kResultShare{-640, -400, 280, 120};
inline constexpr Box kResultRetry{-320, -400, 280, 120};
inline constexpr Box kResultBack{0, -400, 280, 120};
inline constexpr Box kResultAd{320, -400, 320, 120};

inline constexpr int kHudFrames = 59;
inline constexpr int kPauseFrames = 29;
inline constexpr int kResultFrames = 29;
inline constexpr int kEffectFrames = 29;

// Every atlas and Ae file of these parts, for the asset packs (their sounds come with SoundContent).
std::vector<LoaderContent::AssetFile> AssetFiles();

// Background table, skill rows, the result's constants and texts, the hunter's tuning.
void AddMaster(nlohmann::ordered_json& root);

}  // namespace Run2Content
