#include "framework/draw/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "framework/draw/fig.h"
#include "framework/draw/mask.h"
#include "render_fixture.h"

namespace {

using QvTest::RenderTest;
using QvTest::Rgba;

// The n-th quad queued on MAIN, as its run stored it.
struct QueuedQuad {
  Qv::Position4 pos, uv;
  Qv::ColorEx col;
};
std::optional<QueuedQuad> Nth(int n) {
  for (Qv::DrawObject* d = Qv::Graphic::GetLayer(Qv::Layer::MAIN)->First(); d != nullptr; d = d->Next) {
    auto* run = dynamic_cast<Qv::Sprite::DrawSprite*>(d);
    if (run == nullptr) continue;
    if (n < run->quads_) return QueuedQuad{run->PosOf(n), run->UvOf(n), run->ColOf(n)};
    n -= run->quads_;
  }
  return std::nullopt;
}

Qv::Atlas::Texture Trimmed(const Qv::TexturePtr& tex, const Qv::TexturePtr& tex_a = nullptr) {
  Qv::Atlas::Texture s;
  s.Tex = tex;
  s.TexA = tex_a;
  s.W = 100;
  s.H = 100;
  s.X0 = 0.25f;
  s.Y0 = 0.5f;
  s.X1 = 0.75f;
  s.Y1 = 1.0f;
  s.Uv = Qv::Position4::INIT;
  return s;
}

TEST_F(RenderTest, TrimmedSpriteLandsInsideItsFrame) {
  Bring();
  BeginFrame();
  auto tex = Solid(4, 4, 255, 255, 255);
  Qv::Sprite::Disp(Trimmed(tex), 0, 0, 100, 100, Qv::Attribute::NORMAL);
  Qv::Sprite::Disp(Trimmed(tex), Qv::Rect(-50, -50, 100, 100), Qv::Attribute::NORMAL);
  for (int i : {0, 1}) {
    const auto q = Nth(i);
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->pos, Qv::Position4(-25, 0, 25, 0, 25, 50, -25, 50));
  }
}

TEST_F(RenderTest, PlatformTextureWithoutSizeUsesItsTexels) {
  Bring();
  BeginFrame();
  auto tex = Solid(256, 128, 255, 255, 255);
  Qv::Sprite::Disp(tex, 10, 20, Qv::Attribute::NORMAL);
  const auto q = Nth(0);
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(q->pos, Qv::Position4(-118, -44, 256, 128));
  EXPECT_EQ(q->uv, Qv::Position4::INIT);
  EXPECT_EQ(q->col, Qv::ColorEx::White);
}

// The corner store is written in packed groups: every corner of every quad in a run must keep its own
// position, uv and colour (all different here, so a value in the wrong slot shows).
TEST_F(RenderTest, EveryCornerKeepsItsOwnPositionUvAndColour) {
  Bring();
  BeginFrame();
  auto tex = Solid(4, 4, 255, 255, 255);
  struct Case {
    Qv::Position4 pos, uv;
    Qv::ColorEx col;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, Qv::ColorEx(0x11223344u)},
      {{-9, -10, 11, -12, 13, 14, -15, 16}, {0.9f, 0.05f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f},
       Qv::ColorEx(0xA0B0C0D0u)},
      {{100.5f, 0, 0, 200.25f, -1e6f, 1e6f, 0.5f, -0.5f}, {1, 0, 0, 1, 1, 1, 0, 0}, Qv::ColorEx(0x000000FFu)},
  };
  for (const auto& c : cases) Qv::Sprite::Disp(tex, c.pos, c.uv, c.col, Qv::Attribute::NORMAL);
  auto* run = dynamic_cast<Qv::Sprite::DrawSprite*>(Qv::Graphic::GetLayer(Qv::Layer::MAIN)->First());
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->quads_, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run->PosOf(i), cases[i].pos) << i;
    EXPECT_EQ(run->UvOf(i), cases[i].uv) << i;
    const Platform::BatchVertex* v = run->CornersOf(i);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(v[k].z, 0.0f) << i << "/" << k;
      EXPECT_EQ(Qv::ColorEx(v[k].color), cases[i].col) << i << "/" << k;
    }
  }
}

// Quads of one texture, blend and pass queued back to back share one request; anything queued between
// them (on any layer), or another blend, starts a new one. Every quad keeps its own corners and colour, in
// queue order.
TEST_F(RenderTest, ConsecutiveQuadsOfOneStateShareARequestInQueueOrder) {
  Bring();
  auto tex = Solid(2, 2, 255, 255, 255);
  auto other = Solid(2, 2, 255, 255, 255);
  BeginFrame();
  for (int i = 0; i < 5; ++i)
    Qv::Sprite::Disp(tex, static_cast<float>(i), 0, 2, 2, Qv::ColorEx(0xFF000000u | static_cast<uint32_t>(i)),
                     Qv::Attribute::NORMAL);
  Qv::Sprite::Disp(tex, 10, 0, 2, 2, Qv::Attribute::PLUS);    // other blend
  Qv::Sprite::Disp(other, 11, 0, 2, 2, Qv::Attribute::PLUS);  // other texture
  Qv::Fig::Line::Disp(0, 0, 1, 1, Qv::ColorEx::White);        // something between
  Qv::Sprite::Disp(other, 12, 0, 2, 2, Qv::Attribute::PLUS);
  Qv::Graphic::SetLayer(Qv::Layer::FRONT);
  Qv::Sprite::Disp(other, 13, 0, 2, 2, Qv::Attribute::PLUS);  // other layer
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  Qv::Sprite::Disp(other, 14, 0, 2, 2, Qv::Attribute::PLUS);  // after FRONT's quad: a request of its own
  std::vector<int> runs;
  for (Qv::DrawObject* d = Qv::Graphic::GetLayer(Qv::Layer::MAIN)->First(); d != nullptr; d = d->Next) {
    auto* run = dynamic_cast<Qv::Sprite::DrawSprite*>(d);
    runs.push_back(run == nullptr ? -1 : run->quads_);
  }
  EXPECT_EQ(runs, (std::vector<int>{5, 1, 1, -1, 1, 1}));
  const float want_x[] = {0, 1, 2, 3, 4, 10, 11, 12, 14};
  for (int i = 0; i < 9; ++i) {
    const auto q = Nth(i);
    ASSERT_TRUE(q.has_value()) << i;
    EXPECT_EQ(q->pos, Qv::Position4(want_x[i] - 1, -1, 2, 2)) << i;
    if (i < 5) {
      EXPECT_EQ(q->col, Qv::ColorEx(0xFF000000u | static_cast<uint32_t>(i))) << i;
    }
  }
  EXPECT_FALSE(Nth(9).has_value());
}

TEST_F(RenderTest, SpritePoolGrowsWhenItsRequestsRunOutAndKeepsItsSizeNextFrame) {
  Bring();
  const int start = Qv::Sprite::PoolSize();
  EXPECT_GE(start, 32);
  const int n = start + 7;
  auto tex = Solid(2, 2, 255, 255, 255);
  // Alternating blends: every quad is a request of its own.
  auto queue = [&] {
    for (int i = 0; i < n; ++i)
      Qv::Sprite::Disp(tex, 0, 0, i % 2 == 0 ? Qv::Attribute::NORMAL : Qv::Attribute::PLUS);
  };
  BeginFrame();
  queue();
  const int grown = Qv::Sprite::PoolSize();
  EXPECT_GE(grown, n);
  BeginFrame();
  queue();
  EXPECT_EQ(Qv::Sprite::PoolSize(), grown);
  EXPECT_EQ(Qv::Graphic::GetLayer(Qv::Layer::MAIN)->Count(), n);
}

TEST_F(RenderTest, SpritePassFollowsMaskAndAlphaTexture) {
  Bring();
  BeginFrame();
  auto tex = Solid(2, 2, 255, 255, 255);
  Qv::Mask mask;
  Qv::Sprite::Disp(Trimmed(tex), 0, 0, 10, 10, Qv::Attribute::NORMAL);       // 0
  Qv::Sprite::Disp(Trimmed(tex, tex), 0, 0, 10, 10, Qv::Attribute::NORMAL);  // 1
  mask.Start();
  Qv::Sprite::Disp(Trimmed(tex), 0, 0, 10, 10, Qv::Attribute::NORMAL);       // 2
  Qv::Sprite::Disp(Trimmed(tex, tex), 0, 0, 10, 10, Qv::Attribute::NORMAL);  // 3
  mask.End();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  const int want[] = {0, 4, 1, 5};
  Qv::DrawObject* d = Qv::Graphic::GetLayer(Qv::Layer::MAIN)->First();
  int found = 0;
  for (; d != nullptr; d = d->Next) {
    if (auto* s = dynamic_cast<Qv::Sprite::DrawSprite*>(d)) {
      ASSERT_LT(found, 4);
      EXPECT_EQ(s->pass_, want[found]) << found;
      ++found;
    }
  }
  EXPECT_EQ(found, 4);
}

TEST_F(RenderTest, SpriteAtFrameSizeCoversExactlyItsPixels) {
  Bring();
  // 64 x 32 texels: red with the top-right texel blue, so orientation shows too.
  std::vector<uint8_t> px(64 * 32 * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = 255, px[i + 3] = 255;
  const size_t tr = (static_cast<size_t>(31) * 64 + 63) * 4;  // row 31 is the top
  px[tr] = 0;
  px[tr + 2] = 255;
  auto tex = Platform::Texture::FromRgba(64, 32, px);
  ASSERT_TRUE(tex);
  BeginFrame();
  Qv::Sprite::Disp(tex, 100, 50, Qv::Attribute::NORMAL);  // covers x 68..132, y 34..66
  EndFrame();
  const int left = 960 + 68, right = 960 + 132, top = 540 - 66, bottom = 540 - 34;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Rgba want = (x == right - 1 && y == top) ? Rgba{0, 0, 255} : Rgba{255, 0, 0};
      ASSERT_TRUE(Near(At(x, y), want, 0)) << x << "," << y;
    }
  }
  for (int x = left - 1; x <= right; ++x) {
    EXPECT_TRUE(Near(At(x, top - 1), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(x, bottom), {0, 0, 0}, 0));
  }
  for (int y = top; y < bottom; ++y) {
    EXPECT_TRUE(Near(At(left - 1, y), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(right, y), {0, 0, 0}, 0));
  }
}

struct BlendCase {
  Qv::Attribute attr;
  const char* name;
};

// Expected colour of source s (alpha a) over background d, all 0..1.
void Expect(Qv::Attribute attr, const float s[3], float a, const float d[3], float out[3]) {
  const float luma = 0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2];
  const float sepia[3] = {luma * 1.0f, luma * 0.85f, luma * 0.65f};
  for (int i = 0; i < 3; ++i) {
    switch (attr) {
      case Qv::Attribute::PLUS:
        out[i] = std::min(1.0f, d[i] + s[i] * a);
        break;
      case Qv::Attribute::SCREEN:
        out[i] = s[i] * a + d[i] * (1 - s[i] * a);
        break;
      case Qv::Attribute::SEPIA:
        out[i] = sepia[i] * a + d[i] * (1 - a);
        break;
      case Qv::Attribute::MONOCHROME:
        out[i] = luma * a + d[i] * (1 - a);
        break;
      default:
        out[i] = s[i] * a + d[i] * (1 - a);
    }
  }
}

TEST_F(RenderTest, EachBlendModeOnAKnownBackground) {
  Bring(320, 180);
  const BlendCase cases[] = {{Qv::Attribute::NORMAL, "normal"},
                             {Qv::Attribute::PLUS, "plus"},
                             {Qv::Attribute::SCREEN, "screen"},
                             {Qv::Attribute::SEPIA, "sepia"},
                             {Qv::Attribute::MONOCHROME, "monochrome"}};
  auto bg = Solid(2, 2, 100, 150, 200);
  auto src = Solid(2, 2, 200, 100, 50, 255);
  for (const auto& c : cases) {
    BeginFrame();
    Qv::Sprite::Disp(bg, 0, 0, 4000, 4000, Qv::Attribute::NORMAL);
    // Texture alpha 1, vertex alpha 128: the tint carries the blend weight.
    Qv::Sprite::Disp(src, 0, 0, 400, 400, Qv::ColorEx(0xFFFFFF80u), c.attr);
    EndFrame();
    const float s[3] = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f};
    const float d[3] = {100 / 255.0f, 150 / 255.0f, 200 / 255.0f};
    float out[3];
    Expect(c.attr, s, 128 / 255.0f, d, out);
    const Rgba want{static_cast<int>(std::lround(out[0] * 255)), static_cast<int>(std::lround(out[1] * 255)),
                    static_cast<int>(std::lround(out[2] * 255))};
    EXPECT_TRUE(Near(AtVirtual(0, 0), want, 3)) << c.name;
    EXPECT_TRUE(Near(AtVirtual(-700, 0), {100, 150, 200}, 0)) << c.name;
  }
}

TEST_F(RenderTest, OneAtlasOneModeOnePassIsOneBatchALineSplitsIt) {
  Bring(320, 180);
  auto tex = Solid(4, 4, 255, 255, 255);
  Qv::Atlas::Texture a = Trimmed(tex), b = Trimmed(tex);
  Platform::Gfx::SetBatchRecording(true);

  Platform::Gfx::ClearRecordedBatches();
  BeginFrame();
  Qv::Sprite::Disp(a, -50, 0, 20, 20, Qv::Attribute::NORMAL);
  Qv::Sprite::Disp(b, 50, 0, 20, 20, Qv::Attribute::NORMAL);
  EndFrame();
  auto batches = Platform::Gfx::RecordedBatches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].kind, Platform::BatchKind::QUADS);
  EXPECT_EQ(batches[0].vertices, 8);
  EXPECT_EQ(batches[0].texture, tex.get());

  Platform::Gfx::ClearRecordedBatches();
  BeginFrame();
  Qv::Sprite::Disp(a, -50, 0, 20, 20, Qv::Attribute::NORMAL);
  Qv::Fig::Line::Disp(-100, -100, 100, 100, Qv::ColorEx::White);
  Qv::Sprite::Disp(b, 50, 0, 20, 20, Qv::Attribute::NORMAL);
  EndFrame();
  batches = Platform::Gfx::RecordedBatches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].kind, Platform::BatchKind::QUADS);
  EXPECT_EQ(batches[0].vertices, 4);
  EXPECT_EQ(batches[1].kind, Platform::BatchKind::LINES);
  EXPECT_EQ(batches[1].vertices, 2);
  EXPECT_EQ(batches[2].kind, Platform::BatchKind::QUADS);
  EXPECT_EQ(batches[2].vertices, 4);

  // A different blend mode also splits, a different pass too.
  Platform::Gfx::ClearRecordedBatches();
  BeginFrame();
  Qv::Sprite::Disp(a, -50, 0, 20, 20, Qv::Attribute::NORMAL);
  Qv::Sprite::Disp(b, 50, 0, 20, 20, Qv::Attribute::PLUS);
  EndFrame();
  EXPECT_EQ(Platform::Gfx::RecordedBatches().size(), 2u);
}

// The vertex buffer holds 16384 quads: a longer batch goes out in draws of whole quads, every quad drawn,
// and the last quad of the frame (at the far corner) is on screen.
TEST_F(RenderTest, ABatchLongerThanTheBufferIsDrawnWholeInChunks) {
  Bring(320, 180);
  auto tex = Solid(4, 4, 255, 255, 255);
  const Qv::Atlas::Texture a = Trimmed(tex);
  constexpr int kQuads = 16384 * 2 + 3;
  Platform::Gfx::SetBatchRecording(true);
  Platform::Gfx::ClearRecordedBatches();
  BeginFrame();
  for (int i = 0; i < kQuads - 1; ++i)
    Qv::Sprite::Disp(a, -600, 0, 4, 4, Qv::Attribute::NORMAL);  // off screen
  Qv::Sprite::Disp(a, 0, 0, 400, 400, Qv::Attribute::NORMAL);
  EndFrame();
  const auto batches = Platform::Gfx::RecordedBatches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].vertices, kQuads * 4);
  EXPECT_EQ(Platform::Gfx::DrawCallCount(), 3);
  Platform::Gfx::SetBatchRecording(false);
  EXPECT_EQ(AtVirtual(0, 100).r, 255);  // inside the trimmed picture of the last quad
}

// A quad drawn corner by corner, in the sprites' own state (same material, texture and pass), so it joins
// their batch.
class VertexQuad : public Qv::DrawObject {
 public:
  Qv::TexturePtr tex;
  float x = 0;
  void Draw() override {
    SetMaterial(Qv::Graphic::MatTable[0], tex, nullptr, 0);
    Platform::Gfx::Color({1, 1, 1, 1});
    const float corners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (const auto& c : corners) {
      Platform::Gfx::TexCoord(0, 0);
      Platform::Gfx::Vertex(x + c[0], c[1], 0);
    }
  }
};

// A run's quads are drawn from the sprites' store where they lie; a quad given corner by corner in the
// same batch, and the next run after it, still draw, in order, whatever the first run's length (below,
// at and above what the renderer's own buffer holds).
TEST_F(RenderTest, QuadsDrawnInPlaceShareTheirBatchWithCornerByCornerQuads) {
  Bring(320, 180);
  auto tex = Solid(4, 4, 255, 255, 255);
  const Qv::Atlas::Texture a = Trimmed(tex);
  Platform::Gfx::SetBatchRecording(true);
  for (const int first : {1, 16383, 16384, 16385}) {
    Platform::Gfx::ClearRecordedBatches();
    BeginFrame();
    for (int i = 0; i < first; ++i) Qv::Sprite::Disp(a, -100, 0, 40, 40, Qv::Attribute::NORMAL);
    VertexQuad middle;
    middle.tex = tex;
    middle.Disp();
    Qv::Sprite::Disp(a, 100, 0, 40, 40, Qv::Attribute::NORMAL);
    EndFrame();
    const auto batches = Platform::Gfx::RecordedBatches();
    ASSERT_EQ(batches.size(), 1u) << first;
    EXPECT_EQ(batches[0].vertices, (first + 2) * 4) << first;
    EXPECT_TRUE(Near(AtVirtual(-100, 10), {255, 255, 255}, 0)) << first;
    EXPECT_TRUE(Near(AtVirtual(0, 0), {255, 255, 255}, 0)) << first;
    EXPECT_TRUE(Near(AtVirtual(100, 10), {255, 255, 255}, 0)) << first;
    EXPECT_TRUE(Near(AtVirtual(50, 10), {0, 0, 0}, 0)) << first;
  }
  Platform::Gfx::SetBatchRecording(false);
}

class CountingRequest : public Qv::DrawObject {};

TEST_F(RenderTest, ARequestQueuedTwiceInAFrameCutsNothing) {
  Bring(320, 180);
  BeginFrame();
  CountingRequest a, b, c;
  a.Disp();
  b.Disp();
  a.Disp();  // would make `a` the end of the list and drop `b`
  c.Disp();
  Qv::LayerObject* main = Qv::Graphic::GetLayer(Qv::Layer::MAIN);
  ASSERT_EQ(main->Count(), 3);
  EXPECT_EQ(main->First(), &a);
  EXPECT_EQ(a.Next, &b);
  EXPECT_EQ(b.Next, &c);
  // Next frame it may be queued again.
  BeginFrame();
  a.Disp();
  EXPECT_EQ(main->Count(), 1);
  BeginFrame();
}

// A quad at a chosen depth, drawn with the 3D pass or the plain one.
class DepthQuad : public Qv::DrawObject {
 public:
  Qv::TexturePtr tex;
  float z = 0;
  int pass = 3;
  void Draw() override {
    SetMaterial(Qv::Graphic::MatTable[0], tex, pass);
    Platform::Gfx::Color({1, 1, 1, 1});
    const float s = 300;
    Platform::Gfx::TexCoord(0, 0);
    Platform::Gfx::Vertex(-s, -s, z);
    Platform::Gfx::TexCoord(1, 0);
    Platform::Gfx::Vertex(s, -s, z);
    Platform::Gfx::TexCoord(1, 1);
    Platform::Gfx::Vertex(s, s, z);
    Platform::Gfx::TexCoord(0, 1);
    Platform::Gfx::Vertex(-s, s, z);
  }
};

class DepthMesh : public Qv::DrawObject {
 public:
  Qv::TexturePtr tex;
  Platform::Mesh mesh;
  void Draw() override {
    SetMaterialMesh(Qv::Graphic::MatTable[0], tex, 3);
    Platform::Gfx::DrawMeshNow(mesh, Platform::Matrix4x4::Identity());
  }
};

TEST_F(RenderTest, ThreeDPassesTestDepthAgainstEarlier3DDrawing) {
  Bring(320, 180);
  auto red = Solid(2, 2, 255, 0, 0), green = Solid(2, 2, 0, 255, 0), blue = Solid(2, 2, 0, 0, 255);
  struct Case {
    bool near_first;
    int pass;
    Rgba want;
  } cases[] = {{false, 3, {0, 255, 0}}, {true, 3, {0, 255, 0}}, {true, 0, {255, 0, 0}}};
  for (const auto& c : cases) {
    DepthQuad near_q, far_q;
    near_q.tex = green;
    near_q.z = -500;
    far_q.tex = red;
    far_q.z = 500;
    near_q.pass = far_q.pass = c.pass;
    BeginFrame();
    if (c.near_first) {
      near_q.Disp();
      far_q.Disp();
    } else {
      far_q.Disp();
      near_q.Disp();
    }
    EndFrame();
    EXPECT_TRUE(Near(AtVirtual(0, 0), c.want, 0)) << c.near_first << " pass " << c.pass;
  }
  // 2D drawing leaves the depth alone: a far 3D quad after a plain sprite still shows over it.
  {
    DepthQuad far_q;
    far_q.tex = red;
    far_q.z = 500;
    BeginFrame();
    Qv::Sprite::Disp(green, 0, 0, 600, 600, Qv::Attribute::NORMAL);
    far_q.Disp();
    EndFrame();
    EXPECT_TRUE(Near(AtVirtual(0, 0), {255, 0, 0}, 0));
  }
  // A mesh behind the near quad is hidden, beside it shows.
  DepthQuad near_q;
  near_q.tex = green;
  near_q.z = -500;
  DepthMesh m;
  m.tex = blue;
  m.mesh.vertices = {{-900, -50, 0}, {900, -50, 0}, {900, 50, 0}, {-900, 50, 0}};
  m.mesh.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.mesh.triangles = {0, 1, 2, 0, 2, 3};
  BeginFrame();
  near_q.Disp();
  m.Disp();
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(0, 0), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(AtVirtual(800, 0), {0, 0, 255}, 0));
}

TEST_F(RenderTest, SceneChangeLeavesNoTextureInTheSharedState) {
  Bring(320, 180);
  std::weak_ptr<Platform::Texture> weak;
  {
    auto tex = Solid(2, 2, 255, 0, 0);
    weak = tex;
    BeginFrame();
    Qv::Sprite::Disp(tex, 0, 0, 10, 10, Qv::Attribute::NORMAL);
    Qv::Sprite::Disp(tex, 0, 0, 10, 10, Qv::Attribute::SCREEN);
    EndFrame();
  }
  EXPECT_FALSE(weak.expired());  // the materials still hold it
  Qv::Graphic::Clear();
  EXPECT_TRUE(weak.expired());
  for (auto* m : Qv::Graphic::MatTable) {
    EXPECT_FALSE(m->MainTexture());
    EXPECT_FALSE(m->AlphaTexture());
  }
  EXPECT_EQ(Qv::DrawObject::NowTex, nullptr);
}

}  // namespace
