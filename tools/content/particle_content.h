#pragma once
// The particle table's package pictures: "Qv/Star", "Qv/ShadedSpher", "Qv/FadedSphere",
// "Qv/ShadedFaded" and "Qv/Bubble", written as PNG files at twice the size of the pictures the game
// falls back on when one is missing.

#include <string>

namespace ParticleContent {

inline constexpr int kSize = 128;

// Writes <assets_dir>/Qv/<name>.png for the five entries.
bool WritePackage(const std::string& assets_dir, std::string* error);

}  // namespace ParticleContent
