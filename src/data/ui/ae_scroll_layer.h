#pragma once
// Ae layer kinds of the list screens: the rectangle that draws a scroll list masked to itself, and an
// atlas picture drawn greyed out (locked or unavailable entries).

#include <functional>

#include "framework/ae/ae_layer_atlas.h"

class AeLayerScrollRect : public Qv::AeLayer {
 public:
  // Centre x, y and size w, h of the layer's rectangle.
  using DispFunction = std::function<void(float x, float y, float w, float h)>;

  explicit AeLayerScrollRect(DispFunction func) : DispFunc(std::move(func)) {}

  DispFunction DispFunc;

  void Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) override;
};

class AeLayerMono : public Qv::AeLayerAtlas {
 public:
  AeLayerMono() = default;
  explicit AeLayerMono(Qv::AeTexture sprite) : AeLayerAtlas(std::move(sprite)) {}

  void Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) override;
};
