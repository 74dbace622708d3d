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

// Everything in `folder`, which must be the data root itself or a folder inside it; the folder stays.
// Sub-folders go through DeleteDataFolder; a symbolic link is removed itself, never what it points at.
// True when the folder is empty afterwards (a missing folder counts); false when refused or when
// something could not be deleted (the rest is still deleted).
bool EmptyDataFolder(const std::string& folder);

}  // namespace App
