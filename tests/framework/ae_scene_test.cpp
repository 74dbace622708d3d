// Headless pixel tests of a small Ae scene: sprites, a masked region, a number, a text, a particle burst
// and a circle gauge at 0.3, drawn by the real renderer and read back. The frame is saved as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "atlas_fixtures.h"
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
#include "framework/text/text.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "support/headless.h"

namespace Qv {
namespace {

constexpr int kCells = 16;
constexpr int kTexW = kCells * 16, kTexH = 16;

// Cell colours (R, G, B): 0 white, 1..12 digit glyphs d0..d9, dot, minus, 13 mask, 14 green.
uint32_t CellColor(int i) {
  if (i == 0 || i == 13) return 0xFFFFFF;
  if (i == 14) return 0x00FF00;
  if (i >= 1 && i <= 12) return static_cast<uint32_t>(20 * i) << 16 | 0x0000FF;  // red encodes the glyph
  return 0;
}

std::shared_ptr<Atlas> MakeAtlas() {
  std::vector<uint8_t> argb(kTexW * kTexH * 4);
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      const uint32_t c = CellColor(x / 16);
      uint8_t* p = &argb[(y * kTexW + x) * 4];
      p[0] = 255, p[1] = c >> 16, p[2] = (c >> 8) & 0xFF, p[3] = c & 0xFF;
    }
  const char* names[kCells] = {"white", "d0", "d1", "d2",   "d3",     "d4",   "d5",    "d6",
                               "d7",    "d8", "d9", "dDot", "dMinus", "mask", "green", "unused"};
  std::vector<AtlasSpriteRecord> sprites;
  for (int i = 0; i < kCells; ++i)
    sprites.push_back(AtlasWriter::MakeSprite(names[i], 16, 16, 0, 0, 16, 16, i * 16.0f, 0, kTexW, kTexH));
  return Atlas::Create(AtlasWriter::Write(1, kTexW, kTexH, argb, {}, sprites));
}

// A box from (x0, y0) to (x1, y1) as a 2D record.
AeFrameData Box(float x0, float y0, float x1, float y1, uint32_t color = 0xFFFFFFFFu) {
  return AeMake2d(0, color, x0, y0, x1 - x0, 0, 0, y1 - y0);
}

AeModel SceneModel() {
  AeModel m;
  m.last_frame = 600;
  m.markers = {{0, 600}};
  m.marker_names = {"all"};
  auto add = [&](AeLayerDef l, AeFrameData r) {
    l.frames = {r};
    m.layers.push_back(std::move(l));
  };
  add(AeMakeLayer("masked", AeLayerKind::SPRITE, 0, 600, "white"), Box(-800, 200, -400, 400, 0xFF0000FFu));
  add(AeMakeLayer("mask", AeLayerKind::MASK, 0, 600, "mask"), Box(-700, 250, -500, 350));
  add(AeMakeLayer("plain", AeLayerKind::SPRITE, 0, 600, "white"), Box(-300, 200, -100, 400, 0x0000FFFFu));
  auto num = AeMakeLayer("num", AeLayerKind::NUMBER, 0, 600, "d0");
  add(num, Box(0, 200, 50, 250));
  auto text = AeMakeLayer("text", AeLayerKind::TEXT, 0, 600);
  text.H = 96;
  AeFrameData tr;
  tr.Color = ColorEx(0xFFFFFFFFu);
  tr.XX = 500, tr.XY = 300, tr.XZ = 1, tr.XW = 1;
  add(text, tr);
  auto part = AeMakeLayer("burst", AeLayerKind::PARTICLE, 0, 600);
  part.buf_size = 256;
  part.tex_no = 2;  // the faded sphere
  AeFrameData pr;
  pr.Color = ColorEx(0xFFFF00FFu);
  pr.Color2 = ColorEx(0xFFFF00FFu);
  pr.XX = 0.25f, pr.XY = 0.02f, pr.XZ = -600, pr.XW = -300;
  pr.YX = 40, pr.YY = 40, pr.YZ = 1.5f, pr.WX = 12;
  add(part, pr);
  add(AeMakeLayer("gauge", AeLayerKind::SPRITE, 0, 600, "green"), Box(200, -400, 400, -200));
  return m;
}

// The scene above plus the other kinds whose draw requests outlive their layer's Disp: a 3D text, a 3D
// sprite and 3D particles from the table and from an atlas sprite, each in a region of its own.
AeModel KeptKindsModel() {
  AeModel m = SceneModel();
  m.layers[4].outline_width = 3;  // the text, outlined in red
  m.layers[4].outline_color = ColorEx(0xFF0000FFu);
  auto text3d = AeMakeLayer("text3d", AeLayerKind::TEXT3D, 0, 600);
  text3d.H = 96;
  AeFrameData t3;
  t3.Color = ColorEx(0xFFFFFFFFu);
  t3.XX = 1, t3.YY = 1, t3.WX = 500, t3.WY = -100;
  text3d.frames = {t3};
  m.layers.push_back(text3d);
  auto sprite3d = AeMakeLayer("sprite3d", AeLayerKind::SPRITE3D, 0, 600, "green");
  sprite3d.frames = {Box(-300, -100, -100, 100)};
  m.layers.push_back(sprite3d);
  auto emitter = [](float x, float y) {
    AeFrameData r;
    r.Color = ColorEx(0x00FFFFFFu);
    r.Color2 = ColorEx(0x00FFFFFFu);
    r.XX = 0.25f, r.XY = 0.02f, r.XZ = x, r.XW = y;
    r.YY = 30, r.YZ = 30, r.WY = 12;
    return r;
  };
  auto table3d = AeMakeLayer("table3d", AeLayerKind::PARTICLE3D, 0, 600);
  table3d.buf_size = 256;
  table3d.tex_no = 2;
  table3d.frames = {emitter(-700, -100)};
  m.layers.push_back(table3d);
  auto atlas3d = AeMakeLayer("atlas3d", AeLayerKind::PARTICLE3D, 0, 600, "white");
  atlas3d.buf_size = 256;
  atlas3d.tex_no = AE_PARTICLE_TEXTURE_SPRITE;
  atlas3d.frames = {emitter(-100, -400)};
  m.layers.push_back(atlas3d);
  return m;
}

class AeScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ok_ = QvTest::StartHeadlessHost(1920, 1080);
    if (ok_ && !Graphic::Initialized()) Graphic::Init();
  }
  // Camera layers go before static destruction tears the renderer down under them.
  static void TearDownTestSuite() { Graphic::OnDestroy(); }
  void SetUp() override {
    if (!ok_ || !Platform::Gfx::Ready()) GTEST_SKIP() << "no GL ES context";
  }

  // One frame: lists emptied, the player displayed, text relaid, cameras drawn, pixels read back.
  void Frame(AePlayer& p) {
    Graphic::Update();
    Sys::DeltaFrame = Sys::UnscaledDeltaFrame = 1;
    p.Disp();
    Graphic::UpdateAfter();
    Platform::Gfx::RenderAt(1920, 1080);
    ASSERT_TRUE(Platform::Gfx::ReadPixels(rgba_, w_, h_));
  }
  // Pixel at virtual (x, y).
  const uint8_t* At(float x, float y) const {
    const int col = static_cast<int>(x + w_ / 2.0f), row = static_cast<int>(h_ / 2.0f - y);
    return &rgba_[(row * w_ + col) * 4];
  }
  bool Is(float x, float y, uint8_t r, uint8_t g, uint8_t b, int tol = 8) const {
    const uint8_t* p = At(x, y);
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  }
  int CountBright(float x0, float y0, float x1, float y1, int min_r, int min_g) const {
    int n = 0;
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) n += At(x, y)[0] >= min_r && At(x, y)[1] >= min_g;
    return n;
  }

  // The last frame's pixels when the player is dropped (or not) after its Disp, before the draw; the
  // text layers' own fonts are watched through `fonts`.
  std::vector<uint8_t> KeptKindsFrame(const std::shared_ptr<Atlas>& atlas, bool drop,
                                      std::vector<std::weak_ptr<Platform::Font>>& fonts) {
    AeParticleRandom::Seed(77);
    auto read = AeReader::Read(AeWriter::Write(KeptKindsModel()), AePlayer::Atlases{atlas});
    EXPECT_TRUE(read.Ok()) << read.error;
    if (!read.Ok()) return {};
    auto player = AePlayer::Create(read.model, false);
    player->Item("num")->SetNumber(1205);
    fonts.clear();
    for (const char* name : {"text", "text3d"}) {
      player->Item(name)->SetString("AE");
      // A font that only the layer's style holds.
      auto font = Platform::Font::FromFile(Text::Font()->FilePath());
      fonts.push_back(font);
      player->Item(name)->Environment()->SetFont(std::move(font));
    }
    auto gauge = std::make_shared<QvUtil::AeLayerGaugeCircle>(*player->Item("gauge"), AeTexture(atlas, 13));
    gauge->SetRate(0.3f);
    player->SetItem("gauge", gauge);
    player->Play(0);
    for (int i = 0; i < 20; ++i) Frame(*player);
    Graphic::Update();
    Sys::DeltaFrame = Sys::UnscaledDeltaFrame = 1;
    player->Disp();
    if (drop) player.reset();
    for (const auto& f : fonts) EXPECT_FALSE(f.expired()) << "a queued text lost its font";
    Graphic::UpdateAfter();
    Platform::Gfx::RenderAt(1920, 1080);
    EXPECT_TRUE(Platform::Gfx::ReadPixels(rgba_, w_, h_));
    return rgba_;
  }

  static inline bool ok_ = false;
  std::vector<uint8_t> rgba_;
  int w_ = 0, h_ = 0;
};

TEST_F(AeScene, DrawsEveryElementAndSavesAScreenshot) {
  auto atlas = MakeAtlas();
  ASSERT_TRUE(atlas && atlas->Ready()) << (atlas ? atlas->ErrorText() : "");
  AeParticleRandom::Seed(1234);
  auto read = AeReader::Read(AeWriter::Write(SceneModel()), AePlayer::Atlases{atlas});
  ASSERT_TRUE(read.Ok()) << read.error;
  auto player = AePlayer::Create(read.model, false);
  player->Item("num")->SetNumber(1205);
  player->Item("text")->SetString("AE");
  auto gauge = std::make_shared<QvUtil::AeLayerGaugeCircle>(*player->Item("gauge"), AeTexture(atlas, 13));
  gauge->SetRate(0.3f);
  player->SetItem("gauge", gauge);
  player->Play(0);
  for (int i = 0; i < 30; ++i) Frame(*player);
  Platform::Gfx::SaveScreenshot(QvTest::OutPath("ae_scene.png"));

  // Masked sprite: red only inside the mask's box.
  EXPECT_TRUE(Is(-600, 300, 255, 0, 0));
  EXPECT_TRUE(Is(-750, 300, 0, 0, 0));
  EXPECT_TRUE(Is(-600, 380, 0, 0, 0));
  // Unmasked sprite after the mask layer.
  EXPECT_TRUE(Is(-200, 300, 0, 0, 255));
  // Number 1205 left-aligned from x = 0 in 50-pixel steps: glyph k has red 20 * (k + 1).
  const int digits[4] = {1, 2, 0, 5};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Is(25.0f + 50 * k, 225, 20 * (digits[k] + 1), 0, 255)) << k;
  EXPECT_TRUE(Is(225, 225, 0, 0, 0));
  // Text: some glyph coverage around its position, none far from it.
  EXPECT_GT(CountBright(400, 240, 600, 360, 200, 200), 20);
  // Particle burst: yellow around the emitter.
  EXPECT_GT(CountBright(-700, -400, -500, -200, 200, 200), 20);
  EXPECT_EQ(CountBright(-900, 400, -850, 450, 200, 200), 0);
  // Circle gauge at 0.3 over (200..400, -400..-200), centre (300, -300): the upper right quadrant and
  // the first 18 degrees below 3 o'clock show; the rest does not.
  EXPECT_TRUE(Is(350, -250, 0, 255, 0));       // upper right
  EXPECT_TRUE(Is(380, -310, 0, 255, 0));       // just below 3 o'clock (about 7 degrees)
  EXPECT_FALSE(Is(340, -370, 0, 255, 0, 60));  // lower right, 60 degrees past 3 o'clock
  EXPECT_FALSE(Is(250, -350, 0, 255, 0, 60));  // lower left
  EXPECT_FALSE(Is(250, -250, 0, 255, 0, 60));  // upper left
}

TEST_F(AeScene, GaugeRatesZeroAndOneAndBarCut) {
  auto atlas = MakeAtlas();
  ASSERT_TRUE(atlas && atlas->Ready());
  AeModel m;
  m.last_frame = 10;
  auto l = AeMakeLayer("g", AeLayerKind::SPRITE, 0, 10, "green");
  l.frames = {Box(-100, -100, 100, 100)};
  m.layers.push_back(l);
  auto bar = AeMakeLayer("bar", AeLayerKind::SPRITE, 0, 10, "green");
  bar.frames = {Box(-500, 200, -300, 300)};
  m.layers.push_back(bar);
  auto player = AePlayer::Create(AeReader::Read(AeWriter::Write(m), AePlayer::Atlases{atlas}).model, false);
  auto circle = std::make_shared<QvUtil::AeLayerGaugeCircle>(*player->Item(0), AeTexture(atlas, 13));
  auto gauge = std::make_shared<QvUtil::AeLayerGauge>(*player->Item(1));
  gauge->SetRate(0.5f);
  player->SetItem(0, circle);
  player->SetItem(1, gauge);
  player->Play();
  Frame(*player);
  EXPECT_FALSE(Is(50, 50, 0, 255, 0, 60));  // rate 0: nothing
  EXPECT_TRUE(Is(-450, 250, 0, 255, 0));    // bar: left half drawn
  EXPECT_TRUE(Is(-350, 250, 0, 0, 0));      // right half not
  circle->SetRate(1);
  Frame(*player);
  for (float x : {-50.f, 50.f})
    for (float y : {-50.f, 50.f}) EXPECT_TRUE(Is(x, y, 0, 255, 0)) << x << " " << y;
}

// Requests of every kept kind (texts, masks, 3D meshes, particles) stay valid when their player is
// dropped between its Disp and the cameras' draw: the frame is the one a live player draws, and what a
// request drew with is let go once the next frame empties the lists.
TEST_F(AeScene, PlayerDroppedBetweenDispAndTheDrawDrawsTheSameFrame) {
  auto atlas = MakeAtlas();
  ASSERT_TRUE(atlas && atlas->Ready());
  std::vector<std::weak_ptr<Platform::Font>> fonts;
  const std::vector<uint8_t> kept = KeptKindsFrame(atlas, false, fonts);
  const std::vector<uint8_t> dropped = KeptKindsFrame(atlas, true, fonts);
  ASSERT_EQ(kept.size(), dropped.size());
  ASSERT_FALSE(kept.empty());
  size_t differ = 0;
  for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != dropped[i];
  EXPECT_EQ(differ, 0u);
  // Each kind drew something (so the comparison is not of two empty frames).
  EXPECT_TRUE(Is(-600, 300, 255, 0, 0));                       // masked sprite
  EXPECT_GT(CountBright(400, 240, 600, 360, 200, 200), 20);     // text
  EXPECT_GT(CountBright(400, -150, 600, -50, 200, 200), 20);    // 3D text
  EXPECT_TRUE(Is(-200, 0, 0, 255, 0));                          // 3D sprite
  EXPECT_GT(CountBright(-700, -400, -500, -200, 200, 200), 20);  // particles
  auto cyan = [&](float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) n += At(x, y)[1] >= 150 && At(x, y)[2] >= 150 && At(x, y)[0] < 100;
    return n;
  };
  EXPECT_GT(cyan(-780, -180, -620, -20), 5);  // 3D particles from the table
  EXPECT_GT(cyan(-180, -480, -20, -320), 5);  // 3D particles from the atlas sprite
  int red = 0;                                 // the text's outline
  for (float y = 240; y < 360; y += 1)
    for (float x = 400; x < 600; x += 1) red += At(x, y)[0] > 200 && At(x, y)[1] < 60;
  EXPECT_GT(red, 10);
  Graphic::Update();
  for (const auto& f : fonts) EXPECT_TRUE(f.expired()) << "an emptied list still holds a font";
}

// 3D sprite layers and sprite-mode 3D particles keep no texture once drawn: after their atlas (with a
// separate alpha texture) is deleted nothing holds its pictures, and the particles stop drawing them.
TEST_F(AeScene, DeletedAtlasIsNotDrawnOrHeldByThreeDimensionalLayers) {
  auto atlas = Atlas::Create(QvFixture::AtlasFileOf(3));
  ASSERT_TRUE(atlas && atlas->Ready() && atlas->AlphaTexture());
  AeModel m;
  m.last_frame = 600;
  m.markers = {{0, 600}};
  m.marker_names = {"all"};
  auto sprite3d = AeMakeLayer("sprite3d", AeLayerKind::SPRITE3D, 0, 600, "all");
  sprite3d.frames = {Box(-300, -100, -100, 100)};
  m.layers.push_back(sprite3d);
  auto particles = AeMakeLayer("atlas3d", AeLayerKind::PARTICLE3D, 0, 600, "all");
  particles.buf_size = 256;
  particles.tex_no = AE_PARTICLE_TEXTURE_SPRITE;
  AeFrameData r;
  r.Color = ColorEx(0xFFFFFFFFu);
  r.Color2 = ColorEx(0xFFFFFFFFu);
  r.XX = 0.25f, r.XY = 0.02f, r.XZ = 300, r.XW = 0, r.YY = 30, r.YZ = 30, r.WY = 12;
  particles.frames = {r};
  m.layers.push_back(particles);
  std::weak_ptr<Platform::Texture> color = atlas->ColorTexture(), alpha = atlas->AlphaTexture();
  auto player = AePlayer::Create(AeReader::Read(AeWriter::Write(m), AePlayer::Atlases{atlas}).model, false);
  player->Play(0);
  for (int i = 0; i < 20; ++i) Frame(*player);
  auto lit = [&](float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) n += std::max({At(x, y)[0], At(x, y)[1], At(x, y)[2]}) > 60;
    return n;
  };
  EXPECT_GT(lit(-300, -100, -100, 100), 100);  // the 3D sprite
  EXPECT_GT(lit(200, -100, 400, 100), 5);      // the particles
  atlas->Delete();
  Graphic::Update();
  Graphic::Clear();  // what a scene change does to the shared materials
  EXPECT_TRUE(color.expired()) << "a 3D layer still holds the deleted atlas's colour texture";
  EXPECT_TRUE(alpha.expired()) << "a 3D layer still holds the deleted atlas's alpha texture";
  Frame(*player);  // the layers look again and find no picture
  EXPECT_EQ(lit(200, -100, 400, 100), 0) << "particles drew a deleted atlas";
}

}  // namespace
}  // namespace Qv
