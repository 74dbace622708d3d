/*
 * Builds the full-download scene's atlas and animation from the shared helpers of the title and UI
 * content, and writes both as package files. Layers pick their pictures by the names in the sprite
 * table, so renaming a sprite means changing its layers too. Layer indices come from the order of
 * the push_back calls, sprite indices from the order of the table.
 */
#include "tools/content/app_restart_content.h"

#include <array>
#include <span>

#include "data/ids/ae_id.h"
#include "data/ids/asset_resource.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "framework/ae/ae_writer.h"
#include "platform/io/files.h"
#include "tools/content/app_title_content.h"

namespace AppRestartContent {

namespace {

using AppTitleContent::Caption;
using AppTitleContent::Picture;
using AppTitleContent::Still;
using Qv::AeLayerKind;

// In the sprite order of AtlasId::Download.
constexpr std::array<Picture, 6> kPictures = {{
    {"bar", {255, 90, 200, 255}, 1400, 60},
    {"bar_base", {255, 30, 40, 60}, 1400, 60},
    {"bar_cover_c", {255, 200, 200, 210}, 20, 60},
    {"bar_cover_m", {255, 170, 170, 180}, 1400, 8},
    {"BGcolor", {255, 16, 24, 48}, 1920, 1080, 32},
    {"Logo", {255, 250, 250, 250}, 800, 250},
}};
// Pins both ends of the six-entry table; a swap among the entries between them would still
// compile.
static_assert(AtlasId::Download::Logo == 5 && AtlasId::Download::bar == 0);

}  // namespace

std::vector<uint8_t> DownloadAtlas() {
  return AppTitleContent::FlatAtlas(kPictures);
}

std::vector<uint8_t> DownloadAe() {
  // Checks the last two indices against the ten pushes below; inserting a layer earlier shifts
  // both.
  static_assert(AeId::Download::Comment == 9 && AeId::Download::Count == 8);
  Qv::AeModel m = UiContent::NewModel(kDownloadFrames);
  const int last = kDownloadFrames;
  const UiContent::Box b = kBar;
  m.layers.push_back(Still("BG", AeLayerKind::SPRITE, "BGcolor", {-960, -540, 1920, 1080}, last));
  m.layers.push_back(Still("bar_base", AeLayerKind::SPRITE, "bar_base", b, last));
  m.layers.push_back(Still("bar", AeLayerKind::SPRITE, "bar", b, last));
  // The two end caps share one sprite and sit outside the bar: with kBar at -700 and 1400 wide,
  // they cover -720..-700 and 700..720.
  m.layers.push_back(Still("bar_cover_c2", AeLayerKind::SPRITE, "bar_cover_c", {b.x - 20, b.y, 20, b.h}, last));
  m.layers.push_back(Still("bar_cover_c", AeLayerKind::SPRITE, "bar_cover_c", {b.x + b.w, b.y, 20, b.h}, last));
  m.layers.push_back(Still("bar_cover_m", AeLayerKind::SPRITE, "bar_cover_m", {b.x, b.y + b.h, b.w, 8}, last));
  m.layers.push_back(Still("Logo", AeLayerKind::SPRITE, "Logo", {-400, 150, 800, 250}, last));
  m.layers.push_back(Caption("Notice", {-700, -460, 1400, 50}, 36, last));
  m.layers.push_back(Caption("Count", kCount, 48, last));
  m.layers.push_back(Caption("Comment", kComment, 48, last));
  return Qv::AeWriter::Write(m);
}

bool WritePackage(const std::string& assets_dir, std::string* error) {
  using Asset::Resource;
  // The atlas is built and written once the animation file has succeeded.
  return LoaderContent::WritePackageFile(assets_dir, Resource::PkgAe(Id::PkgAe::Download), DownloadAe(), error) &&
         LoaderContent::WritePackageFile(assets_dir, Resource::PkgAtlas(Id::PkgAtlas::Download), DownloadAtlas(), error);
}

}  // namespace AppRestartContent
