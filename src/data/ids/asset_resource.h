#pragma once
// Asset::Resource: package paths of the boot resources, indexed by Id::PkgAe and Id::PkgAtlas. Each
// path names a package file holding the raw bytes of an Ae file or an atlas file.

#include <array>
#include <string_view>

#include "data/ids/resource_id.h"

namespace Asset {

class Resource {
 public:
  static constexpr std::array<std::string_view, 8> PkgAePath = {
      "PkgAe/Connection",   "PkgAe/Download",     "PkgAe/Light01", "PkgAe/Light02",
      "PkgAe/SysWindow_01", "PkgAe/SysWindow_02", "PkgAe/Terms",   "PkgAe/TouchEffect",
  };
  static constexpr std::array<std::string_view, 10> PkgAtlasPath = {
      "PkgAtlas/Connection", "PkgAtlas/CorporateLogo", "PkgAtlas/Download", "PkgAtlas/Loading",
      "PkgAtlas/Ranking",    "PkgAtlas/RankingFont",   "PkgAtlas/Splash",   "PkgAtlas/SysWindow",
      "PkgAtlas/Terms",      "PkgAtlas/TouchEffect",
  };
  // No package byte files are shipped.
  static constexpr std::array<std::string_view, 0> PkgBytesPath = {};

  // The path of an id, or empty for UNDEFINE and anything outside the table.
  static constexpr std::string_view PkgAe(Id::PkgAe id) { return At(PkgAePath, static_cast<int>(id)); }
  static constexpr std::string_view PkgAtlas(Id::PkgAtlas id) {
    return At(PkgAtlasPath, static_cast<int>(id));
  }

 private:
  template <size_t N>
  static constexpr std::string_view At(const std::array<std::string_view, N>& table, int i) {
    return i >= 0 && static_cast<size_t>(i) < N ? table[static_cast<size_t>(i)] : std::string_view{};
  }
};

}  // namespace Asset
