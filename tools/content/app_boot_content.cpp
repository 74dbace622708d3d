/*
 * Builds the boot scene's placeholder atlases and its one animation in memory, then hands the
 * bytes to LoaderContent to be written as package files. The three atlas builders go through one
 * helper that makes a single-sprite atlas, so index 0 is the one valid sprite index in each. The
 * animation names the sprite "TermsFont", so that string must stay the same in the terms atlas and
 * the terms layer. The builders share no state and can run in any order.
 */
#include "tools/content/app_boot_content.h"

#include <span>
#include <string_view>

#include "data/ids/ae_id.h"
#include "data/ids/asset_resource.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "platform/io/files.h"
#include "tools/content/loader_content.h"
#include "tools/content/placeholder_art.h"

namespace AppBootContent {

namespace {

constexpr float kCell = 8;  // every placeholder sprite is an 8 x 8 frame, stretched over its box

// The cell arrives by value, so overwriting w and h here leaves the caller's data alone and
// discards any frame size it set. shown_w and shown_h pass through, since the label is laid out
// for the size on screen.
std::vector<uint8_t> OneCellAtlas(PlaceholderArt::Cell cell) {
  cell.w = cell.h = kCell;
  return PlaceholderArt::LabelledAtlas({cell});
}

}  // namespace

std::vector<uint8_t> TermsAtlas() {
  // Sprite order as AtlasId::Terms.
  static_assert(AtlasId::Terms::TermsFont == 0);
  return OneCellAtlas({.name = "TermsFont",
                       .argb = {255, 236, 232, 220},
                       .label = "利用規約\n\n本アプリをご利用いただく前に、利用規約をお読みください。\n"
                                "ご利用をもって、規約に同意いただいたものとします。\n\n"
                                "（開発用の仮の文面です）",
                       .shown_w = kTermsW,
                       .shown_h = kTermsH,
                       .show_name = false,
                       .text_px = 40});
}

std::vector<uint8_t> TermsAe() {
  // One layer, AeId::Terms::TermsFont, the terms picture centred on the player's position for the
  // whole (looping) file.
  static_assert(AeId::Terms::TermsFont == 0);
  Qv::AeModel m;
  m.last_frame = kTermsFrames;
  Qv::AeLayerDef l = Qv::AeMakeLayer("TermsFont", Qv::AeLayerKind::SPRITE, 0, kTermsFrames, "TermsFont");
  l.W = kTermsW;
  l.H = kTermsH;
  // The corner goes to (-800, -450) and the edges are (1600, 0) and (0, 900), so the picture spans
  // -800..800 by -450..450 about the origin.
  l.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, -kTermsW / 2, -kTermsH / 2, kTermsW, 0, 0, kTermsH));
  m.layers.push_back(std::move(l));
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> SplashAtlas() {
  return OneCellAtlas({.name = "Splash", .argb = {255, 20, 40, 90}, .shown_w = 1920, .shown_h = 1080, .text_px = 32});
}

std::vector<uint8_t> CorporateLogoAtlas() {
  return OneCellAtlas({.name = "CorporateLogo", .argb = {255, 250, 250, 250}, .shown_w = 800, .shown_h = 300});
}

bool WritePackage(const std::string& assets_dir, std::string* error) {
  using Asset::Resource;
  // The chain stops at the first failed write: later resources are not even built, and files
  // already written stay.
  return LoaderContent::WritePackageFile(assets_dir, Resource::PkgAe(Id::PkgAe::Terms), TermsAe(), error) &&
         LoaderContent::WritePackageFile(assets_dir, Resource::PkgAtlas(Id::PkgAtlas::Terms), TermsAtlas(), error) &&
         LoaderContent::WritePackageFile(assets_dir, Resource::PkgAtlas(Id::PkgAtlas::Splash), SplashAtlas(), error) &&
         LoaderContent::WritePackageFile(assets_dir, Resource::PkgAtlas(Id::PkgAtlas::CorporateLogo), CorporateLogoAtlas(), error);
}

}  // namespace AppBootContent
