/*
 * Draws a button's pressed or released look; each Disp sets pos_ before testing the press, because
 * the test reads that quad.
 */
#include "framework/ae/ae_layer_button.h"

#include "framework/ae/ae_player.h"
#include "framework/core/define.h"
#include "framework/draw/sprite.h"
#include "framework/input/touch.h"

namespace Qv {

namespace {
bool Pressed(const AeLayer& layer, const Position4& quad) {
  return layer.Active && Touch::CheckTapPush(quad, 0);
}
}  // namespace

void AeLayerButton::Disp(AePlayer& player, const AeFrameData& record) {
  SetPosNormal(player, record);
  const Atlas::Texture* normal = Tex.Get();
  const Atlas::Texture* tap = TexTap.Get();
  if (!normal || !tap) return;
  // The press is tested on the whole layer box; the quad left for Tap is the drawn sprite's area.
  const Atlas::Texture& spr = Pressed(*this, pos_) ? *tap : *normal;
  SetPosAtlas(player, record, spr);
  DrawSprite(player, record, spr);
}

void AeLayerButtonColor::Disp(AePlayer& player, const AeFrameData& record) {
  const Atlas::Texture* spr = Tex.Get();
  if (!spr) {
    // With no picture the quad is still updated, but no press is tested and the tint state stays
    // as it was.
    SetPosNormal(player, record);
    return;
  }
  SetPosAtlas(player, record, *spr);
  const ColorEx tint = PressedTint(Pressed(*this, pos_)) ? on_ : off_;
  Sprite::Disp(*spr, pos_, LayerColor(player, record) * tint, AeAttr(record));
}

// Only the texture is taken over; the given button's own tints are replaced by the two defaults.
AeLayerButtonColorPush::AeLayerButtonColorPush(const AeLayerButtonColor& button)
    : AeLayerButtonColor(button.Texture(), ColorEx(Define::AE_BUTTON_OFF), ColorEx(Define::AE_BUTTON_ON)) {}

bool AeLayerButtonColorPush::PressedTint(bool pressed) {
  // Only a press on the quad sets push_; from then on finger 0 being down anywhere keeps it set.
  push_ = (push_ && Touch::Push(0)) || pressed;
  return push_;
}

}  // namespace Qv
