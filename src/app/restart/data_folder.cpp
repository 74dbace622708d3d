/*
 * Guards deletion under the game's storage root: a path is checked against the root before
 * anything is removed. Emptying a folder lists its entries and sends each subfolder through the
 * guarded delete.
 */
#include "app/restart/data_folder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "data/settings/server_setting.h"
#include "framework/debug/qv_debug.h"
#include "platform/io/files.h"

namespace App {

bool InsideDataRoot(const std::string& path) {
  if (path.empty()) return false;
  const std::string root = ServerSetting::StoragePath();
  // The root itself does not pass, so DeleteDataFolder can never remove it.
  return !root.empty() && Platform::Files::IsStrictlyInside(path, root);
}

bool DeleteDataFolder(const std::string& path) {
  if (!InsideDataRoot(path)) {
    Qv::QvDebug::LogError("refused to delete a folder outside the game's data: '" + path + "'");
    return false;
  }
  // A path where nothing exists counts as deleted; a plain file is left alone and reported as
  // failure.
  if (!Platform::Files::IsDirectory(path)) return !Platform::Files::IsFile(path);
  if (!Platform::Files::RemoveTree(path)) {
    Qv::QvDebug::LogError("could not delete '" + path + "'");
    return false;
  }
  return true;
}

bool EmptyDataFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string root = ServerSetting::StoragePath();
  std::error_code ec;
  // Compares the file-system entries, not the text, so another spelling of the root still matches.
  // An error gives false.
  const bool is_root = !root.empty() && !folder.empty() && fs::equivalent(folder, root, ec);
  if (!is_root && !InsideDataRoot(folder)) {
    Qv::QvDebug::LogError("refused to empty a folder outside the game's data: '" + folder + "'");
    return false;
  }
  if (!Platform::Files::IsDirectory(folder)) return !Platform::Files::IsFile(folder);
  // Listed first: the listing must not change under its own iteration.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  bool ok = !ec;
  for (const fs::path& entry : entries) {
    // Does not follow links: a link to a folder is removed itself, not what it points to.
    const fs::file_status st = fs::symlink_status(entry, ec);
    if (ec) {
      ok = false;
      continue;
    }
    if (fs::is_directory(st)) {
      // The call stands left of && so that an earlier failure does not skip it.
      ok = DeleteDataFolder(entry.string()) && ok;
    } else if (!Platform::Files::RemoveFile(entry.string())) {
      Qv::QvDebug::LogError("could not delete '" + entry.string() + "'");
      ok = false;
    }
  }
  return ok;
}

}  // namespace App
