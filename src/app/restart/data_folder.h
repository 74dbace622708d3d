#pragma once
// Deleting folders of the game's own data. Only a folder strictly inside the data root (the settings'
// storage root, symlinks resolved) is ever deleted: an empty path, the root itself and anything outside
// it are refused and logged, so a bad setting can never wipe a player's other files.

#include <string>

namespace App {

// The folder and everything in it. True when nothing is left at `path` (a missing folder counts);
// false when refused or when the delete failed.
bool DeleteDataFolder(const std::string& path);

// Whether DeleteDataFolder would touch `path` at all.
bool InsideDataRoot(const std::string& path);

}  // namespace App
