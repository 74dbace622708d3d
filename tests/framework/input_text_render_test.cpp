// The fallback text-entry window drawn by the renderer, read back from the framebuffer.

#include <gtest/gtest.h>

#include "framework/input/input_text.h"
#include "framework/render_fixture.h"
#include "support/headless.h"
#include "platform/host/clock.h"
#include "platform/input/input.h"
#include "platform/host/object.h"
#include "platform/gfx/png.h"
#include "platform/input/text_input.h"

namespace {

using QvUtil::InputText;

// Draws the entry window at 1920 x 1080, the size its layout is designed for, so design units
// equal pixels and positions can be computed from the style.
class InputTextRenderTest : public QvTest::RenderTest {
 protected:
  void SetUp() override {
    Bring(1920, 1080);
    // A fatal failure inside Bring returns only from Bring, so SetUp has to stop by itself before
    // it builds on a renderer that did not start.
    if (HasFatalFailure()) return;
    // Input and text entry are shared by the whole process; shutting them down drops what an
    // earlier test left there.
    Platform::Input::Shutdown();
    Platform::Input::Init();
    Platform::TextInput::Shutdown();
    object_ = Platform::SceneObject::Create("entry");
    entry_ = object_->Attach<InputText>("", 8);
  }
  void TearDown() override {
    Platform::SceneObject::Destroy(object_);
    Platform::TextInput::Shutdown();
    RenderTest::TearDown();
  }
  void DrawFrame() {
    Platform::GetClock().BeginFrame();
    BeginFrame();
    // No host loop runs here, so the window's pass is called by hand. It issues draws and must
    // stay between BeginFrame and EndFrame.
    entry_->Gui();
    EndFrame();
  }
  Platform::SceneObject* object_ = nullptr;
  InputText* entry_ = nullptr;
};

TEST_F(InputTextRenderTest, WindowFieldAndButtonsAreDrawn) {
  const Qv::TextEntryGui::Style& st = entry_->Skin;
  entry_->Open("", 8);
  DrawFrame();
  // The window is centred. Its rows follow from the style with gaps of 80: title, field, then the
  // two buttons, which are centred as a pair.
  const int wx = static_cast<int>((1920 - st.window_w) / 2), wy = static_cast<int>((1080 - st.window_h) / 2);
  const int fy = wy + static_cast<int>(st.title_h + 80);
  const int by = fy + static_cast<int>(st.field_h + 80);
  const int bx = wx + static_cast<int>((st.window_w - (2 * st.button_w + 80)) / 2);
  EXPECT_TRUE(Near(At(wx + 8, by - 30), {0x20, 0x28, 0x38}, 12));  // window body (nearly opaque)
  EXPECT_TRUE(Near(At(wx + 150, fy + 8), {0xFF, 0xFF, 0xFF}, 4));  // focused field, top edge
  EXPECT_TRUE(Near(At(bx + 6, by + 6), {0x4A, 0x6F, 0xA5}, 4));    // "戻る" corner
  // The second button starts at bx + button_w + 80; 6 more pixels reach the same inner corner as
  // in the first.
  EXPECT_TRUE(Near(At(bx + static_cast<int>(st.button_w) + 86, by + 6), {0x4A, 0x6F, 0xA5}, 4));  // "決定"
  EXPECT_TRUE(Near(At(wx - 20, wy + 20), {0, 0, 0}, 2));  // outside: untouched
  // The title is drawn in the bar: some pixel of the bar's middle row is lighter than the bar.
  bool text_seen = false;
  // The row is scanned in full because where the glyphs fall depends on the font.
  for (int x = wx; x < wx + static_cast<int>(st.window_w); ++x) {
    if (At(x, wy + static_cast<int>(st.title_h / 2)).r > 0xA0) text_seen = true;
  }
  EXPECT_TRUE(text_seen);
}

TEST_F(InputTextRenderTest, ClosedWindowDrawsNothing) {
  entry_->Open("", 8);
  // The flag is cleared directly and Gui is still called, so Gui itself must refrain from drawing.
  entry_->IsOpen = false;
  DrawFrame();
  EXPECT_TRUE(Near(At(960, 540), {0, 0, 0}, 2));
}

TEST_F(InputTextRenderTest, TypedTextCaretAndCompositionShow) {
  entry_->Open("abc", 8);
  DrawFrame();
  // Injected text is taken up by the next pass, hence a frame after each commit.
  Platform::TextInput::InjectCommit("かな");
  DrawFrame();
  // The picture is for looking at; the assertion covers only the writing of it.
  ASSERT_TRUE(Platform::WritePng(QvTest::OutPath("input_text_window_short.png"), w_, h_, pixels_.data()));
  Platform::TextInput::InjectCommit("とても長い名前を入力してみると欄の幅を超える");
  Platform::TextInput::InjectComposition("へんかん", 2);
  DrawFrame();
  ASSERT_TRUE(Platform::WritePng(QvTest::OutPath("input_text_window.png"), w_, h_, pixels_.data()));
  // Dark glyph and caret pixels inside the white field.
  const Qv::TextEntryGui::Style& st = entry_->Skin;
  const int fx = static_cast<int>((1920 - st.field_w) / 2);
  const int fy = static_cast<int>((1080 - st.window_h) / 2 + st.title_h + 80);
  // Glyph shapes are not compared, only the number of dark pixels in the field. An empty white
  // field would give 0.
  int dark = 0;
  for (int y = fy; y < fy + static_cast<int>(st.field_h); ++y) {
    for (int x = fx; x < fx + static_cast<int>(st.field_w); ++x) dark += At(x, y).r < 0x60 ? 1 : 0;
  }
  EXPECT_GT(dark, 200);
}

}  // namespace
