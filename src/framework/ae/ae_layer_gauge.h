#pragma once
// Gauges made from an Ae sprite layer: a bar that reveals the picture from one end, and a circle that
// reveals it as a clock-hand sweep through a mask of four quarter shapes. Screens construct one from
// a layer, put it into the player in that layer's place, and then only write Rate.

#include "framework/ae/ae_layer_atlas.h"
#include "framework/draw/mask.h"

namespace QvUtil {

class AeLayerGauge : public Qv::AeLayerAtlas {
 public:
  explicit AeLayerGauge(Qv::AeTexture tex) : AeLayerAtlas(std::move(tex)) {}
  // The sprite of an atlas layer (or any kind derived from it).
  explicit AeLayerGauge(const Qv::AeLayer& layer) : AeLayerAtlas(layer.Texture()) {}

  int Direction = 0;  // 0 horizontal, 1 vertical, other: no cut
  bool IsReverse = false;

  float Rate() const { return rate_; }
  void SetRate(float r);
  void Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) override;

  // The cut quad and texture coordinates for the current rate (also what Disp draws).
  static void Cut(Qv::Position4& pos, Qv::Position4& uv, float rate, int direction, bool reverse);

 private:
  float rate_ = 0;
};

class AeLayerGaugeCircle : public Qv::AeLayerAtlas {
 public:
  AeLayerGaugeCircle(Qv::AeTexture tex, Qv::AeTexture mask)
      : AeLayerAtlas(std::move(tex)), mask_tex_(std::move(mask)) {}
  AeLayerGaugeCircle(const Qv::AeLayer& layer, Qv::AeTexture mask)
      : AeLayerAtlas(layer.Texture()), mask_tex_(std::move(mask)) {}

  bool IsReverse = false;

  float Rate() const { return rate_; }
  void SetRate(float r);
  void Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) override;

  // The quarter shape over one quadrant: centre, radius point, bisector point, end of the swept arc.
  Qv::Position4 BasePosCalc(float len, float rate) const;
  // The four quarters for the current quad and rate (also what Disp uses).
  void ComputeQuarters();
  const Qv::Position4& PosRt() const { return pos_rt; }
  const Qv::Position4& PosRb() const { return pos_rb; }
  const Qv::Position4& PosLb() const { return pos_lb; }
  const Qv::Position4& PosLt() const { return pos_lt; }

 private:
  float rate_ = 0;
  Qv::AeTexture mask_tex_;
  Qv::Position4 pos_rt, pos_rb, pos_lb, pos_lt;
  std::shared_ptr<Qv::Mask> mask_ = std::make_shared<Qv::Mask>();
};

}  // namespace QvUtil
