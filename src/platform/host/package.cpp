/*
 * Turns a relative resource name into a file under the package folder and reads it, with Read
 * going through Find and Find through ValidName.
 */
#include "platform/host/package.h"

#include "platform/io/files.h"

namespace Platform {

bool Package::ValidName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" start becomes 2, the size, and
  // the last turn sees an empty part.
  while (start <= name.size()) {
    const size_t slash = name.find('/', start);
    const std::string_view part =
        name.substr(start, slash == std::string_view::npos ? name.size() - start : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string Package::Find(std::string_view name) {
  if (!ValidName(name)) return {};
  const std::string root = Files::PackageFolder();
  const std::string base = root + "/" + std::string(name);
  // The exact name wins over the same name with an ending.
  for (const std::string& path : {base, base + ".bytes", base + ".png"}) {
    if (Files::IsFile(path)) return path;
  }
  return {};
}

// On failure out keeps its former content.
bool Package::Read(std::string_view name, std::vector<uint8_t>& out, size_t max_size) {
  const std::string path = Find(name);
  if (path.empty()) return false;
  auto bytes = Files::ReadAll(path, max_size);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

}  // namespace Platform
