// Headless pixel tests of a small Ae scene: sprites, a masked region, a number, a text, a particle burst
// and a circle gauge at 0.3, drawn by the real renderer and read back. The frame is saved as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

}  // namespace
}  // namespace Qv
