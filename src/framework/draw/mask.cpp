/*
 * Queues the depth writes of a mask as ordinary draw requests, so they take effect in list order
 * among the content they clip. Start rewinds two pools that grow on demand and raises AddPass,
 * Clear and Disp take requests from them, and End queues the depth clear and drops AddPass to 0.
 * The requests read the static constants when they draw, so a call to Init affects all instances.
 */
#include "framework/draw/mask.h"

#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"
#include "platform/gfx/gfx.h"

namespace Qv {

void Mask::Init(bool three_d) {
  if (three_d) {
    near_ = -2665.4927f;
    // The closing quad must shut the whole physical screen, not only the 1920 x 1080 area, or masked
    // content would show in the margins of wider or taller screens.
    near_w_ = 0.36400113f * Graphic::ScreenW / 1920.0f;
    near_h_ = 0.20491634f * Graphic::ScreenH / 1080.0f;
    far_ = 7999.5078f;
    // Shapes are drawn at far_, where perspective makes them smaller, so their corners are scaled
    // up to compensate: x = 100 goes out as 400.
    rate_ = 4.0f;
  } else {
    near_ = -1.0f;
    near_w_ = Graphic::ScreenW / 2.0f;
    near_h_ = Graphic::ScreenH / 2.0f;
    far_ = 1.0f;
    // Distance does not change size in an orthographic view, so corners go out unscaled.
    rate_ = 1.0f;
  }
}

Mask::Mask() {
  set_top_ = set_use_ = new DrawSet();
  spr_top_ = spr_use_ = new DrawSprite();
}

Mask::~Mask() {
  for (DrawSet* d = set_top_; d != nullptr;) {
    DrawSet* n = d->Link;
    delete d;
    d = n;
  }
  for (DrawSprite* d = spr_top_; d != nullptr;) {
    DrawSprite* n = d->Link;
    delete d;
    d = n;
  }
}

// Returns the current node and makes sure it has a successor, so set_use_ is never null. Three
// calls on a new mask leave four nodes, the last one spare; GetSprite works the same way.
Mask::DrawSet* Mask::GetSet() {
  DrawSet* d = set_use_;
  if (d->Link == nullptr) d->Link = new DrawSet();
  set_use_ = d->Link;
  return d;
}

Mask::DrawSprite* Mask::GetSprite() {
  DrawSprite* d = spr_use_;
  if (d->Link == nullptr) d->Link = new DrawSprite();
  spr_use_ = d->Link;
  return d;
}

void Mask::Start() {
  Graphic::AddPass = 1;
  // The rewind hands out the same requests again. After an earlier sequence in the same frame they
  // could still be linked in a layer's list.
  set_use_ = set_top_;
  spr_use_ = spr_top_;
}

void Mask::Clear(float) {
  if (Graphic::TargetLayer == nullptr) return;
  GetSet()->Disp();
}

void Mask::QueueShape(const TexturePtr& tex, const TexturePtr& tex_a, const Position4& pos,
                      const Position4& uv, int pass) {
  if (Graphic::TargetLayer == nullptr) return;
  DrawSprite* d = GetSprite();
  d->Tex = tex;
  d->tex_a_ = tex_a;
  d->pos_ = pos;
  d->uv_ = uv;
  d->pass_ = pass;
  d->Disp();
}

void Mask::Disp(const TexturePtr& tex, float x, float y, float w, float h, bool disp) {
  QueueShape(tex, nullptr, Position4(x - w / 2.0f, y - h / 2.0f, w, h), Position4::INIT, disp ? 1 : 0);
}

void Mask::Disp(const TexturePtr& tex, const Position4& quad, bool disp) {
  QueueShape(tex, nullptr, quad, Position4::INIT, disp ? 1 : 0);
}

void Mask::Disp(const Atlas::Texture& spr, float x, float y, float w, float h, bool disp) {
  // The pass is 1 for disp plus 2 for a separate alpha texture, so both together give 3.
  QueueShape(spr.Tex, spr.TexA, Sprite::TrimmedBox(spr, x, y, w, h), spr.Uv,
             (disp ? 1 : 0) + (spr.TexA ? 2 : 0));
}

void Mask::Disp(const Atlas::Texture& spr, const Position4& quad, bool disp) {
  QueueShape(spr.Tex, spr.TexA, quad, spr.Uv, (disp ? 1 : 0) + (spr.TexA ? 2 : 0));
}

void Mask::End() {
  draw_clear_.Disp();
  Graphic::AddPass = 0;
}

void Mask::DrawSet::Draw() {
  // Shapes use passes 0 to 3; the closing quad has pass 4 to itself.
  SetMaterial(Graphic::MatMask, 4);
  Platform::Gfx::Color({1, 1, 1, 1});
  Platform::Gfx::TexCoord(0, 0);
  Platform::Gfx::Vertex(-near_w_, -near_h_, near_);
  Platform::Gfx::Vertex(near_w_, -near_h_, near_);
  Platform::Gfx::Vertex(near_w_, near_h_, near_);
  Platform::Gfx::Vertex(-near_w_, near_h_, near_);
}

void Mask::DrawSprite::Draw() {
  SetMaterial(Graphic::MatMask, Tex, tex_a_, pass_);
  // Released only after SetMaterial has used them, so that pooled requests do not keep textures
  // alive.
  Tex.reset();
  tex_a_.reset();
  Platform::Gfx::Color({1, 1, 1, 1});
  Platform::Gfx::TexCoord(uv_.X0, uv_.Y0);
  Platform::Gfx::Vertex(pos_.X0 * rate_, pos_.Y0 * rate_, far_);
  Platform::Gfx::TexCoord(uv_.X1, uv_.Y1);
  Platform::Gfx::Vertex(pos_.X1 * rate_, pos_.Y1 * rate_, far_);
  Platform::Gfx::TexCoord(uv_.X2, uv_.Y2);
  Platform::Gfx::Vertex(pos_.X2 * rate_, pos_.Y2 * rate_, far_);
  Platform::Gfx::TexCoord(uv_.X3, uv_.Y3);
  Platform::Gfx::Vertex(pos_.X3 * rate_, pos_.Y3 * rate_, far_);
}

void Mask::DrawClear::Draw() {
  SetMaterialNull();
  Platform::Gfx::ClearDepth();
}

}  // namespace Qv
