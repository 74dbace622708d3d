/*
 * Checks the layers an AePlayer draws: placement, colour, touch, numbers, text, gauges, particles
 * and sprites. Most tests hand a hand-made record straight to a layer together with an empty
 * player, so just the player's offset, flip, alpha and pause affect the result. Touch tests inject
 * input, then step the clock and run Touch::Update before asking the layer, which answers from the
 * quad of its last placement. Tests that need sprites share a fixture that starts a headless host
 * and skips when no GL context is ready.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_layer_atlas3d.h"
#include "framework/ae/ae_layer_button.h"
#include "framework/ae/ae_layer_gauge.h"
#include "framework/ae/ae_layer_particle.h"
#include "framework/ae/ae_layer_text.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_reader.h"
#include "framework/ae/ae_writer.h"
#include "framework/draw/atlas.h"
#include "framework/draw/atlas_writer.h"
#include "framework/draw/graphic.h"
#include "framework/core/sys.h"
#include "framework/input/touch.h"
#include "platform/host/clock.h"
#include "platform/gfx/gfx.h"
#include "platform/input/input.h"
#include "support/headless.h"

namespace Qv {
namespace {

// Has no layers of its own; tests pass it to a separate layer for its placement settings.
std::shared_ptr<AePlayer> EmptyPlayer() {
  AeModel m;
  m.last_frame = 100;
  return AePlayer::Create(std::make_shared<const AeModel>(m), false);
}

// (wx, wy) is the first corner, (xx, xy) the edge to the second and (yx, yy) the edge to the
// fourth. Rec(100, 50, 200, 0, 0, 80) spans x 100 to 300 and y 50 to 130.
AeFrameData Rec(float wx, float wy, float xx, float xy, float yx, float yy, uint32_t color = 0xFFFFFFFFu) {
  return AeMake2d(0, color, wx, wy, xx, xy, yx, yy);
}

TEST(AeLayerBase, PlacementFollowsFlip) {
  // The record is mirrored about the origin first and the player's X is added afterwards: under H,
  // 100 becomes -100 + 10 = -90 and 300 becomes -290. Corner order follows the record, so a
  // mirrored quad starts at its right edge.
  const struct {
    Flip flip;
    Position4 expect;
  } cases[] = {
      {Flip::NORMAL, {110, 50, 310, 50, 310, 130, 110, 130}},
      {Flip::H, {-90, 50, -290, 50, -290, 130, -90, 130}},
      {Flip::V, {110, -50, 310, -50, 310, -130, 110, -130}},
      {Flip::HV, {-90, -50, -290, -50, -290, -130, -90, -130}},
  };
  auto player = EmptyPlayer();
  player->X = 10;
  for (const auto& c : cases) {
    AeLayer layer;
    player->Flip = c.flip;
    layer.UpdatePos(*player, Rec(100, 50, 200, 0, 0, 80));
    EXPECT_EQ(layer.Pos(), c.expect) << static_cast<int>(c.flip);
  }
  // An unknown mirroring keeps the last quad.
  AeLayer layer;
  player->Flip = Flip::NORMAL;
  layer.UpdatePos(*player, Rec(100, 50, 200, 0, 0, 80));
  player->Flip = static_cast<Flip>(7);
  layer.UpdatePos(*player, Rec(0, 0, 1, 0, 0, 1));
  EXPECT_EQ(layer.X(), 110);
}

TEST(AeLayerBase, ColourAlphaAndInitialQuad) {
  auto player = EmptyPlayer();
  player->Alpha = 0.5f;
  // Alpha is the lowest byte: 0xC8 is 200, and half of it is 100, or 0x64. The colour channels are
  // left alone.
  EXPECT_EQ(AeLayer::LayerColor(*player, Rec(0, 0, 1, 0, 0, 1, 0x102030C8u)), ColorEx(0x10203064u));
  player->Alpha = 3.0f;  // out of range: clamps instead of wrapping
  EXPECT_EQ(AeLayer::LayerColor(*player, Rec(0, 0, 1, 0, 0, 1, 0x102030C8u)).A(), 255);
  // A NaN passes ordinary range comparisons unnoticed, and converting it to an integer is
  // undefined, so it must be turned into 0 first.
  player->Alpha = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(AeLayer::LayerColor(*player, Rec(0, 0, 1, 0, 0, 1, 0x102030C8u)).A(), 0);
  AeLayer fresh;
  // A layer that has not been placed sits beyond the right edge of the screen with no height, so a
  // touch cannot hit it.
  EXPECT_EQ(fresh.X(), 1920);
  EXPECT_EQ(fresh.H(), 0);
  AeLayerAtlas sprite;
  sprite.SetString("ignored");
  EXPECT_EQ(sprite.String(), "");
  AeLayerEvent ev;
  ev.Disp(*player, Rec(0, 0, 1, 0, 0, 1));  // no callback: nothing
  int calls = 0;
  ev.SetEvent([&] { ++calls; });
  // The callback fires from Disp itself, once for this one draw.
  ev.Disp(*player, Rec(0, 0, 1, 0, 0, 1));
  EXPECT_EQ(calls, 1);
  // Drawn, it is placed like any layer (touch areas and anchors are event layers in some layouts).
  ev.Disp(*player, Rec(100, 50, 200, 0, 0, 80));
  EXPECT_EQ(ev.X(), 100);
  EXPECT_EQ(ev.Y(), 50);
  EXPECT_EQ(ev.W(), 200);
  EXPECT_EQ(ev.H(), 80);
}

class AeLayerTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input and Touch keep global state, so they are cleared before and after each test. The
    // manual clock makes time move just by the steps in Frame.
    Platform::Input::Shutdown();
    Touch::Reset();
    Platform::Host::SetScreenSize(1920, 1080);
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);
  }
  void TearDown() override {
    Platform::Input::Shutdown();
    Touch::Reset();
  }
  void Frame() {
    // The clock moves before Touch::Update, so injected events are handled as part of the new
    // frame.
    Platform::GetClock().Step(1.0 / 60.0);
    Platform::GetClock().BeginFrame();
    Touch::Update();
  }
};

TEST_F(AeLayerTouch, QueriesUseTheLastQuadAndActive) {
  auto player = EmptyPlayer();
  AeLayer layer;
  EXPECT_FALSE(layer.CheckHit(0, 0));
  layer.UpdatePos(*player, Rec(-50, -50, 100, 0, 0, 100));
  Platform::Input::InjectDown(1, 960, 540);  // virtual (0, 0)
  Frame();
  EXPECT_TRUE(layer.Edge());
  EXPECT_TRUE(layer.Push());
  Platform::Input::InjectUp(1, 960, 540);
  Frame();
  EXPECT_TRUE(layer.Tap());
  layer.Active = false;
  // The tap is still there in this frame; clearing Active alone hides it from the layer.
  EXPECT_FALSE(layer.Tap());
  layer.Active = true;
  // A flick starting inside: 100 pixels of travel spends the allowance.
  Platform::Input::InjectDown(1, 960, 540);
  Frame();
  Platform::Input::InjectMove(1, 1060, 540);
  Frame();
  EXPECT_TRUE(layer.Drag());
  Platform::Input::InjectUp(1, 1060, 540);
  Frame();
  // Because the finger travelled, the release counts as a flick and no longer as a tap.
  EXPECT_TRUE(layer.Flick());
  EXPECT_FALSE(layer.Tap());
}

TEST(AeLayerNumber, BuildsGlyphs) {
  // digit is a fixed width and 0 means as many as needed. With 3, 7 is padded to "007" and 1205
  // keeps its low digits, "205". INT64_MIN needs care because its magnitude does not fit in
  // int64_t. Decimals are cut, not rounded, to three places and lose trailing zeros: 1.9999 gives
  // "1.999" and 3.0 gives "3". Huge values stop at 2^64 - 1 thousandths, and NaN shows as 0.
  const struct {
    int digit;
    bool decimal;
    int64_t n;
    double x;
    const char* glyphs;
  } cases[] = {
      {0, false, 1205, 0, "1205"},
      {3, false, 7, 0, "007"},
      {3, false, 1205, 0, "205"},
      {0, false, -42, 0, "-42"},
      {0, false, 0, 0, "0"},
      {0, false, INT64_MIN, 0, "-9223372036854775808"},
      {0, false, INT64_MAX, 0, "9223372036854775807"},
      {31, false, -1, 0, "-0000000000000000000000000000001"},
      {0, true, 0, 12.5, "12.5"},
      {0, true, 0, 3.0, "3"},
      {0, true, 0, 0.25, "0.25"},
      {0, true, 0, 1.9999, "1.999"},
      {0, true, 0, -2.5, "-2.5"},
      {0, true, 0, 1e300, "18446744073709551.615"},
      {0, true, 0, std::numeric_limits<double>::quiet_NaN(), "0"},
      {31, true, 0, -1.5, "000000000000000000000000000001.5"},  // 32 entries at most: the minus is dropped
  };
  for (const auto& c : cases) {
    AeLayerNumber n(nullptr, 0, false, c.digit);
    if (c.decimal)
      n.SetDecimal(c.x);
    else
      n.SetNumber(c.n);
    EXPECT_EQ(n.Glyphs(), c.glyphs) << c.n << " " << c.x;
    EXPECT_LE(n.Count(), AE_NUMBER_GLYPH_MAX);
  }
  AeLayerNumber fresh(nullptr, 0, false, 0);
  EXPECT_EQ(fresh.Glyphs(), "0");
  fresh.SetDecimal(0);  // the same value as the decimal's start: nothing changes
  EXPECT_EQ(fresh.Glyphs(), "0");
}

TEST(AeLayerText, StringAndNumberRearm) {
  auto env = std::make_shared<Text::Environment>(32, TextAlignment::CENTER, 0.0f, 0.0f, true);
  AeLayerText t("", env, ColorEx::White);
  t.SetString("A");
  t.SetNumber(5);
  EXPECT_EQ(t.String(), "5");
  t.SetString("B");
  // 5 was also the last number set, but the string in between has replaced it on screen. Skipping
  // the call as unchanged would leave "B" showing.
  t.SetNumber(5);
  EXPECT_EQ(t.String(), "5");
  t.SetDecimal(0.1);
  EXPECT_EQ(t.String(), "0.1");
  t.SetNumber(INT64_MIN);
  EXPECT_EQ(t.String(), "-9223372036854775808");
}

TEST(AeLayerText, StyleFromTheRecord) {
  auto def = AeMakeLayer("t", AeLayerKind::TEXT, 0, 1);
  def.H = 31.9f;
  def.align = 7;
  // The font size is the record's height cut to a whole number, so 31.9 gives 31.
  EXPECT_EQ(AeMakeTextEnvironment(def)->FontSize, 31);
  EXPECT_EQ(AeMakeTextEnvironment(def)->Alignment, TextAlignment::RIGHT);
  def.align = 0;
  EXPECT_EQ(AeMakeTextEnvironment(def)->Alignment, TextAlignment::CENTER);
  def.align = 1;
  def.outline_width = 3;
  def.outline_color = ColorEx(0x11223344u);
  auto env = AeMakeTextEnvironment(def);
  EXPECT_EQ(env->Alignment, TextAlignment::LEFT);
  EXPECT_EQ(env->EdgeTable.size(), 8u);
  EXPECT_EQ(env->EdgeCol, ColorEx(0x11223344u));
  // Converting infinity to an integer is undefined, so the height has to be limited before it
  // becomes a font size.
  def.H = std::numeric_limits<float>::infinity();
  EXPECT_GT(AeMakeTextEnvironment(def)->FontSize, 0);
}

TEST(AeGauge, BarCutAtRates) {
  // dir 0 cuts along x, 1 along y, and 2 leaves the bar whole. For the bar from x 100 to 300, rate
  // 0.3 ends at 100 + 0.3 * 200 = 160. Reversed, the far end is kept: rate 0.25 along y starts at
  // 50 - 12.5 = 37.5.
  const struct {
    float rate;
    int dir;
    bool rev;
    float x0, x1, y0, y3, u0, u1;
  } cases[] = {
      {0, 0, false, 100, 100, 0, 50, 0, 0},        {0.3f, 0, false, 100, 160, 0, 50, 0, 0.3f},
      {1, 0, false, 100, 300, 0, 50, 0, 1},        {0.5f, 0, true, 200, 300, 0, 50, 0.5f, 1},
      {0.25f, 1, true, 100, 300, 37.5f, 50, 0, 1}, {0.3f, 1, false, 100, 300, 0, 15, 0, 1},
      {0.3f, 2, false, 100, 300, 0, 50, 0, 1},
  };
  for (const auto& c : cases) {
    Position4 p(100, 0, 200, 50);
    Position4 uv = Position4::INIT;
    // Cut changes both quads in place. Along x the texture range shrinks with the position, so the
    // picture is cropped and not squeezed.
    QvUtil::AeLayerGauge::Cut(p, uv, c.rate, c.dir, c.rev);
    EXPECT_FLOAT_EQ(p.X0, c.x0) << c.rate << " " << c.dir << " " << c.rev;
    EXPECT_FLOAT_EQ(p.X2, c.x1);
    EXPECT_FLOAT_EQ(p.Y0, c.y0);
    EXPECT_FLOAT_EQ(p.Y3, c.y3);
    EXPECT_FLOAT_EQ(uv.X0, c.u0);
    EXPECT_FLOAT_EQ(uv.X2, c.u1);
  }
  QvUtil::AeLayerGauge g{AeTexture{}};
  EXPECT_EQ(g.Rate(), 0);
  // Rates outside 0 to 1 are clamped when set.
  g.SetRate(1.5f);
  EXPECT_EQ(g.Rate(), 1);
  g.SetRate(-0.2f);
  EXPECT_EQ(g.Rate(), 0);
}

TEST(AeGauge, CircleQuartersAtRates) {
  auto player = EmptyPlayer();
  QvUtil::AeLayerGaugeCircle g{AeTexture{}, AeTexture{}};
  g.UpdatePos(*player, Rec(-100, -100, 200, 0, 0, 200));  // centre (0, 0), radius 141.42
  // Half the diagonal of the 200 x 200 quad, so the circle reaches its corners. In the checks
  // below, point 1 is where a quarter's arc starts, point 3 is where it ends, and 12 o'clock lies
  // at positive Y.
  const float L = std::sqrt(2.0f) * 100;
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  // Rate 0: every quarter is a degenerate sliver (no area).
  g.SetRate(0);
  g.ComputeQuarters();
  EXPECT_TRUE(near(g.PosRt().X3, 0) && near(g.PosRt().Y3, L));  // end of arc at 12 o'clock
  // Rate 0.3: the upper right quarter is full (its arc ends at 3 o'clock), the lower right one swept
  // by 18 degrees, the others empty.
  g.SetRate(0.3f);
  g.ComputeQuarters();
  EXPECT_TRUE(near(g.PosRt().X3, L) && near(g.PosRt().Y3, 0));
  // Rate 0.3 is 0.05 past the first quarter, and 0.05 / 0.25 = 0.2 of 90 degrees.
  const float a = 0.2f * 3.14159265f / 2;  // 18 degrees
  EXPECT_TRUE(near(g.PosRb().X3, L * std::cos(a)) && near(g.PosRb().Y3, -L * std::sin(a)));
  // An empty quarter collapses onto the point where its arc starts: 6 o'clock for the lower left
  // one, 9 o'clock for the upper left one.
  EXPECT_TRUE(near(g.PosLb().X3, 0) && near(g.PosLb().Y3, -L));
  EXPECT_TRUE(near(g.PosLt().X3, -L) && near(g.PosLt().Y3, 0));
  // Rate 1: every quarter full; the last ends back at 12 o'clock.
  g.SetRate(1);
  g.ComputeQuarters();
  EXPECT_TRUE(near(g.PosLt().X3, 0) && near(g.PosLt().Y3, L));
  // Reversed at 0.25: exactly the upper left quarter.
  g.IsReverse = true;
  // Reversed, the fill runs anticlockwise from 12 o'clock, so the first quarter of it lies on the
  // upper left.
  g.SetRate(0.25f);
  g.ComputeQuarters();
  EXPECT_TRUE(near(g.PosLt().X1, -L) && near(g.PosLt().Y1, 0));
  EXPECT_TRUE(near(g.PosLt().X3, 0) && near(g.PosLt().Y3, L));
  EXPECT_TRUE(near(g.PosLb().X1, g.PosLb().X3) && near(g.PosLb().Y1, g.PosLb().Y3));  // empty
}

// spacing is the number of steps between births, so 0.25 means four per step. liferate is what a
// particle loses per step from a life of 1. The 100 in XZ is the x position, which the flip test
// sees negated.
AeFrameData Emitter(float spacing, float liferate) {
  AeFrameData r;
  r.Color = ColorEx(0xFFFFFFFFu);
  r.Color2 = ColorEx(0x000000FFu);
  r.XX = spacing, r.XY = liferate, r.XZ = 100, r.XW = 20;
  r.WX = 8;
  return r;
}

TEST(AeParticle, EmissionSpacingAndLife) {
  auto player = EmptyPlayer();
  AeLayerParticle layer(64, 0, 0);
  auto& e = layer.Emitter();
  e.Update(*player, Emitter(0.25f, 0.25f));
  EXPECT_EQ(e.Live(), 0);  // nothing in the first step after construction
  e.Update(*player, Emitter(0.25f, 0.25f));
  EXPECT_EQ(e.Live(), 4);
  e.Update(*player, Emitter(0.25f, 0.25f));
  // Four more are born and none has died yet, since a life of 1 lasts past one step of 0.25.
  EXPECT_EQ(e.Live(), 8);
  layer.Reset();
  EXPECT_EQ(e.Live(), 0);
  // Spacing 0: no emission; spacing 2: one every other step.
  AeLayerParticle slow(64, 0, 0);
  for (int i = 0; i < 5; ++i) slow.Emitter().Update(*player, Emitter(2, 0.01f));
  // The first of the five steps emits nothing, and the other four give one birth for every two
  // steps.
  EXPECT_EQ(slow.Emitter().Live(), 2);
  AeLayerParticle none(64, 0, 0);
  for (int i = 0; i < 5; ++i) none.Emitter().Update(*player, Emitter(0, 0.01f));
  EXPECT_EQ(none.Emitter().Live(), 0);
  // Life 0.25: drawn at 1, 0.75, 0.5, 0.25, 0, gone at the next step.
  AeLayerParticle one(64, 0, 0);
  one.Emitter().Update(*player, Emitter(1, 0.25f));
  one.Emitter().Update(*player, Emitter(1, 0.25f));
  const int first = one.Emitter().Start();
  std::vector<float> lives;
  for (int i = 0; i < 5; ++i) {
    // Life is read before the step, so the first value is the full 1. The steps here use spacing
    // 0, so no newborn can hide the moment this particle disappears.
    lives.push_back(one.Emitter().At(first).life);
    one.Emitter().Update(*player, Emitter(0, 0.25f));
  }
  EXPECT_EQ(lives, (std::vector<float>{1, 0.75f, 0.5f, 0.25f, 0}));
  EXPECT_EQ(one.Emitter().Live(), 0);
}

TEST(AeParticle, FullRingStopsEmittingAndTinySpacingEnds) {
  auto player = EmptyPlayer();
  AeLayerParticle layer(8, 0, 0);
  for (int i = 0; i < 20; ++i) {
    // At 0.001 per step nothing dies within 20 steps, so the births soon exceed the room. A ring
    // of 8 holds 7: one slot stays free, which keeps a full ring distinct from an empty one.
    layer.Emitter().Update(*player, Emitter(0.25f, 0.001f));
    EXPECT_LE(layer.Emitter().Live(), 7);
  }
  EXPECT_EQ(layer.Emitter().Live(), 7);  // full, and nothing vanished
  AeLayerParticle tiny(1024, 0, 0);
  // This spacing asks for about 1e30 births in one step, so the emission loop must end when the
  // ring is full, not when the births are used up.
  tiny.Emitter().Update(*player, Emitter(1e-30f, 0.5f));
  tiny.Emitter().Update(*player, Emitter(1e-30f, 0.5f));
  EXPECT_EQ(tiny.Emitter().Live(), 1023);
}

TEST(AeParticle, FadeCurvesFlipAndOwnGenerator) {
  using D = AeLayerParticle::DrawParticle;
  const float t[] = {0, 0.125f, 0.5f, 0.74f, 0.875f};
  // Curve 4 rises over the first quarter of life, holds, and falls over the last. At 0.125 it is
  // 0.125 / 0.25 = 0.5, and at 0.875 it is again 0.5; at 0.74 the fall has not begun.
  const float f4[] = {0, 0.5f, 1, 1, 0.5f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(D::Fade(4, t[i]), f4[i]);
  EXPECT_FLOAT_EQ(D::Fade(1, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(D::Fade(3, 0.5f), 0.5f);
  auto player = EmptyPlayer();
  player->Flip = Flip::H;
  AeFrameData r = Emitter(1, 0.1f);
  r.WX = 1;  // no spread or speed: particles sit on the emitter
  auto run = [&](uint64_t seed) {
    // Seeding comes before the layer is built and stepped, so every random draw of the run depends
    // on the seed. End() - 1 is the newest particle.
    AeParticleRandom::Seed(seed);
    AeLayerParticle l(64, 0, 0);
    AeFrameData spread = r;
    spread.YX = 30, spread.YY = 30, spread.YZ = 2;
    for (int i = 0; i < 4; ++i) l.Emitter().Update(*player, spread);
    return l.Emitter().At(l.Emitter().End() - 1).x;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
  AeLayerParticle l(64, 0, 0);
  l.Emitter().Update(*player, r);
  l.Emitter().Update(*player, r);
  l.Emitter().Update(*player, r);
  // The emitter's x of 100 is mirrored by Flip::H.
  EXPECT_FLOAT_EQ(l.Emitter().At(l.Emitter().End() - 1).x, -100);
  // Player alpha reaches living particles at the next step.
  player->Alpha = 0.5f;
  l.Emitter().Update(*player, Emitter(0, 0.1f));
  EXPECT_FLOAT_EQ(l.Emitter().At(l.Emitter().Start()).color.a, 0.5f);
}

TEST(AeParticle, Particle3dFadesInHoldsAndStaysOutOnceFaded) {
  auto player = EmptyPlayer();
  AeLayerParticle3d layer(64, 0, Platform::Vector3{0, 0, 0}, 0.1f);
  AeFrameData r;
  r.Color = ColorEx(0xFFFFFFFFu);
  r.XX = 1, r.XY = 0.02f, r.WY = 4;
  auto& e = layer.Emitter();
  e.Step(*player, r);
  e.Step(*player, r);  // one particle born
  // Ends further births, so the index taken below stays the one particle under test.
  r.XX = 0;
  const int p = e.Start();
  std::vector<float> alphas;
  // At 0.02 per step a life of 1 lasts 50 steps, so the particle is still alive after these 49.
  // Fading in adds 0.1 per step, which reaches full alpha at step 10, held in alphas[9].
  for (int i = 0; i < 49; ++i) {
    e.Step(*player, r);
    alphas.push_back(e.At(p).color.a);
  }
  EXPECT_NEAR(alphas[9], 1.0f, 1e-5f);  // full after 10 steps
  EXPECT_NEAR(alphas[30], 1.0f, 1e-5f);
  // Fading out from t = 0.8 (step 40) and reaching 0 before the end of life: stays 0.
  EXPECT_LT(alphas[45], 0.5f);
  EXPECT_GE(e.At(p).life, 0.0f);
  e.Step(*player, r);
  // Watches the last steps of life: once faded out, the alpha must not rise again before the
  // particle expires.
  for (int i = 0; i < 3 && e.At(p).life >= 0; ++i) {
    EXPECT_EQ(e.At(p).color.a, 0.0f);
    e.Step(*player, r);
  }
  // Fade rate 0 means no fading: full base alpha.
  AeLayerParticle3d flat(64, 0, Platform::Vector3{0, 0, 0}, 0);
  auto& f = flat.Emitter();
  r.XX = 1;
  f.Step(*player, r);
  f.Step(*player, r);
  f.Step(*player, r);
  EXPECT_EQ(f.At(f.Start()).color.a, 1.0f);
}

// --- layers that need sprites (a real atlas, so a GL context) ---

class AeLayerSprites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs once per suite, and AeButtonTouch inherits it as a suite of its own, so Graphic may or
    // may not be up already. A failed start is kept in ok_ and turns into a skip in SetUp.
    ok_ = QvTest::StartHeadlessHost(1920, 1080);
    if (ok_ && !Graphic::Initialized()) Graphic::Init();
  }
  // Camera layers go before static destruction tears the renderer down under them.
  static void TearDownTestSuite() { Graphic::OnDestroy(); }
  void SetUp() override {
    if (!ok_ || !Platform::Gfx::Ready()) GTEST_SKIP() << "no GL ES context";
    // 4 sprites of 16 x 16 frames; sprite 0's packed part is the middle half both ways.
    std::vector<uint8_t> argb(64 * 16 * 4, 255);
    // "bOn" fills just the left 8 of its 16 columns, which lets a test recognise it by width. "c"
    // has no such partner, and the reader test relies on that.
    std::vector<AtlasSpriteRecord> s = {
        AtlasWriter::MakeSprite("a", 16, 16, 4, 4, 8, 8, 0, 0, 64, 16),
        AtlasWriter::MakeSprite("b", 16, 16, 0, 0, 16, 16, 16, 0, 64, 16),
        AtlasWriter::MakeSprite("c", 16, 16, 0, 0, 16, 16, 32, 0, 64, 16),
        AtlasWriter::MakeSprite("bOn", 16, 16, 0, 0, 8, 16, 48, 0, 64, 16),
    };
    atlas_ = Atlas::Create(AtlasWriter::Write(1, 64, 16, argb, {}, s));
    ASSERT_TRUE(atlas_ && atlas_->Ready());
    Graphic::Update();
  }
  static inline bool ok_ = false;
  std::shared_ptr<Atlas> atlas_;
};

TEST_F(AeLayerSprites, AtlasPlacementUsesPackedArea) {
  auto player = EmptyPlayer();
  player->X = 10;
  AeLayerAtlas l(AeTexture(atlas_, 0));
  // The packed part of sprite 0 starts at 4/16 of the frame and covers 8/16 of it. So x runs from
  // 10 + 100 + 50 = 160 to 260, and y from 50 + 20 = 70 to 110. Mirrored, the left edge 150
  // becomes -150 + 10 = -140.
  l.Disp(*player, Rec(100, 50, 200, 0, 0, 80));
  EXPECT_FLOAT_EQ(l.X(), 160);
  EXPECT_FLOAT_EQ(l.Pos().Y0, 70);
  EXPECT_FLOAT_EQ(l.Pos().X2, 260);
  EXPECT_FLOAT_EQ(l.Pos().Y2, 110);
  player->Flip = Flip::H;
  l.Disp(*player, Rec(100, 50, 200, 0, 0, 80));
  EXPECT_FLOAT_EQ(l.Pos().X0, -140);
  EXPECT_FLOAT_EQ(l.Pos().X1, -240);
}

TEST_F(AeLayerSprites, FrameAnimationCountsDraws) {
  auto player = EmptyPlayer();
  // Cycles through three pictures starting at index 0, each shown for two draws.
  AeLayerAtlas::Anime a(atlas_, 0, 3, 2);
  std::vector<int> shown;
  for (int i = 0; i < 7; ++i) {
    a.Disp(*player, Rec(0, 0, 16, 0, 0, 16));
    shown.push_back(a.Texture().no);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2, 0}));
  // The seventh draw was the first of picture 0. Unpaused, the ninth would already show picture 1,
  // so staying at 0 proves the count stood still.
  player->Pause = true;
  a.Disp(*player, Rec(0, 0, 16, 0, 0, 16));
  a.Disp(*player, Rec(0, 0, 16, 0, 0, 16));
  EXPECT_EQ(a.Texture().no, 0);
  EXPECT_EQ(a.NowIndex(), 0);
}

TEST_F(AeLayerSprites, ReaderBuildsTheKindsFromTheFile) {
  AeModel m;
  m.last_frame = 10;
  m.layers.push_back(AeMakeLayer("btn", AeLayerKind::BUTTON, 0, 10, "b"));
  m.layers.push_back(AeMakeLayer("tint", AeLayerKind::BUTTON, 0, 10, "c"));
  auto s3 = AeMakeLayer("s3", AeLayerKind::SPRITE3D, 0, 10, "a");
  s3.ztest_off = true;
  m.layers.push_back(s3);
  auto anim = AeMakeLayer("anim", AeLayerKind::SPRITE, 0, 10, "a");
  // Even a count of 1 makes the reader build an animated layer.
  anim.anime_count = 1;
  m.layers.push_back(anim);
  m.layers.push_back(AeMakeLayer("nomask", AeLayerKind::MASK, 0, 10));
  auto r = AeReader::Read(AeWriter::Write(m), AePlayer::Atlases{atlas_});
  ASSERT_TRUE(r.Ok()) << r.error;
  auto p = AePlayer::Create(r.model, false);
  // The atlas decides the class: "b" has a pressed picture "bOn" and becomes a picture button,
  // while "c" has none and becomes a colour button.
  EXPECT_NE(dynamic_cast<AeLayerButton*>(p->Item(0)), nullptr);
  EXPECT_NE(dynamic_cast<AeLayerButtonColor*>(p->Item(1)), nullptr);
  EXPECT_FALSE(p->Item(2)->ZTest());
  EXPECT_NE(dynamic_cast<AeLayerAtlas::Anime*>(p->Item(3)), nullptr);
  // Compares exact types because a dynamic_cast would accept a derived layer as well. A mask
  // without a sprite becomes the plain base layer.
  EXPECT_EQ(typeid(*p->Item(4)), typeid(AeLayer));
}

TEST_F(AeLayerSprites, MeshPlaneAndPasses) {
  auto player = EmptyPlayer();
  AeLayerAtlas3d l(AeTexture(atlas_, 1));
  AeFrameData r = Rec(100, 50, 200, 0, 0, 80);
  l.Disp(*player, r);
  for (const auto& v : l.GetMesh().vertices) EXPECT_EQ(v.z, 0);
  EXPECT_EQ(l.GetMesh().vertices[2].x, 300);
  // A depth-tested layer draws in pass 3, and turning the test off moves it to pass 0.
  EXPECT_EQ(l.Pass(), 3);
  l.SetZTest(false);
  EXPECT_EQ(l.Pass(), 0);
  // WZ is the depth of the first corner and XZ the change along the top edge, so the second corner
  // lies at 10 + 4 = 14. The flip mirrors x but leaves depth alone.
  r.WZ = 10, r.XZ = 4;
  player->Flip = Flip::H;
  l.Disp(*player, r);
  EXPECT_EQ(l.GetMesh().vertices[0].z, 10);
  EXPECT_EQ(l.GetMesh().vertices[1].z, 14);
  EXPECT_EQ(l.GetMesh().vertices[1].x, -300);
}

TEST_F(AeLayerSprites, TextLayersPlaceAndRestoreThePass) {
  auto player = EmptyPlayer();
  player->X = 10;
  auto env = std::make_shared<Text::Environment>(32, TextAlignment::CENTER, 0.0f, 0.0f, true);
  AeFrameData r;
  r.Color = ColorEx(0xFFFFFFFFu);
  // For 2D text XX is the x position, not an edge: 10 + 100 = 110.
  r.XX = 100, r.XY = 20, r.XZ = 1, r.XW = 1, r.YX = -1, r.YY = 1;
  AeLayerText plain("AB", env, ColorEx::White);
  plain.Disp(*player, r);
  EXPECT_FLOAT_EQ(plain.X(), 110);
  EXPECT_FLOAT_EQ(env->PivotX, -1);  // the record's pivot goes into the style
  ASSERT_NE(Text::LastQueued(), nullptr);
  // Taken now because the next Disp replaces the last queued text.
  const float x0 = Text::LastQueued()->start_->BottomLeft.x;
  AeLayerTextPos moved("AB", env, ColorEx::White);
  moved.POS_X = 100;
  moved.Disp(*player, r);
  EXPECT_FLOAT_EQ(moved.X(), 110);  // the quad keeps the unshifted position
  EXPECT_NEAR(Text::LastQueued()->start_->BottomLeft.x, x0 + 100, 1e-3f);
  AeLayerText3d t3("AB", env, ColorEx::White);
  t3.SetZTest(false);
  AeFrameData r3;
  r3.Color = ColorEx(0xFFFFFFFFu);
  r3.XX = 1, r3.YY = 1, r3.WX = 5, r3.WY = 6, r3.WZ = 7;
  // With the depth test off the text must go to pass 0 whatever AddPass says, and the layer has to
  // put AddPass back, since whatever is drawn next reads the same global.
  Graphic::AddPass = 1;  // inside an open mask
  t3.Disp(*player, r3);
  EXPECT_EQ(Text::LastQueued()->pass_, 0);
  EXPECT_EQ(Graphic::AddPass, 1);
  Graphic::AddPass = 0;
  // The last column is the translation: 5 from the record plus the player's 10.
  EXPECT_FLOAT_EQ(t3.Matrix().m[0][3], 15);
  EXPECT_FLOAT_EQ(t3.Matrix().m[2][3], 7);
}

// Uses the sprite fixture for its atlas and adds the same frame step as the touch fixture.
class AeButtonTouch : public AeLayerSprites {
 protected:
  void Frame() {
    Platform::GetClock().Step(1.0 / 60.0);
    Platform::GetClock().BeginFrame();
    Touch::Update();
  }
};

TEST_F(AeButtonTouch, PressedPictureWhileHeldInside) {
  Platform::Input::Shutdown();
  Touch::Reset();
  Platform::Host::SetScreenSize(1920, 1080);
  auto player = EmptyPlayer();
  // Sprite 1 is "b", the normal picture, and sprite 3 is "bOn", the pressed one.
  AeLayerButton b(AeTexture(atlas_, 1), AeTexture(atlas_, 3));
  const AeFrameData r = Rec(-50, -50, 100, 0, 0, 100);
  // Places the quad before the press; otherwise the touch would be tested against the off-screen
  // starting quad.
  b.Disp(*player, r);
  EXPECT_FLOAT_EQ(b.W(), 100);  // normal picture
  Platform::Input::InjectDown(1, 960 + 10, 540);
  Frame();
  b.Disp(*player, r);
  // "bOn" covers 8 of its 16 columns, so 100 becomes 50.
  EXPECT_FLOAT_EQ(b.W(), 50);  // the pressed picture's packed area
  // An inactive button shows the normal picture even while the finger is still down on it.
  b.Active = false;
  b.Disp(*player, r);
  EXPECT_FLOAT_EQ(b.W(), 100);
  b.Active = true;
  Platform::Input::InjectMove(1, 960 + 300, 540);  // slid off
  Frame();
  b.Disp(*player, r);
  // The finger is still down but 300 pixels from the centre, well outside the half width of 50.
  EXPECT_FLOAT_EQ(b.W(), 100);
  Platform::Input::InjectUp(1, 960 + 300, 540);
  Frame();
  // The sprite fixture does not clear input after a test, so it is done here.
  Platform::Input::Shutdown();
  Touch::Reset();
}

}  // namespace
}  // namespace Qv
