// The layer object each kind of layer record starts with.
#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_layer_atlas3d.h"
#include "framework/ae/ae_layer_button.h"
#include "framework/ae/ae_layer_particle.h"
#include "framework/ae/ae_layer_text.h"
#include "framework/ae/ae_player.h"
#include "framework/core/define.h"

namespace Qv {

namespace {

// Null when the reference is not valid or its index lies past the model's atlas list; SpriteOf
// turns that into an empty texture.
std::shared_ptr<const Atlas> AtlasOf(const AeModel& model, const AeSpriteRef& ref) {
  if (!ref.Valid() || ref.atlas >= static_cast<int>(model.atlases.size())) return {};
  return model.atlases[ref.atlas];
}

AeTexture SpriteOf(const AeModel& model, const AeSpriteRef& ref) {
  auto atlas = AtlasOf(model, ref);
  if (!atlas) return {};
  return AeTexture(std::move(atlas), ref.no);
}

}  // namespace

// The result is never null. The sprite is resolved once up front, and an empty one is not an
// error: the cases below choose what to build without a picture.
std::shared_ptr<AeLayer> AeMakeLayerObject(const AeModel& model, const AeLayerDef& def) {
  const AeTexture sprite = SpriteOf(model, def.sprite);
  switch (def.kind) {
    case AeLayerKind::SPRITE:
      if (!sprite) return std::make_shared<AeLayerAtlas>();
      // Only a count of 0 means a still picture here; a count of 1 already makes an Anime.
      if (def.anime_count == 0) return std::make_shared<AeLayerAtlas>(sprite);
      return std::make_shared<AeLayerAtlas::Anime>(sprite.atlas, sprite.no, def.anime_count, def.anime_wait);
    case AeLayerKind::SPRITE3D: {
      std::shared_ptr<AeLayer> l;
      if (!sprite)
        l = std::make_shared<AeLayerAtlas3d>();
      else if (def.anime_count == 0)
        l = std::make_shared<AeLayerAtlas3d>(sprite);
      else
        l = std::make_shared<AeLayerAtlas3d::Anime3d>(sprite.atlas, sprite.no, def.anime_count,
                                                      def.anime_wait);
      // DrawObject3d starts with ZTest on, so only a record that turns it off needs the call.
      if (def.ztest_off) l->SetZTest(false);
      return l;
    }
    case AeLayerKind::MASK:
      // A mask without a picture becomes a plain layer, not an AeLayerMask with an empty texture.
      if (def.sprite_name.empty() || !sprite) return std::make_shared<AeLayer>();
      return std::make_shared<AeLayerMask>(sprite);
    case AeLayerKind::PARTICLE:
      return std::make_shared<AeLayerParticle>(def.buf_size, def.tex_no, def.fade);
    case AeLayerKind::PARTICLE3D: {
      const Platform::Vector3 g{def.gravity_x, def.gravity_y, def.gravity_z};
      // An emitter without an atlas still steps its particles but draws none. An anime_count below
      // 2 gives every particle the same single picture.
      if (def.tex_no == AE_PARTICLE_TEXTURE_SPRITE)
        return std::make_shared<AeLayerParticle3d>(def.buf_size, sprite.atlas, sprite.no, def.anime_count,
                                                   def.anime_wait, g, def.fade_rate);
      return std::make_shared<AeLayerParticle3d>(def.buf_size, def.tex_no, g, def.fade_rate);
    }
    case AeLayerKind::TEXT:
      return std::make_shared<AeLayerText>(std::string(), AeMakeTextEnvironment(def), ColorEx::White);
    case AeLayerKind::TEXT3D: {
      auto l = std::make_shared<AeLayerText3d>(std::string(), AeMakeTextEnvironment(def), ColorEx::White);
      if (def.ztest_off) l->SetZTest(false);
      return l;
    }
    case AeLayerKind::AE:
      return std::make_shared<AeLayerAe>();
    case AeLayerKind::EVENT:
      return std::make_shared<AeLayerEvent>();
    case AeLayerKind::BUTTON: {
      if (def.sprite_name.empty() || !sprite) return std::make_shared<AeLayerAtlas>();
      // The pressed picture is optional: with it the button swaps pictures, without it the one
      // picture is tinted.
      const AeTexture on = SpriteOf(model, def.sprite_on);
      if (on) return std::make_shared<AeLayerButton>(sprite, on);
      return std::make_shared<AeLayerButtonColor>(sprite, ColorEx(Define::AE_BUTTON_OFF),
                                                  ColorEx(Define::AE_BUTTON_ON));
    }
    case AeLayerKind::NUMBER:
      // Built even when the sprite is empty.
      return std::make_shared<AeLayerNumber>(sprite.atlas, sprite.no, def.right, def.digit);
  }
  // Reached by a kind value that has no case above.
  return std::make_shared<AeLayer>();
}

}  // namespace Qv
