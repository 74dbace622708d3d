/*
 * Queues text and checks it at two stages: as a laid-out glyph list right after Disp, and as
 * recorded batches or pixels after EndFrame. The fixture opens a frame in SetUp on a 1920x1080
 * screen, where one virtual unit is one pixel, so a test calls EndFrame only when it needs the
 * drawn result. Expected positions are mostly computed from the font's own metrics instead of
 * fixed numbers.
 */
#include "framework/text/text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/draw/sprite.h"
#include "render_fixture.h"

namespace {

using QvTest::RenderTest;
using QvTest::Rgba;

class TextTest : public RenderTest {
 protected:
  void SetUp() override {
    Bring(1920, 1080);
    BeginFrame();
  }
  // Walks the request's chain in text order. end_ is the first glyph past the request and is left
  // out, so a request without glyphs has start_ equal to end_.
  static std::vector<Qv::Text::DrawText::CharInfo*> Glyphs(const Qv::Text::DrawText* d) {
    std::vector<Qv::Text::DrawText::CharInfo*> out;
    for (auto* c = d->start_; c != d->end_; c = c->Link) out.push_back(c);
    return out;
  }
  // Asks the default text font, so it does not describe text that was queued with another font.
  static Platform::CharacterInfo Info(char32_t ch, int size) {
    Platform::CharacterInfo info;
    Qv::Text::Font()->GetCharacterInfo(ch, size, info);
    return info;
  }
  // Bounding box of pixels brighter than `min` in any channel, in virtual coordinates (1:1 screen).
  struct Box {
    // The extremes start inverted, so the first lit pixel sets all four. With nothing lit they
    // stay inverted and mean nothing, which is why callers check count before the edges.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    int count = 0;
  };
  Box LitBox(int min = 40) const {
    Box b;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const Rgba p = At(x, y);
        if (p.r < min && p.g < min && p.b < min) continue;
        // On a 1920x1080 screen pixel (960, 539) becomes (0, 0). The upper edges below add 1 to
        // take in the whole pixel, so that pixel alone gives a box from 0 to 1 on both axes.
        const int vx = x - w_ / 2, vy = h_ / 2 - y - 1;  // pixel's lower-left corner, y up
        b.x0 = std::min(b.x0, vx);
        b.x1 = std::max(b.x1, vx + 1);
        b.y0 = std::min(b.y0, vy);
        b.y1 = std::max(b.y1, vy + 1);
        ++b.count;
      }
    }
    return b;
  }
};

TEST_F(TextTest, ColourEscapesColourTheFollowingGlyphs) {
  Qv::Text::Disp("AB#FF0000CD#rE", 0, 0, Qv::ColorEx(0xFFFFFF80u));
  const auto* d = Qv::Text::LastQueued();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->change_color_);
  const auto g = Glyphs(d);
  ASSERT_EQ(g.size(), 5u);
  const char32_t chars[] = {'A', 'B', 'C', 'D', 'E'};
  // The escape has six digits and no alpha, so red keeps the 80 of the base colour. The closing #r
  // goes back to the base colour for E.
  const uint32_t cols[] = {0xFFFFFF80u, 0xFFFFFF80u, 0xFF000080u, 0xFF000080u, 0xFFFFFF80u};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(g[i]->Ch, chars[i]);
    EXPECT_EQ(g[i]->Col.v, cols[i]) << i;
  }
}

TEST_F(TextTest, EscapesOffDrawHashAndAnEarlyREndsTheEscape) {
  // The last argument turns escapes off, so the five characters of the string are drawn as they
  // stand.
  Qv::Text::Environment plain(32, Qv::TextAlignment::LEFT, 0, 0, false);
  Qv::Text::Disp("#12r3", 0, 0, plain);
  EXPECT_EQ(Glyphs(Qv::Text::LastQueued()).size(), 5u);
  EXPECT_FALSE(Qv::Text::LastQueued()->change_color_);
  // With escapes on, "#12r" is consumed as one escape although it has only two digits. It leaves
  // the base colour in place, and only the 3 is drawn.
  Qv::Text::Disp("#12r3", 0, 0, Qv::ColorEx(0x11223344u));
  const auto g = Glyphs(Qv::Text::LastQueued());
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0]->Ch, U'3');
  EXPECT_EQ(g[0]->Col.v, 0x11223344u);
}

TEST_F(TextTest, RightAlignedLinesEndTogether) {
  Qv::Text::Environment env(32, Qv::TextAlignment::RIGHT, 0, 0, true);
  Qv::Text::Disp("A\nBBB", 0, 0, env);
  const auto g = Glyphs(Qv::Text::LastQueued());
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0]->Line, 0);
  EXPECT_EQ(g[3]->Line, 1);
  const auto a = Info('A', 32), b = Info('B', 32);
  // Taking min_x off a glyph's left edge gives the pen position before it, and adding the advance
  // gives the end of the line. The glyph edges themselves would not line up, as A and B have
  // different side bearings.
  const float end_a = g[0]->BottomLeft.x - a.min_x + a.advance;
  const float end_b = g[3]->BottomLeft.x - b.min_x + b.advance;
  EXPECT_NEAR(end_a, end_b, 1e-3);
  // Two lines: the second sits one line lower.
  EXPECT_NEAR(g[0]->BottomLeft.y - a.min_y - (g[3]->BottomLeft.y - b.min_y), 32.0f, 1e-3);
}

TEST_F(TextTest, OnlyBreaksAndEscapesQueueARequestThatDrawsNothing) {
  Platform::Gfx::SetBatchRecording(true);
  Platform::Gfx::ClearRecordedBatches();
  Qv::Text::Disp("\n#FF0000\r\n#r", 0, 0);
  ASSERT_NE(Qv::Text::LastQueued(), nullptr);
  EXPECT_EQ(Qv::Text::LastQueued()->GlyphCount(), 0);
  // The request still takes its place in the layer, and EndFrame has to pass over it without
  // submitting a batch.
  EXPECT_EQ(Qv::Graphic::GetLayer(Qv::Layer::MAIN)->Count(), 1);
  EndFrame();
  EXPECT_TRUE(Platform::Gfx::RecordedBatches().empty());
}

TEST_F(TextTest, PivotPlacesTheBlock) {
  // Pivot (1, -1): the block's right edge and bottom at the text position.
  Qv::Text::Environment env(40, Qv::TextAlignment::LEFT, 1, -1, true);
  env.SpacingY = 10;
  Qv::Text::Disp("A\nB", 100, 50, env);
  const auto g = Glyphs(Qv::Text::LastQueued());
  ASSERT_EQ(g.size(), 2u);
  const auto a = Info('A', 40), b = Info('B', 40);
  // Height of the baseline above the bottom of its line.
  const float base = Qv::Text::Default()->FontRate * 40;
  // The block is two lines of 40 plus one gap of 10, so 90 high, and the first line's bottom lies
  // 90 - 40 = 50 above the block's bottom. The second line is 50 lower and rests on the text
  // position.
  const float y0 = (40 + 10) * 2 - 10 - 40;
  EXPECT_NEAR(g[0]->BottomLeft.y, 50 + y0 + base + a.min_y, 1e-3);
  EXPECT_NEAR(g[1]->BottomLeft.y, 50 + y0 - 50 + base + b.min_y, 1e-3);
  // The wider line sets the block's width. With the right edge at 100, both left-aligned lines
  // begin at 100 - w.
  const float w = std::max(a.advance, b.advance);
  EXPECT_NEAR(g[0]->BottomLeft.x, 100 - w + a.min_x, 1e-3);
}

TEST_F(TextTest, QuarterTurnRotatesClockwise) {
  Qv::Text::Disp("A", 0, 0);
  // Copied by value, so that queueing the second text cannot change what is compared.
  const auto flat = *Glyphs(Qv::Text::LastQueued())[0];
  EXPECT_FLOAT_EQ(flat.BottomLeft.z, 0);
  Qv::Text::Disp("A", 0, 0, 1, 1, 16384);
  const auto turned = *Glyphs(Qv::Text::LastQueued())[0];
  // A local point (x, y) lands at (y, -x).
  EXPECT_NEAR(turned.BottomLeft.x, flat.BottomLeft.y, 1e-3);
  // Corners keep their names through the turn: BottomLeft is still the glyph's own lower left
  // corner, wherever it ends up on the screen.
  EXPECT_NEAR(turned.BottomLeft.y, -flat.BottomLeft.x, 1e-3);
  EXPECT_NEAR(turned.TopRight.x, flat.TopRight.y, 1e-3);
  EXPECT_NEAR(turned.TopRight.y, -flat.TopRight.x, 1e-3);
}

TEST_F(TextTest, OutlineCopiesComeFirstThenGradientGlyphs) {
  Qv::Text::Environment env(96, Qv::TextAlignment::CENTER, 0, 0, 2.0f);
  ASSERT_EQ(env.EdgeTable.size(), 8u);
  // The entry at index 1 is a diagonal: 2 times the cosine of 45 degrees, about 1.41, which puts
  // the copy at distance 2 like a straight offset.
  EXPECT_FLOAT_EQ(env.EdgeTable[1].x, 2 * 0.70710677f);
  env.EdgeCol = Qv::ColorEx(0x00FF00FFu);
  env.ApplyGradient = true;
  env.GradientTop = Qv::ColorEx(0xFF0000FFu);
  env.GradientBottom = Qv::ColorEx(0x0000FFFFu);
  Platform::Gfx::SetBatchRecording(true);
  Platform::Gfx::ClearRecordedBatches();
  Qv::Text::Disp("HH", 0, 0, env);
  EndFrame();
  const auto& batches = Platform::Gfx::RecordedBatches();
  ASSERT_EQ(batches.size(), 1u);
  // Two glyphs with eight outline copies of four vertices make 64, and the two glyphs themselves
  // add 8, so 72 in a single batch.
  EXPECT_EQ(batches[0].vertices, 2 * 8 * 4 + 2 * 4);
  EXPECT_EQ(batches[0].material, Qv::Graphic::MatText);
  // The glyphs lie over their green outline; red at the top of the stems, blue at the bottom.
  const Box b = LitBox();
  ASSERT_GT(b.count, 100);
  long top_r = 0, top_b = 0, bottom_r = 0, bottom_b = 0, green = 0;
  // The top and bottom quarters of the lit box are compared. H suits this because its stems reach
  // both ends.
  const int band = (b.y1 - b.y0) / 4;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const Rgba p = At(x, y);
      const int vy = h_ / 2 - y - 1;
      if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
      if (p.g > 60) continue;  // outline or its blend
      if (vy >= b.y1 - band) top_r += p.r, top_b += p.b;
      if (vy < b.y0 + band) bottom_r += p.r, bottom_b += p.b;
    }
  }
  EXPECT_GT(green, 20);
  EXPECT_GT(top_r, 2 * top_b);
  EXPECT_GT(bottom_b, 2 * bottom_r);
}

TEST_F(TextTest, OutlineAlphaFollowsTheTextColour) {
  // A white background makes even a faint trace of the black outline visible, which is why the
  // comparison below allows no tolerance.
  auto white = Solid(2, 2, 255, 255, 255);
  Qv::Sprite::Disp(white, 0, 0, 1920, 1080, Qv::Attribute::NORMAL);
  Qv::Text::Environment env(48, Qv::TextAlignment::CENTER, 0, 0, 3.0f);
  env.EdgeCol = Qv::ColorEx(0x000000FFu);                        // opaque black outline...
  Qv::Text::Disp("HELLO", 0, 0, Qv::ColorEx(0xFFFFFF00u), env);  // ...on fully transparent text
  EndFrame();
  // Samples every third pixel around the screen centre, where the text is placed.
  for (int y = 480; y < 600; y += 3) {
    for (int x = 800; x < 1120; x += 3) ASSERT_TRUE(Near(At(x, y), {255, 255, 255}, 0)) << x << "," << y;
  }
}

TEST_F(TextTest, GlyphPixelsSitInTheirBoxWithOutlineAndEscapeColour) {
  // Pivot (-1, 1) puts the block's top left corner at the text position, the opposite corner to
  // pivot (1, -1).
  Qv::Text::Environment env(64, Qv::TextAlignment::LEFT, -1, 1, true);
  env.SetEdge(2.0f, Qv::ColorEx(0x0000FFFFu));
  Qv::Text::Disp("HH#FF0000HH", -400, 200, Qv::ColorEx::White, env);
  const auto* d = Qv::Text::LastQueued();
  const auto g = Glyphs(d);
  ASSERT_EQ(g.size(), 4u);
  // Pen position after the last glyph. The box checks add 3 to it: 2 for the outline and 1 for
  // blended edge pixels.
  const float right = g[3]->BottomLeft.x - Info('H', 64).min_x + Info('H', 64).advance;
  EndFrame();
  const Box b = LitBox();
  ASSERT_GT(b.count, 100);
  // Inside the line box (top at y 200, height 64), left edge at -400, widened by the outline.
  EXPECT_GE(b.x0, -400 - 3);
  EXPECT_LE(b.x1, static_cast<int>(std::ceil(right)) + 3);
  EXPECT_GE(b.y0, 200 - 64 - 3);
  EXPECT_LE(b.y1, 200 + 3);
  // White glyphs first, red ones after the escape, blue outline around them.
  int white = 0, red = 0, blue = 0;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const Rgba p = At(x, y);
      const float vx = static_cast<float>(x - w_ / 2);
      // White counts only up to the second glyph's right edge and red only from the third glyph's
      // left edge, so swapped colours would leave both counts near zero.
      if (p.r > 230 && p.g > 230 && p.b > 230 && vx < g[1]->TopRight.x + 1) ++white;
      if (p.r > 230 && p.g < 30 && p.b < 30 && vx > g[2]->BottomLeft.x - 1) ++red;
      if (p.b > 230 && p.r < 30 && p.g < 30) ++blue;
    }
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
}

TEST_F(TextTest, JapaneseTextSitsInsideItsLineBox) {
  const int size = 96;
  Qv::Text::Environment env(size, Qv::TextAlignment::LEFT, -1, 1, true);
  // Kana with low and high strokes, kanji that fill the em, and small kana.
  Qv::Text::Disp("雲海疾駆ぎょっ「」。", -700, 300, env);
  EndFrame();
  const Box b = LitBox();
  ASSERT_GT(b.count, 500);
  EXPECT_GE(b.y0, 300 - size - 1);
  EXPECT_LE(b.y1, 300 + 1);
  EXPECT_GE(b.x0, -700 - 1);
  // The ink is not squeezed into one end of the box either.
  EXPECT_GT(b.y1 - b.y0, size * 3 / 4);
}

TEST_F(TextTest, RebuildDuringAFrameRereadsEverySizesCoordinates) {
  // A font object of its own, so the small atlas limits set here are not set on the default font.
  auto font = Platform::Font::FromFile(Qv::Text::Font()->FilePath());
  ASSERT_TRUE(font);
  font->SetMaxAtlasSize(128);  // start small...
  font->SetMaxAtlasSize(256);  // ...with room to grow once
  Qv::Text::Environment small(16, Qv::TextAlignment::LEFT, 0, 0, false);
  Qv::Text::Environment big(30, Qv::TextAlignment::LEFT, 0, 0, false);
  small.SetFont(font);
  big.SetFont(font);
  std::string many, more;
  // Sixty characters starting at '!' include '#', so both environments have escapes turned off;
  // otherwise part of the string would be swallowed as a colour.
  for (char c = '!'; c < '!' + 60; ++c) many.push_back(c);
  for (char c = 'a'; c <= 'z'; ++c) more.push_back(c);
  more += "ABCDEFGHIJKLMN";
  // The first text queued has the big size: relaying out at that size alone would leave the small
  // text stale.
  Qv::Text::Disp("xyz", 0, -100, big);
  const auto* zeroth = Qv::Text::LastQueued();
  Qv::Text::Disp(many, 0, 0, small);
  const auto* first = Qv::Text::LastQueued();
  const int before = font->RebuildCount();
  Qv::Text::Disp(more, 0, 100, big);  // does not fit beside the first text: the atlas is rebuilt
  const auto* second = Qv::Text::LastQueued();
  ASSERT_GT(font->RebuildCount(), before);
  EXPECT_TRUE(Qv::Text::RebuiltThisFrame());
  Platform::CharacterInfo info;
  EXPECT_FALSE(font->GetCharacterInfo('!', 16, info));  // the first text now reads stale coordinates
  // Fetches the coordinates again for the requests already queued. It has to come after the last
  // Disp of the frame, as any further text could rebuild the atlas once more.
  Qv::Text::UpdateAfter();
  for (const auto* d : {zeroth, first, second}) {
    for (auto* c : Glyphs(d)) {
      // Each request is looked up at its own size, since the same character has separate atlas
      // coordinates at 16 and at 30.
      ASSERT_TRUE(font->GetCharacterInfo(c->Ch, d->font_size_, info)) << char(c->Ch) << " " << d->font_size_;
      EXPECT_EQ(c->UvBottomLeft, info.uv_bottom_left) << char(c->Ch);
      EXPECT_EQ(c->UvTopRight, info.uv_top_right) << char(c->Ch);
    }
  }
}

TEST_F(TextTest, WarmFramesReuseThePools) {
  // The first frames may grow the pools. Nothing is drawn, so BeginFrame alone has to make the
  // previous frame's entries available again.
  for (int frame = 0; frame < 3; ++frame) {
    BeginFrame();
    for (int i = 0; i < 40; ++i) Qv::Text::Disp("ABCDEFGHIJ", 0, 0);
  }
  const int requests = Qv::Text::RequestPoolSize(), glyphs = Qv::Text::GlyphPoolSize();
  EXPECT_GE(requests, 41);
  EXPECT_GE(glyphs, 401);
  BeginFrame();
  for (int i = 0; i < 40; ++i) Qv::Text::Disp("ABCDEFGHIJ", 0, 0);
  // An equal load of 40 requests and 400 glyphs must now be served without growth.
  EXPECT_EQ(Qv::Text::RequestPoolSize(), requests);
  EXPECT_EQ(Qv::Text::GlyphPoolSize(), glyphs);
}

}  // namespace
