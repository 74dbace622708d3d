#pragma once
// Package resources: files shipped with the game, addressed by a relative name such as
// "PkgAe/Boot" or "Font/DFMaruGothicStdN-W9". They live under Files::PackageFolder();
// a name may leave out its ".bytes" (or, for images, ".png") ending.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Package {
 public:
  // Whether `name` is a plain relative resource name: no absolute path, no "." or ".." part,
  // no backslash or NUL. Anything else could reach outside the package folder.
  static bool ValidName(std::string_view name);
  // The file the name stands for, or empty when there is none (or the name is not valid).
  static std::string Find(std::string_view name);
  // Reads the whole resource; false when it is missing, invalid or larger than `max_size`.
  static bool Read(std::string_view name, std::vector<uint8_t>& out, size_t max_size = size_t{256} << 20);
};

}  // namespace Platform
