#include "app/restart/data_folder.h"

#include "data/settings/server_setting.h"
#include "framework/debug/qv_debug.h"
#include "platform/io/files.h"

namespace App {

bool InsideDataRoot(const std::string& path) {
  if (path.empty()) return false;
  const std::string root = ServerSetting::StoragePath();
  return !root.empty() && Platform::Files::IsStrictlyInside(path, root);
}

bool DeleteDataFolder(const std::string& path) {
  if (!InsideDataRoot(path)) {
    Qv::QvDebug::LogError("refused to delete a folder outside the game's data: '" + path + "'");
    return false;
  }
  if (!Platform::Files::IsDirectory(path)) return !Platform::Files::IsFile(path);
  if (!Platform::Files::RemoveTree(path)) {
    Qv::QvDebug::LogError("could not delete '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace App
