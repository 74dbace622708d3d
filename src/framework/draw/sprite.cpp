#include "framework/draw/sprite.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Requests and corners live for the whole program (never destroyed, like the renderer's state): a
// request's destructor would reach for layers that static destruction may already have taken.
struct SpritePool {
  static constexpr size_t kBlock = 64;
  std::vector<std::unique_ptr<Sprite::DrawSprite[]>> blocks;  // requests in blocks of kBlock, never moved
  size_t used = 0;                                            // requests taken this frame
  std::unique_ptr<Platform::BatchVertex[]> corners;           // the frame's quads, four corners each
  size_t corner_count = 0, corner_capacity = 0;
  // The run that took the last quad: only it may take the next, so every run's corners stay contiguous.
  Sprite::DrawSprite* last = nullptr;

  Platform::BatchVertex* AppendQuad() {
    if (corner_count + 4 > corner_capacity) [[unlikely]]
      Grow();
    Platform::BatchVertex* v = corners.get() + corner_count;
    corner_count += 4;
    return v;
  }
  [[gnu::noinline]] void Grow() {
    const size_t capacity = corner_capacity == 0 ? 4096 : corner_capacity * 2;
    auto bigger = std::make_unique_for_overwrite<Platform::BatchVertex[]>(capacity);
    if (corner_count > 0)
      std::memcpy(bigger.get(), corners.get(), corner_count * sizeof(Platform::BatchVertex));
    // The renderer may still draw from the old store (a batch reads its corners where they lie until it
    // ends): it is freed at the next frame.
    if (corners) retired.push_back(std::move(corners));
    corners = std::move(bigger);
    corner_capacity = capacity;
  }
  std::vector<std::unique_ptr<Platform::BatchVertex[]>> retired;  // outgrown stores, freed at Update
};
SpritePool* g_pool = nullptr;

}  // namespace

void Sprite::DrawSprite::Draw() {
  const auto index = static_cast<size_t>(attr_);
  Platform::Material* m = index < Graphic::MatTable.size() ? Graphic::MatTable[index] : Graphic::MatTable[0];
  SetMaterial(m, Tex, tex_a_, pass_);
  // Pooled requests must not keep textures alive.
  Tex.reset();
  tex_a_.reset();
  Platform::Gfx::Quads(g_pool->corners.get() + first_, quads_);
}

const Platform::BatchVertex* Sprite::DrawSprite::CornersOf(int i) const {
  return g_pool->corners.get() + first_ + 4 * i;
}

Position4 Sprite::DrawSprite::PosOf(int i) const {
  const Platform::BatchVertex* v = CornersOf(i);
  return Position4(v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, v[3].x, v[3].y);
}

Position4 Sprite::DrawSprite::UvOf(int i) const {
  const Platform::BatchVertex* v = CornersOf(i);
  return Position4(v[0].u, v[0].v, v[1].u, v[1].v, v[2].u, v[2].v, v[3].u, v[3].v);
}

ColorEx Sprite::DrawSprite::ColOf(int i) const {
  return ColorEx(CornersOf(i)->color);
}

void Sprite::Init() {
  if (g_pool == nullptr) {
    g_pool = new SpritePool();
    g_pool->Grow();
  }
  if (g_pool->blocks.empty()) g_pool->blocks.push_back(std::make_unique<DrawSprite[]>(SpritePool::kBlock));
  Update();
}

void Sprite::Update() {
  if (g_pool == nullptr) return;
  g_pool->used = 0;
  g_pool->corner_count = 0;
  g_pool->retired.clear();
  g_pool->last = nullptr;
}

int Sprite::PoolSize() {
  return g_pool == nullptr ? 0 : static_cast<int>(g_pool->blocks.size() * SpritePool::kBlock);
}

Sprite::DrawSprite* Sprite::GetDrawObject() {
  if (g_pool == nullptr) Init();
  SpritePool& p = *g_pool;
  const size_t block = p.used / SpritePool::kBlock;
  if (block == p.blocks.size()) p.blocks.push_back(std::make_unique<DrawSprite[]>(SpritePool::kBlock));
  DrawSprite* d = &p.blocks[block][p.used % SpritePool::kBlock];
  ++p.used;
  return d;
}

Sprite::DrawSprite* Sprite::StartRun(LayerObject* layer, const TexturePtr& tex, const TexturePtr& tex_a,
                                     Attribute attr, int pass) {
  if (g_pool == nullptr) Init();
  SpritePool& p = *g_pool;
  DrawSprite* run = GetDrawObject();
  run->Tex = tex;
  run->tex_a_ = tex_a;
  run->attr_ = attr;
  run->pass_ = pass;
  run->first_ = static_cast<int>(p.corner_count);
  run->quads_ = 0;
  run->Disp();
  if (run->QueuedLayer() != layer) {  // refused (already queued this frame): nothing to join
    run->Clear();
    p.last = nullptr;
    return nullptr;
  }
  p.last = run;
  return run;
}

// Every Disp inlines this, so a quad that joins the run before it costs no call and its corners go from
// registers straight into the store; starting a run is the rare, out-of-line part.
[[gnu::always_inline]] inline void Sprite::Queue(const TexturePtr& tex, const TexturePtr& tex_a,
                                                 const Position4& pos, const Position4& uv, ColorEx col,
                                                 Attribute attr, int pass) {
  LayerObject* layer = Graphic::TargetLayer;
  if (layer == nullptr) return;
  if (DrawProbe::Sink != nullptr) [[unlikely]]
    DrawProbe::Sink->Quad(layer, pos, col, pass);
  DrawSprite* run = g_pool != nullptr ? g_pool->last : nullptr;
  // A quad joins the run before it only where nothing else was queued on the layer in between, so the
  // draw order stays the queue order. The run holds its textures, so their addresses cannot be reused.
  if (run == nullptr || layer->Last() != run || run->Tex.get() != tex.get() ||
      run->tex_a_.get() != tex_a.get() || run->attr_ != attr || run->pass_ != pass) [[unlikely]] {
    run = StartRun(layer, tex, tex_a, attr, pass);
    if (run == nullptr) return;
  }
  Platform::BatchVertex* v = g_pool->AppendQuad();
  const Platform::Color32 c = col;
#if defined(__SSE2__)
  // The four corners are 96 contiguous bytes: six 16-byte stores put together in registers instead of
  // twenty-four scalar ones.
  static_assert(sizeof(Platform::BatchVertex) == 24 && sizeof(Position4) == 32);
  uint32_t cbits;
  std::memcpy(&cbits, &c, sizeof cbits);
  const __m128 k = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(cbits)));
  const __m128 z = _mm_setzero_ps();
  const __m128 p01 = _mm_loadu_ps(&pos.X0), p23 = _mm_loadu_ps(&pos.X2);
  const __m128 t01 = _mm_loadu_ps(&uv.X0), t23 = _mm_loadu_ps(&uv.X2);
  auto* out = reinterpret_cast<float*>(v);
  // (x0 y0 0 u0) (v0 c x1 y1) (0 u1 v1 c), then the same for corners 2 and 3.
  _mm_storeu_ps(out + 0, _mm_shuffle_ps(p01, _mm_unpacklo_ps(z, t01), _MM_SHUFFLE(1, 0, 1, 0)));
  _mm_storeu_ps(out + 4, _mm_shuffle_ps(_mm_unpacklo_ps(t01, k), p01, _MM_SHUFFLE(3, 2, 3, 2)));
  _mm_storeu_ps(out + 8,
                _mm_shuffle_ps(_mm_unpackhi_ps(z, t01), _mm_unpackhi_ps(t01, k), _MM_SHUFFLE(3, 2, 1, 0)));
  _mm_storeu_ps(out + 12, _mm_shuffle_ps(p23, _mm_unpacklo_ps(z, t23), _MM_SHUFFLE(1, 0, 1, 0)));
  _mm_storeu_ps(out + 16, _mm_shuffle_ps(_mm_unpacklo_ps(t23, k), p23, _MM_SHUFFLE(3, 2, 3, 2)));
  _mm_storeu_ps(out + 20,
                _mm_shuffle_ps(_mm_unpackhi_ps(z, t23), _mm_unpackhi_ps(t23, k), _MM_SHUFFLE(3, 2, 1, 0)));
#else
  v[0] = {pos.X0, pos.Y0, 0.0f, uv.X0, uv.Y0, c};
  v[1] = {pos.X1, pos.Y1, 0.0f, uv.X1, uv.Y1, c};
  v[2] = {pos.X2, pos.Y2, 0.0f, uv.X2, uv.Y2, c};
  v[3] = {pos.X3, pos.Y3, 0.0f, uv.X3, uv.Y3, c};
#endif
  ++run->quads_;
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
