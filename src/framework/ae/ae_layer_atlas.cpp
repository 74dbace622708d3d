/*
 * Places picture layers from their records and draws a sprite, a plain texture or a nested player
 * there. A sprite layer without a picture still gets the full unit-box quad, so it can be touched.
 * A mask works in two steps: PreDisp starts it in the player's update step and Disp ends it in the
 * draw step.
 */
#include "framework/ae/ae_layer_atlas.h"

#include "framework/ae/ae_player.h"
#include "framework/draw/sprite.h"

namespace Qv {

Attribute AeAttr(const AeFrameData& record) {
  // The result also indexes Graphic::MatTable for 3D sprites, so a value outside the range falls
  // back to NORMAL.
  return record.Attr < AE_ATTRIBUTE_MAX ? static_cast<Attribute>(record.Attr) : Attribute::NORMAL;
}

// The sprite's X0 to Y1 are fractions of the unit box, so the quad, and with it the touch area,
// covers only that part. With the origin at 0 and an x axis of 200, X0 0.25 and X1 0.75 give edges
// at 50 and 150.
void AeLayerAtlas::SetPosAtlas(const AePlayer& player, const AeFrameData& record, const Atlas::Texture& spr) {
  const int flip = static_cast<int>(player.Flip);
  if (flip < 0 || flip > 3) return;
  const Frame2d f = Place(player, record);
  pos_ =
      Position4(f.AtX(spr.X0, spr.Y0), f.AtY(spr.X0, spr.Y0), f.AtX(spr.X1, spr.Y0), f.AtY(spr.X1, spr.Y0),
                f.AtX(spr.X1, spr.Y1), f.AtY(spr.X1, spr.Y1), f.AtX(spr.X0, spr.Y1), f.AtY(spr.X0, spr.Y1));
}

void AeLayerAtlas::SetPosAtlas(const AePlayer& player, const AeFrameData& record) {
  if (const Atlas::Texture* spr = Tex.Get()) SetPosAtlas(player, record, *spr);
}

void AeLayerAtlas::DrawSprite(const AePlayer& player, const AeFrameData& record, const Atlas::Texture& spr) {
  const ColorEx col = LayerColor(player, record);
  // Every blend weighs the picture by its alpha, so a fully faded layer (a ripple at its end, a fade's
  // last frame) would only cost its pixels; masks draw elsewhere.
  if (col.A() == 0) return;
  Sprite::Disp(spr, pos_, col, AeAttr(record));
}

void AeLayerAtlas::Disp(AePlayer& player, const AeFrameData& record) {
  const Atlas::Texture* spr = Tex.Get();
  if (!spr) {
    SetPosNormal(player, record);
    return;
  }
  // Placed even when DrawSprite then skips a fully faded picture, so touch queries keep following
  // the layer.
  SetPosAtlas(player, record, *spr);
  DrawSprite(player, record, *spr);
}

void AeLayerAtlas::UpdatePos(AePlayer& player, const AeFrameData& record) {
  if (const Atlas::Texture* spr = Tex.Get())
    SetPosAtlas(player, record, *spr);
  else
    SetPosNormal(player, record);
}

AeLayerAtlas::Anime::Anime(std::shared_ptr<const Atlas> atlas, int no, int size, int frame)
    : cycle_(std::move(atlas), no, size, frame) {}

// Only the construction arguments carry over, as the layer base cannot be copied. Active, Visible
// and the other settings start as in a new layer.
AeLayerAtlas::Anime::Anime(const Anime& other)
    : Anime(other.cycle_.atlas, other.cycle_.no, other.cycle_.size, other.cycle_.frame) {}

void AeLayerAtlas::Anime::Reset() {
  cycle_.Reset();
}

void AeLayerAtlas::Anime::Disp(AePlayer& player, const AeFrameData& record) {
  // Step gets Tex before the base draws, so a sprite it changes shows in the same frame. UpdatePos
  // does not step the cycle.
  cycle_.Step(Tex, player.Pause);
  AeLayerAtlas::Disp(player, record);
}

void AeLayerAe::Disp(AePlayer& player, const AeFrameData& record) {
  SetPosNormal(player, record);
  if (!Ae) return;
  Ae->X = pos_.X0 + (pos_.X1 - pos_.X0) / 2;
  Ae->Y = pos_.Y0 + (pos_.Y3 - pos_.Y0) / 2;
  // The two fades multiply: a record alpha of 51 is 0.2, and with a player Alpha of 0.5 the nested
  // player gets 0.1. Its X, Y and Alpha are overwritten at every draw, so values set elsewhere do
  // not last.
  Ae->Alpha = record.Color.A() / 255.0f * player.Alpha;
  Ae->Disp();
}

void AeLayerTexture::Disp(AePlayer& player, const AeFrameData& record) {
  SetPosNormal(player, record);
  if (Tex) Sprite::Disp(Tex, pos_, LayerColor(player, record), AeAttr(record));
}

AeLayerMask::AeLayerMask(AeTexture sprite) : AeLayerAtlas(std::move(sprite)) {
  // Giving a mask layer another PreDisp removes this start, while Disp would still end the mask.
  PreDisp = [this](AePlayer& player, const AeFrameData& record) { MaskStart(player, record); };
}

void AeLayerMask::MaskStart(AePlayer& player, const AeFrameData& record) {
  const Atlas::Texture* spr = Tex.Get();
  if (!spr) {
    SetPosNormal(player, record);
    return;
  }
  SetPosAtlas(player, record, *spr);
  AeDrawKeeper::Keep(mask_);
  mask_->Start();
  mask_->Clear();
  mask_->Disp(*spr, pos_, false);
}

void AeLayerMask::Disp(AePlayer&, const AeFrameData&) {
  AeDrawKeeper::Keep(mask_);
  mask_->End();
}

void AeLayerEvent::Disp(AePlayer& player, const AeFrameData& record) {
  // Layouts use event layers as touch areas and anchors: they are placed like any other layer, or a
  // query on one would see the never-placed quad off the screen's edge.
  SetPosNormal(player, record);
  // Called at every draw step, after placing, so the function can read this frame's quad.
  if (Func) Func();
}

}  // namespace Qv
