#pragma once
// Development content of the run: the floor, stake, slime, coin and power-item, character, countdown and
// stage-clear atlases and Ae layouts (labelled placeholder boxes in the sprite and layer order the run
// addresses), and the run's master rows: characters of every body type, stages of every goal kind and
// the tutorial stage, their details and weights, enemies of all five elements, and the tuning
// constants the course uses.

#include <nlohmann/json.hpp>
#include <vector>

#include "tools/content/loader_content.h"

namespace RunContent {

// Stages of the development data.
inline constexpr int kStageLength = 101;  // clears at 500.00
inline constexpr int kStageMoney = 102;   // clears at 300 coins
inline constexpr int kStageTime = 103;    // clears after 90 s
inline constexpr int kStageNone = 104;    // never clears
inline constexpr int kStageBusy = 105;    // four lanes, dense stakes and slimes
inline constexpr int kStageOneLane = 106;
inline constexpr int kStageShort = 107;  // clears at 20.00
inline constexpr int kStageTutorial = 99999;
inline constexpr int kDetailTutorial = 104;  // its course: gentle climbs (a tap clears a small gap)

// Characters: 101 plain body (the hand-over's default), 102 AXE, 103 MIRELLE, 104 NIMBA.
inline constexpr int kCharaFirst = 101;
inline constexpr int kCharaCount = 4;

std::vector<LoaderContent::AssetFile> AssetFiles();

// Adds and replaces the run's rows in the master JSON built by MasterContent.
void AddMasterRows(nlohmann::ordered_json& root);

}  // namespace RunContent
