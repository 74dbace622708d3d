#pragma once
// The image kinds of Ae layers: atlas sprites (still or frame-animated), nested players, plain platform
// textures, masks and event layers.

#include <memory>

#include "framework/ae/ae_layer.h"
#include "framework/draw/graphic_types.h"
#include "framework/draw/mask.h"

namespace Qv {

class AeLayerAtlas : public AeLayer {
 public:
  class Anime;

  AeLayerAtlas() = default;
  explicit AeLayerAtlas(AeTexture sprite) : Tex(std::move(sprite)) {}

  AeTexture Tex;  // may be empty

  AeTexture Texture() const override { return Tex; }
  void SetTexture(AeTexture t) override { Tex = std::move(t); }
  void Disp(AePlayer& player, const AeFrameData& record) override;
  void UpdatePos(AePlayer& player, const AeFrameData& record) override;

  // The quad of the sprite's packed area inside the record's unit box (needs Tex).
  void SetPosAtlas(const AePlayer& player, const AeFrameData& record);
  void SetPosAtlas(const AePlayer& player, const AeFrameData& record, const Atlas::Texture& spr);

 protected:
  // Draws `spr` in the current quad with the layer colour and blend mode.
  void DrawSprite(const AePlayer& player, const AeFrameData& record, const Atlas::Texture& spr);
};

// A sprite layer that cycles through consecutive sprites (see AeSpriteCycle).
class AeLayerAtlas::Anime : public AeLayerAtlas {
 public:
  Anime(std::shared_ptr<const Atlas> atlas, int no, int size, int frame);
  explicit Anime(const Anime& other);

  void Disp(AePlayer& player, const AeFrameData& record) override;
  void Reset() override;
  int NowIndex() const { return cycle_.now; }

 private:
  AeSpriteCycle cycle_;
};

// Holds a nested player placed at the centre of the layer's quad.
class AeLayerAe : public AeLayer {
 public:
  AeLayerAe() = default;
  explicit AeLayerAe(std::shared_ptr<AePlayer> player) : Ae(std::move(player)) {}

  std::shared_ptr<AePlayer> Ae;

  std::shared_ptr<AePlayer> Player() const override { return Ae; }
  void SetPlayer(std::shared_ptr<AePlayer> p) override { Ae = std::move(p); }
  void Disp(AePlayer& player, const AeFrameData& record) override;
};

class AeLayerTexture : public AeLayer {
 public:
  AeLayerTexture() = default;
  explicit AeLayerTexture(TexturePtr texture) : Tex(std::move(texture)) {}

  TexturePtr Tex;

  TexturePtr EngineTexture() const override { return Tex; }
  void SetEngineTexture(TexturePtr t) override { Tex = std::move(t); }
  void Disp(AePlayer& player, const AeFrameData& record) override;
};

// Opens its mask in the player's update step (so the layers before it are clipped to the sprite's
// shape) and closes it in its draw step. The sprite itself is never drawn.
class AeLayerMask : public AeLayerAtlas {
 public:
  explicit AeLayerMask(AeTexture sprite);

  void MaskStart(AePlayer& player, const AeFrameData& record);
  void Disp(AePlayer& player, const AeFrameData& record) override;

 private:
  std::shared_ptr<Qv::Mask> mask_ = std::make_shared<Qv::Mask>();
};

class AeLayerEvent : public AeLayer {
 public:
  EventFunc Func;

  EventFunc Event() const override { return Func; }
  void SetEvent(EventFunc f) override { Func = std::move(f); }
  void Disp(AePlayer& player, const AeFrameData& record) override;
};

Attribute AeAttr(const AeFrameData& record);

}  // namespace Qv
