#pragma once
// Development content of the application entry: the side-bar picture shown beside the design area on
// screens wider than 16:9.

#include <string>

namespace AppEntryContent {

inline constexpr int kSideTextureWidth = 120;
inline constexpr int kSideTextureHeight = 1080;

// The file the picture goes to under a package folder: <dir>/Tex/SafeAreaTexture1_kelmo2.png.
std::string SideTexturePath(const std::string& package_dir);
// Writes the placeholder picture (a dark vertical gradient with a light edge toward the game area).
bool WritePackage(const std::string& package_dir, std::string* error = nullptr);

}  // namespace AppEntryContent
