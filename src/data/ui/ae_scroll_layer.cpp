#include "data/ui/ae_scroll_layer.h"

#include "framework/draw/sprite.h"

void AeLayerScrollRect::Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) {
  SetPosNormal(player, record);
  // A layer without its list has nothing to draw (an owner's mistake, not worth a crash).
  if (!DispFunc) return;
  const Qv::Position4 p = Pos();
  DispFunc(p.X0 + (p.X1 - p.X0) / 2, p.Y0 + (p.Y3 - p.Y0) / 2, p.X1 - p.X0, p.Y3 - p.Y0);
}

void AeLayerMono::Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) {
  const Qv::Atlas::Texture* spr = Tex.Get();
  if (spr == nullptr) {
    SetPosNormal(player, record);
    return;
  }
  SetPosAtlas(player, record, *spr);
  Qv::Sprite::Disp(*spr, Pos(), LayerColor(player, record), Qv::Attribute::MONOCHROME);
}
