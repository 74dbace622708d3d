/*
 * Draws atlas sprites as four-vertex meshes, with x and y from the 2D placement and depth from the
 * record's z terms. Disp fills the layer's one draw object and queues it through AeDrawKeeper;
 * Draw runs later and uses up its textures. Whatever is written to that object between queuing and
 * drawing, also by UpdatePos, therefore shows in the picture.
 */
#include "framework/ae/ae_layer_atlas3d.h"

#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"

namespace Qv {

AeLayerAtlas3d::AeLayerAtlas3d(AeTexture tex)
    : AeLayerAtlas(std::move(tex)), draw_(std::make_shared<DrawObject3d>()) {
  Platform::Mesh& mesh = draw_->mesh_;
  // Sized once here; the later steps write the four corners by index and rely on it.
  mesh.vertices.resize(4);
  mesh.uv.resize(4);
  mesh.colors.resize(4);
  mesh.triangles.assign(std::begin(index_), std::end(index_));
}

void AeLayerAtlas3d::SetPosAtlas3d(const AePlayer& player, const AeFrameData& r, const Atlas::Texture& spr) {
  SetPosAtlas(player, r, spr);
  const float u[4] = {spr.X0, spr.X1, spr.X1, spr.X0};
  const float v[4] = {spr.Y0, spr.Y0, spr.Y1, spr.Y1};
  const float qx[4] = {pos_.X0, pos_.X1, pos_.X2, pos_.X3};
  const float qy[4] = {pos_.Y0, pos_.Y1, pos_.Y2, pos_.Y3};
  const float uvx[4] = {spr.Uv.X0, spr.Uv.X1, spr.Uv.X2, spr.Uv.X3};
  const float uvy[4] = {spr.Uv.Y0, spr.Uv.Y1, spr.Uv.Y2, spr.Uv.Y3};
  Platform::Mesh& mesh = draw_->mesh_;
  for (int k = 0; k < 4; ++k) {
    // Depth uses the same box fractions as x and y, so a trimmed sprite stays in the layer's
    // tilted plane: XZ 40, YZ 0, WZ 10 and u 0.25 give 20. Flip and the player's position do not
    // change it.
    mesh.vertices[k] = Platform::Vector3{qx[k], qy[k], u[k] * r.XZ + v[k] * r.YZ + r.WZ};
    mesh.uv[k] = Platform::Vector2{uvx[k], uvy[k]};
  }
}

void AeLayerAtlas3d::Disp(AePlayer& player, const AeFrameData& record) {
  const Atlas::Texture* spr = Tex.Get();
  if (!spr) {
    SetPosNormal(player, record);
    return;
  }
  SetPosAtlas3d(player, record, *spr);
  const ColorEx c = LayerColor(player, record);
  for (auto& col : draw_->mesh_.colors) col = Platform::Color32{c.R(), c.G(), c.B(), c.A()};
  draw_->attr_ = AeAttr(record);
  draw_->Tex = spr->Tex;
  draw_->tex_a_ = spr->TexA;
  // Queued last, with the textures set again each time, because Draw moves them out.
  AeDrawKeeper::Queue(draw_);
}

void AeLayerAtlas3d::UpdatePos(AePlayer& player, const AeFrameData& record) {
  if (const Atlas::Texture* spr = Tex.Get())
    SetPosAtlas3d(player, record, *spr);
  else
    SetPosNormal(player, record);
}

void AeLayerAtlas3d::DrawObject3d::Draw() {
  Platform::Material* mat = Graphic::MatTable[static_cast<int>(attr_)];
  const int pass = Pass();
  // Moved out before the material test, so the references are released even when nothing can be
  // drawn.
  const TexturePtr tex = std::move(Tex), tex_a = std::move(tex_a_);  // nothing is kept once drawn
  if (!mat) return;
  SetMaterialMesh(mat, tex, tex_a, pass);
  // Vertices are world coordinates already.
  Platform::Gfx::DrawMeshNow(mesh_, Platform::Matrix4x4::Identity());
}

AeLayerAtlas3d::Anime3d::Anime3d(std::shared_ptr<const Atlas> atlas, int no, int size, int frame)
    : cycle_(std::move(atlas), no, size, frame) {}

// Built from the cycle's arguments, so the copy gets its own draw object and mesh instead of
// sharing the original's.
AeLayerAtlas3d::Anime3d::Anime3d(const Anime3d& other)
    : Anime3d(other.cycle_.atlas, other.cycle_.no, other.cycle_.size, other.cycle_.frame) {}

void AeLayerAtlas3d::Anime3d::Reset() {
  cycle_.Reset();
}

void AeLayerAtlas3d::Anime3d::Disp(AePlayer& player, const AeFrameData& record) {
  cycle_.Step(Tex, player.Pause);
  AeLayerAtlas3d::Disp(player, record);
}

}  // namespace Qv
