// The desktop text-entry window opened from a panel: it is drawn above the panel and the popup dimmer
// (both on the loader layer, queued by earlier tasks), not under them.

#include <gtest/gtest.h>

#include "framework/draw/fig.h"
#include "framework/draw/graphic.h"
#include "framework/input/input_text.h"
#include "framework/render_fixture.h"
#include "platform/host/clock.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"

namespace {

class TextEntryLayerTest : public QvTest::RenderTest {
 protected:
  void SetUp() override {
    Bring(1920, 1080);
    if (HasFatalFailure()) return;
    Qv::Graphic::CreateLayer(Qv::Layer::LOADER, static_cast<int>(Qv::LayerDepth::LOADER), 0, true);
    Platform::Input::Shutdown();
    Platform::Input::Init();
    Platform::TextInput::Shutdown();
    object_ = Platform::SceneObject::Create("entry");
    entry_ = object_->Attach<QvUtil::InputText>("", 8);
  }
  void TearDown() override {
    Platform::SceneObject::Destroy(object_);
    Platform::TextInput::Shutdown();
    Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    RenderTest::TearDown();
  }
  Platform::SceneObject* object_ = nullptr;
  QvUtil::InputText* entry_ = nullptr;
};

TEST_F(TextEntryLayerTest, WindowIsDrawnAboveTheLoaderLayerPanel) {
  entry_->Open("", 8);
  Platform::GetClock().BeginFrame();
  BeginFrame();
  // What the popup queue draws before the entry's pass: an opaque red panel over the whole screen.
  Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  Qv::Fig::Square::Disp(Qv::Rect(-960, -540, 1920, 1080), Qv::ColorEx(0xFF0000FFu));
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  entry_->Gui();
  EndFrame();
  const Qv::TextEntryGui::Style& st = entry_->Skin;
  const int wx = static_cast<int>((1920 - st.window_w) / 2), wy = static_cast<int>((1080 - st.window_h) / 2);
  const int by = wy + static_cast<int>(st.title_h + 80 + st.field_h + 80);
  EXPECT_TRUE(Near(At(wx + 8, by - 30), {0x20, 0x28, 0x38}, 20)) << "the window body shows";
  EXPECT_TRUE(Near(At(20, 20), {0xFF, 0, 0}, 4)) << "the panel is around it";
}

}  // namespace
