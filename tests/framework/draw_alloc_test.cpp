// Counts heap allocations made by the drawing code in a warm frame, with the test-only operator
// new of support/alloc_counter.h.
#include <gtest/gtest.h>

#include "framework/draw/fade.h"
#include "framework/draw/fig.h"
#include "framework/draw/mask.h"
#include "framework/draw/sprite.h"
#include "framework/text/text.h"
#include "render_fixture.h"
#include "support/alloc_counter.h"

using QvTest::g_allocations;
using QvTest::g_counting;

namespace {

using QvTest::RenderTest;

class DrawAllocTest : public RenderTest {
 protected:
  // Draws one fixed scene of sprites, masked content, text and figures, then updates and renders
  // it. The counter is reset on entry, so afterwards g_allocations belongs to this frame alone.
  void Frame(bool count) {
    g_allocations = 0;
    g_counting = count;
    BeginFrame();
    for (int i = 0; i < 200; ++i) {
      // Lays the sprites out in 20 columns and 10 rows, 40 apart. The integer division has to
      // happen before the cast: i = 45 is column 5, row 2, so x = -200 and y = -120.
      Qv::Sprite::Disp(spr_, static_cast<float>(i % 20) * 40 - 400, static_cast<float>(i / 20) * 40 - 200, 32,
                       32, Qv::ColorEx(0xFFFFFFC0u), Qv::Attribute::NORMAL);
    }
    mask_.Start();
    mask_.Clear();
    mask_.Disp(spr_, 0, 0, 300, 300, false);
    Qv::Sprite::Disp(tex_, 0, 0, 600, 600, Qv::Attribute::PLUS);
    Qv::Text::Disp("#FF0000マスク#r内の文字", 0, 0, Qv::ColorEx::White, env_);
    mask_.End();
    for (int i = 0; i < 20; ++i)
      Qv::Text::Disp("雲海疾駆 RUN 12345", 0, static_cast<float>(i * 30 - 300), env_);
    for (int i = 0; i < 8; ++i)
      Qv::Fig::Square::Disp(static_cast<float>(i * 10), 0, 5, 5, Qv::ColorEx::Black);
    for (int i = 0; i < 8; ++i)
      Qv::Fig::Line::Disp(0, 0, static_cast<float>(i * 10), 100, Qv::ColorEx::White);
    Qv::Fade::Update();
    Qv::Offscreen::Update();
    Qv::Graphic::UpdateAfter();
    Platform::Gfx::RenderAt(w_, h_);
    g_counting = false;
  }
  Qv::TexturePtr tex_;
  Qv::Atlas::Texture spr_;
  Qv::Mask mask_;
  Qv::Text::Environment env_{28, Qv::TextAlignment::CENTER, 0, 0, 2.0f};
};

TEST_F(DrawAllocTest, WarmFramesAllocateNothing) {
  Bring(2340, 1080);  // with bars
  tex_ = Solid(8, 8, 255, 255, 255);
  spr_.Tex = tex_;
  spr_.TexA = tex_;
  spr_.W = spr_.H = 32;
  spr_.X1 = spr_.Y1 = 1;
  spr_.Uv = Qv::Position4::INIT;
  Qv::Fade::Out(0);
  // Uncounted frames run first, so that allocations made once on first use are not measured. They
  // draw the same scene as the counted ones.
  for (int i = 0; i < 3; ++i) Frame(false);
  Frame(true);
  EXPECT_EQ(g_allocations, 0);
  Frame(true);
  EXPECT_EQ(g_allocations, 0);
  // Undoes the Fade::Out(0) above. Fade is used without an instance, so its state could otherwise
  // reach later tests.
  Qv::Fade::In(0);
}

}  // namespace
