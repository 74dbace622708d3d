#include "framework/draw/sprite.h"

#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"

namespace Qv {
namespace {

Position4 Box(float x, float y, float w, float h) {
  return Position4(x - w / 2.0f, y - h / 2.0f, w, h);
}

Position4 RectQuad(const Rect& r) {
  return Position4(r.X, r.Y, r.W, r.H);
}

float TexW(const TexturePtr& t) {
  return t ? static_cast<float>(t->Width()) : 0.0f;
}
float TexH(const TexturePtr& t) {
  return t ? static_cast<float>(t->Height()) : 0.0f;
}

}  // namespace

void Sprite::DrawSprite::Draw() {
  const auto index = static_cast<size_t>(attr_);
  Platform::Material* m = index < Graphic::MatTable.size() ? Graphic::MatTable[index] : Graphic::MatTable[0];
  SetMaterial(m, Tex, tex_a_, pass_);
  // Pooled requests must not keep textures alive.
  Tex.reset();
  tex_a_.reset();
  static_assert(sizeof(Position4) == 8 * sizeof(float), "corners are read as x, y pairs");
  Platform::Gfx::Quad(&pos_.X0, &uv_.X0, static_cast<Platform::Color32>(col_));
}

void Sprite::Init() {
  if (top_ == nullptr) {
    top_ = new DrawSprite();
    use_ = top_;
    for (int i = 0; i < 32; ++i) GetDrawObject();
  }
  use_ = top_;
}

void Sprite::Update() {
  use_ = top_;
}

int Sprite::PoolSize() {
  int n = 0;
  for (DrawSprite* d = top_; d != nullptr; d = d->Link) ++n;
  return n;
}

Sprite::DrawSprite* Sprite::GetDrawObject() {
  if (top_ == nullptr) Init();
  DrawSprite* d = use_;
  if (d->Link == nullptr) d->Link = new DrawSprite();
  use_ = d->Link;
  return d;
}

void Sprite::Queue(const TexturePtr& tex, const TexturePtr& tex_a, const Position4& pos, const Position4& uv,
                   ColorEx col, Attribute attr, int pass) {
  if (Graphic::TargetLayer == nullptr) return;
  DrawSprite* d = GetDrawObject();
  d->Tex = tex;
  d->tex_a_ = tex_a;
  d->pos_ = pos;
  d->uv_ = uv;
  d->col_ = col;
  d->attr_ = attr;
  d->pass_ = pass;
  d->Disp();
}

Position4 Sprite::TrimmedBox(const Atlas::Texture& s, float x, float y, float w, float h) {
  const float l = x - w / 2.0f, b = y - h / 2.0f;
  const float x0 = l + s.X0 * w, x1 = l + s.X1 * w;
  const float y0 = b + s.Y0 * h, y1 = b + s.Y1 * h;
  return Position4(x0, y0, x1, y0, x1, y1, x0, y1);
}

Position4 Sprite::TrimmedRect(const Atlas::Texture& s, const Rect& r) {
  const float x0 = r.X + r.W * s.X0, x1 = r.X + r.W * s.X1;
  const float y0 = r.Y + r.H * s.Y0, y1 = r.Y + r.H * s.Y1;
  return Position4(x0, y0, x1, y0, x1, y1, x0, y1);
}

// --- platform texture ---
void Sprite::Disp(const TexturePtr& t, float x, float y, Attribute a) {
  Queue(t, nullptr, Box(x, y, TexW(t), TexH(t)), Position4::INIT, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, float x, float y, const Position4& uv, Attribute a) {
  Queue(t, nullptr, Box(x, y, TexW(t), TexH(t)), uv, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, float x, float y, ColorEx c, Attribute a) {
  Queue(t, nullptr, Box(x, y, TexW(t), TexH(t)), Position4::INIT, c, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, float x, float y, const Position4& uv, ColorEx c, Attribute a) {
  Queue(t, nullptr, Box(x, y, TexW(t), TexH(t)), uv, c, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, float x, float y, float w, float h, Attribute a) {
  Queue(t, nullptr, Box(x, y, w, h), Position4::INIT, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, float x, float y, float w, float h, const Position4& uv, Attribute a) {
  Queue(t, nullptr, Box(x, y, w, h), uv, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, float x, float y, float w, float h, ColorEx c, Attribute a) {
  Queue(t, nullptr, Box(x, y, w, h), Position4::INIT, c, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, float x, float y, float w, float h, const Position4& uv, ColorEx c,
                  Attribute a) {
  Queue(t, nullptr, Box(x, y, w, h), uv, c, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Rect& r, Attribute a) {
  Queue(t, nullptr, RectQuad(r), Position4::INIT, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Rect& r, const Position4& uv, Attribute a) {
  Queue(t, nullptr, RectQuad(r), uv, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Rect& r, ColorEx c, Attribute a) {
  Queue(t, nullptr, RectQuad(r), Position4::INIT, c, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Rect& r, const Position4& uv, ColorEx c, Attribute a) {
  Queue(t, nullptr, RectQuad(r), uv, c, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Position4& p, Attribute a) {
  Queue(t, nullptr, p, Position4::INIT, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Position4& p, const Position4& uv, Attribute a) {
  Queue(t, nullptr, p, uv, ColorEx::White, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Position4& p, ColorEx c, Attribute a) {
  Queue(t, nullptr, p, Position4::INIT, c, a, Graphic::AddPass);
}
void Sprite::Disp(const TexturePtr& t, const Position4& p, const Position4& uv, ColorEx c, Attribute a) {
  Queue(t, nullptr, p, uv, c, a, Graphic::AddPass);
}

// --- atlas sprite ---
namespace {
int AtlasPass(const Atlas::Texture& s) {
  return Graphic::AddPass + (s.TexA ? 4 : 0);
}
// A sprite with no visible texel changes nothing on screen and costs a blended pass over its area
// (hit areas are often whole-screen): it is not drawn. The 3D pass writes depth even where it is clear,
// so there it still draws.
bool Invisible(const Atlas::Texture& s) {
  return s.Clear && Graphic::AddPass != 3;
}
}  // namespace

void Sprite::Disp(const Atlas::Texture& s, float x, float y, float w, float h, Attribute a) {
  if (Invisible(s)) return;
  Queue(s.Tex, s.TexA, TrimmedBox(s, x, y, w, h), s.Uv, ColorEx::White, a, AtlasPass(s));
}
void Sprite::Disp(const Atlas::Texture& s, float x, float y, float w, float h, ColorEx c, Attribute a) {
  if (Invisible(s)) return;
  Queue(s.Tex, s.TexA, TrimmedBox(s, x, y, w, h), s.Uv, c, a, AtlasPass(s));
}
void Sprite::Disp(const Atlas::Texture& s, const Rect& r, Attribute a) {
  if (Invisible(s)) return;
  Queue(s.Tex, s.TexA, TrimmedRect(s, r), s.Uv, ColorEx::White, a, AtlasPass(s));
}
void Sprite::Disp(const Atlas::Texture& s, const Rect& r, ColorEx c, Attribute a) {
  if (Invisible(s)) return;
  Queue(s.Tex, s.TexA, TrimmedRect(s, r), s.Uv, c, a, AtlasPass(s));
}
void Sprite::Disp(const Atlas::Texture& s, const Position4& p, ColorEx c, Attribute a) {
  if (Invisible(s)) return;
  Queue(s.Tex, s.TexA, p, s.Uv, c, a, AtlasPass(s));
}
void Sprite::Disp(const Atlas::Texture& s, const Position4& p, const Position4& uv, ColorEx c, Attribute a) {
  if (Invisible(s)) return;
  Queue(s.Tex, s.TexA, p, uv, c, a, AtlasPass(s));
}

}  // namespace Qv
