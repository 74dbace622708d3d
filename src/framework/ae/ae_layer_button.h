#pragma once
// Button layers: a sprite with a pressed state while finger 0 is held on it (down inside, still inside).
// Taps are read with the base layer's Tap; these kinds only change what is drawn while the finger is held.

#include "framework/ae/ae_layer_atlas.h"

namespace Qv {

// Swaps to the pressed picture (the sprite name + "On" in the same atlas).
class AeLayerButton : public AeLayerAtlas {
 public:
  AeLayerButton(AeTexture tex, AeTexture textap) : AeLayerAtlas(std::move(tex)), TexTap(std::move(textap)) {}

  AeTexture TexTap;

  void Disp(AePlayer& player, const AeFrameData& record) override;
};

// Tints the one picture while pressed.
class AeLayerButtonColor : public AeLayerAtlas {
 public:
  AeLayerButtonColor(AeTexture tex, ColorEx off, ColorEx on)
      : AeLayerAtlas(std::move(tex)), off_(off), on_(on) {}

  void Disp(AePlayer& player, const AeFrameData& record) override;

 protected:
  virtual bool PressedTint(bool pressed) { return pressed; }
  ColorEx off_, on_;
};

// Keeps the pressed tint until the finger is lifted, even when it slides off.
class AeLayerButtonColorPush : public AeLayerButtonColor {
 public:
  explicit AeLayerButtonColorPush(const AeLayerButtonColor& button);

 protected:
  bool PressedTint(bool pressed) override;

 private:
  bool push_ = false;
};

}  // namespace Qv
