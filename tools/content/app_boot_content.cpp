#include "tools/content/app_boot_content.h"

#include <span>
#include <string_view>

#include "data/ids/ae_id.h"
#include "data/ids/asset_resource.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "framework/draw/atlas_writer.h"
#include "platform/io/files.h"

namespace AppBootContent {

namespace {

constexpr int kCell = 8;  // every placeholder sprite is one solid 8 x 8 cell (ARGB32)

std::vector<uint8_t> OneCellAtlas(std::string name, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(kCell) * kCell * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = a, px[i + 1] = r, px[i + 2] = g, px[i + 3] = b;
  }
  std::vector<Qv::AtlasSpriteRecord> sprites = {
      Qv::AtlasWriter::MakeSprite(std::move(name), kCell, kCell, 0, 0, kCell, kCell, 0, 0, kCell, kCell)};
  return Qv::AtlasWriter::Write(1, kCell, kCell, px, {}, sprites);
}

bool WriteOne(const std::string& root, std::string_view name, const std::vector<uint8_t>& bytes,
              std::string* error) {
  const std::string path = root + "/" + std::string(name) + ".bytes";
  const size_t slash = path.find_last_of('/');
  if (bytes.empty() || !Platform::Files::CreateDirectories(path.substr(0, slash)) ||
      !Platform::Files::AtomicWrite(path, std::span<const uint8_t>(bytes))) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> TermsAtlas() {
  // Sprite order as AtlasId::Terms.
  static_assert(AtlasId::Terms::TermsFont == 0);
  return OneCellAtlas("TermsFont", 255, 236, 232, 220);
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
  l.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, -kTermsW / 2, -kTermsH / 2, kTermsW, 0, 0, kTermsH));
  m.layers.push_back(std::move(l));
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> SplashAtlas() {
  return OneCellAtlas("Splash", 255, 20, 40, 90);
}

std::vector<uint8_t> CorporateLogoAtlas() {
  return OneCellAtlas("CorporateLogo", 255, 250, 250, 250);
}

bool WritePackage(const std::string& assets_dir, std::string* error) {
  using Asset::Resource;
  return WriteOne(assets_dir, Resource::PkgAe(Id::PkgAe::Terms), TermsAe(), error) &&
         WriteOne(assets_dir, Resource::PkgAtlas(Id::PkgAtlas::Terms), TermsAtlas(), error) &&
         WriteOne(assets_dir, Resource::PkgAtlas(Id::PkgAtlas::Splash), SplashAtlas(), error) &&
         WriteOne(assets_dir, Resource::PkgAtlas(Id::PkgAtlas::CorporateLogo), CorporateLogoAtlas(), error);
}

}  // namespace AppBootContent
