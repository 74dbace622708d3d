/*
 * Draws frames through a mask and reads back single pixels to see where content was let through.
 * The order is the same in the clipping tests: Start, Clear, Disp for the shape, then ordinary
 * sprites as content, then End, all between BeginFrame and EndFrame. Positions are virtual
 * coordinates with the origin in the middle of the screen, and sprites are centred on the point
 * given. Content is drawn larger than the shape, so a black pixel inside the content's area means
 * the mask cut it away.
 */
#include "framework/draw/mask.h"

#include <gtest/gtest.h>

#include "framework/draw/sprite.h"
#include "render_fixture.h"

namespace {

using QvTest::RenderTest;
using QvTest::Rgba;

constexpr Rgba kBlack{0, 0, 0};
constexpr Rgba kRed{255, 0, 0};
constexpr Rgba kGreen{0, 255, 0};
constexpr Rgba kBlue{0, 0, 255};

// Brings up a 640 x 360 window and makes the small solid textures before each test. Tests that
// need another window size use RenderTest directly.
class MaskTest : public RenderTest {
 protected:
  void SetUp() override {
    Bring(640, 360);
    white_ = Solid(2, 2, 255, 255, 255);
    red_ = Solid(2, 2, 255, 0, 0);
    green_ = Solid(2, 2, 0, 255, 0);
    blue_ = Solid(2, 2, 0, 0, 255);
  }
  // Half-and-half texture: the left half one value, the right half another, in the given channel.
  static Qv::TexturePtr Halves(int channel, uint8_t left, uint8_t right) {
    // Every channel starts at 255 and only the chosen one is split, so Halves(3, 255, 0) is white
    // with an opaque left half, and Halves(0, 0, 255) differs between its halves in red alone.
    std::vector<uint8_t> px(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y) {
      // Four bytes per texel, row by row: x = 4, y = 1, channel 3 is byte (8 + 4) * 4 + 3 = 51,
      // the first texel of the right half in the second row.
      for (int x = 0; x < 8; ++x) px[(y * 8 + x) * 4 + channel] = x < 4 ? left : right;
    }
    auto t = Platform::Texture::FromRgba(8, 8, px);
    // Without this, texels 3 and 4 would be blended when the texture is stretched, and the cut in
    // the middle would be a ramp instead of a hard edge.
    t->SetLinearFilter(false);
    return t;
  }
  // A 200x200 atlas sprite that uses its whole texture (and its alpha texture, if given).
  static Qv::Atlas::Texture WholeSprite(Qv::TexturePtr tex, Qv::TexturePtr alpha = nullptr) {
    Qv::Atlas::Texture spr;
    spr.Tex = std::move(tex);
    spr.TexA = std::move(alpha);
    spr.W = spr.H = 200;
    spr.X0 = spr.Y0 = 0;
    spr.X1 = spr.Y1 = 1;
    spr.Uv = Qv::Position4::INIT;
    return spr;
  }
  Qv::TexturePtr white_, red_, green_, blue_;
};

TEST_F(MaskTest, ContentShowsOnlyInsideTheShapeAndEverywhereAfterEnd) {
  Qv::Mask mask;
  BeginFrame();
  Qv::Sprite::Disp(blue_, 0, 150, 100, 40, Qv::Attribute::NORMAL);  // before Start: untouched
  mask.Start();
  mask.Clear();
  // The shape covers x from -300 to -100 and the red content x from -400 to 400, so (-50, 0) and
  // (200, 0) are black only because of the mask. The blue and green sprites lie above and below
  // the red band, clear of both.
  mask.Disp(white_, -200, 0, 200, 200, false);
  Qv::Sprite::Disp(red_, 0, 0, 800, 200, Qv::Attribute::NORMAL);
  mask.End();
  Qv::Sprite::Disp(green_, 0, -150, 100, 40, Qv::Attribute::NORMAL);  // after End: everywhere
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(-200, 0), kRed, 0));
  EXPECT_TRUE(Near(AtVirtual(-250, 50), kRed, 0));
  EXPECT_TRUE(Near(AtVirtual(200, 0), kBlack, 0));
  EXPECT_TRUE(Near(AtVirtual(-50, 0), kBlack, 0));
  EXPECT_TRUE(Near(AtVirtual(0, 150), kBlue, 0));
  EXPECT_TRUE(Near(AtVirtual(0, -150), kGreen, 0));
}

TEST_F(MaskTest, ShapeCutsOnTheMainTextureAlphaWithoutAnAlphaTexture) {
  Qv::Mask mask;
  auto shape = Halves(3, 255, 0);  // opaque left, transparent right (an ARGB32 atlas sprite)
  const Qv::Atlas::Texture spr = WholeSprite(shape);
  BeginFrame();
  mask.Start();
  mask.Clear();
  mask.Disp(spr, 0, 0, 200, 200, false);
  Qv::Sprite::Disp(red_, 0, 0, 600, 300, Qv::Attribute::NORMAL);
  mask.End();
  EndFrame();
  // The shape spans -100 to 100. At 50 the texture's transparent half hides the content, while at
  // -150 the point is outside the shape altogether.
  EXPECT_TRUE(Near(AtVirtual(-50, 0), kRed, 0));
  EXPECT_TRUE(Near(AtVirtual(50, 0), kBlack, 0));
  EXPECT_TRUE(Near(AtVirtual(-150, 0), kBlack, 0));
}

TEST_F(MaskTest, AtlasShapeWithAlphaTextureClipsToItsOpaqueTexels) {
  Qv::Mask mask;
  // alpha in red: transparent left, opaque right
  const Qv::Atlas::Texture spr = WholeSprite(white_, Halves(0, 0, 255));
  BeginFrame();
  mask.Start();
  mask.Clear();
  mask.Disp(spr, 0, 0, 200, 200, false);
  Qv::Sprite::Disp(green_, 0, 0, 600, 300, Qv::Attribute::NORMAL);
  mask.End();
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(-50, 0), kBlack, 0));
  EXPECT_TRUE(Near(AtVirtual(50, 0), kGreen, 0));
}

TEST_F(MaskTest, TwoMasksInOneFrameEachClipOnlyTheirOwnContent) {
  Qv::Mask a, b;
  BeginFrame();
  a.Start();
  a.Clear();
  a.Disp(white_, -200, 0, 100, 100, false);
  Qv::Sprite::Disp(red_, 0, 0, 600, 300, Qv::Attribute::NORMAL);
  a.End();
  b.Start();
  // Clearing for the second mask must drop the first one's shape. The green content also covers
  // (-200, 0) and is drawn later, so a leftover shape would turn that pixel green instead of red.
  b.Clear();
  b.Disp(white_, 200, 0, 100, 100, false);
  Qv::Sprite::Disp(green_, 0, 0, 600, 300, Qv::Attribute::NORMAL);
  b.End();
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(-200, 0), kRed, 0));
  EXPECT_TRUE(Near(AtVirtual(200, 0), kGreen, 0));
  EXPECT_TRUE(Near(AtVirtual(0, 0), kBlack, 0));
}

TEST_F(MaskTest, NoShapeHidesEverythingUntilEnd) {
  Qv::Mask mask;
  BeginFrame();
  mask.Start();
  mask.Clear();
  Qv::Sprite::Disp(red_, 0, 0, 600, 300, Qv::Attribute::NORMAL);
  mask.End();
  EndFrame();
  // All three points lie within the red sprite's -300 to 300, so black means hidden, not merely
  // undrawn.
  for (float x : {-250.0f, 0.0f, 250.0f}) EXPECT_TRUE(Near(AtVirtual(x, 0), kBlack, 0));
}

TEST_F(MaskTest, LaterLayerIsUnaffectedAndAnUnclosedMaskEndsWithTheFrame) {
  Qv::Mask mask;
  BeginFrame();
  mask.Start();
  mask.Clear();
  mask.Disp(white_, -200, 0, 100, 100, false);
  Qv::Sprite::Disp(red_, 0, 0, 600, 300, Qv::Attribute::NORMAL);
  mask.End();
  Qv::Graphic::SetLayer(Qv::Layer::FRONT);
  // At x = 200 this is far outside the shape, which ends at -150, so it shows only if the mask
  // does not carry over to the next layer.
  Qv::Sprite::Disp(blue_, 200, 0, 50, 50, Qv::Attribute::NORMAL);
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(200, 0), kBlue, 0));

  // A mask opened and never closed (a hidden mask layer) clips the rest of its frame only.
  BeginFrame();
  mask.Start();
  mask.Clear();
  // AddPass is 1 while the mask is open. It must be back at 0 once the next frame has begun,
  // although End was not called, or the green sprite below would still be clipped.
  EXPECT_EQ(Qv::Graphic::AddPass, 1);
  EndFrame();
  BeginFrame();
  EXPECT_EQ(Qv::Graphic::AddPass, 0);
  Qv::Sprite::Disp(green_, 0, 0, 100, 100, Qv::Attribute::NORMAL);
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(0, 0), kGreen, 0));
}

// A 2340 x 1080 window is wider than the 1920 x 1080 area and leaves a bar of (2340 - 1920) / 2 =
// 210 on each side. The mask has to hide content in those bars too.
TEST_F(RenderTest, MaskClosesTheWholeWideScreenOnTheLoaderLayer) {
  Bring(2340, 1080);
  auto white = Solid(2, 2, 255, 255, 255), red = Solid(2, 2, 255, 0, 0);
  Qv::Graphic::CreateLayer(Qv::Layer::LOADER, static_cast<int>(Qv::LayerDepth::LOADER),
                           Platform::CLEAR_NOTHING, true);
  Qv::Mask mask;
  BeginFrame();
  Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  mask.Start();
  mask.Clear();
  mask.Disp(white, 0, 0, 200, 200, false);
  // At 2400 wide the red reaches x = -1200 to 1200, past the screen edges at 1170. The points at
  // 1100 and -1100 are in the bars, beyond 960, and 900 is still inside the area; without the mask
  // all of them would be red.
  Qv::Sprite::Disp(red, 0, 0, 2400, 1200, Qv::Attribute::NORMAL);
  mask.End();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(0, 0), kRed, 0));
  // Outside the 1920 x 1080 area (where the LOADER layer draws over the bars).
  EXPECT_TRUE(Near(AtVirtual(1100, 0), kBlack, 0));
  EXPECT_TRUE(Near(AtVirtual(-1100, 300), kBlack, 0));
  EXPECT_TRUE(Near(AtVirtual(900, 0), kBlack, 0));
  // The layer was created by this test alone, so it is removed here to keep it from later tests.
  Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
  EXPECT_EQ(Qv::Graphic::GetLayer(Qv::Layer::LOADER), nullptr);
}

}  // namespace
