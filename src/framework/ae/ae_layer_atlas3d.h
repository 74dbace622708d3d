#pragma once
// 3D sprite layers: the record gives a 3D origin and two 3D axes; the sprite is drawn as a four-vertex
// mesh in world coordinates, optionally depth-tested, never clipped by masks.

#include "framework/ae/ae_layer_atlas.h"
#include "platform/gfx/gfx.h"

namespace Qv {

class AeLayerAtlas3d : public AeLayerAtlas {
 public:
  class Anime3d;
  // Holds everything it draws, so it stays valid even if its layer is dropped before emission.
  class DrawObject3d : public DrawObject {
   public:
    bool ZTest = true;
    Platform::Mesh mesh_;
    Attribute attr_ = Attribute::NORMAL;
    TexturePtr tex_a_;  // of this frame's sprite; dropped once drawn, like Tex
    int Pass() const { return (ZTest ? 3 : 0) + (tex_a_ ? 4 : 0); }
    void Draw() override;
    void Clear() override {
      Tex.reset();
      tex_a_.reset();
    }
  };

  AeLayerAtlas3d() : AeLayerAtlas3d(AeTexture{}) {}
  explicit AeLayerAtlas3d(AeTexture tex);

  bool ZTest() const override { return draw_->ZTest; }
  void SetZTest(bool on) override { draw_->ZTest = on; }
  void Disp(AePlayer& player, const AeFrameData& record) override;
  void UpdatePos(AePlayer& player, const AeFrameData& record) override;

  void SetPosAtlas3d(const AePlayer& player, const AeFrameData& record, const Atlas::Texture& spr);

  // What the last draw built (tests).
  const Platform::Mesh& GetMesh() const { return draw_->mesh_; }
  int Pass() const { return draw_->Pass(); }

  static constexpr uint16_t index_[6] = {0, 2, 1, 0, 3, 2};

 private:
  std::shared_ptr<DrawObject3d> draw_;
};

class AeLayerAtlas3d::Anime3d : public AeLayerAtlas3d {
 public:
  Anime3d(std::shared_ptr<const Atlas> atlas, int no, int size, int frame);
  explicit Anime3d(const Anime3d& other);

  void Disp(AePlayer& player, const AeFrameData& record) override;
  void Reset() override;

 private:
  AeSpriteCycle cycle_;
};

}  // namespace Qv
