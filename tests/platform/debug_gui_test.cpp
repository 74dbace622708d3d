// The debug GUI over our renderer: what ImGui builds lands on screen where ImGui put it (y down from
// the top left), clipped to its rectangles, above the game's cameras; and finger 0 presses its buttons.

#if QV_DEVELOP

#include "platform/debug_gui/debug_gui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/input/input.h"
#include "support/headless.h"

namespace {

constexpr int kW = 320, kH = 180;

struct Rgba {
  int r, g, b, a;
};

class DebugGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost(kW, kH)) << Platform::Host::Error();
    Platform::Host::SetScreenSize(kW, kH);
    QvTest::ResetWorld();
    Platform::Input::Shutdown();
    Platform::Input::Init();
    if (!Platform::Gfx::Ready()) {
      ASSERT_TRUE(Platform::Gfx::Init());
    }
    ASSERT_TRUE(Platform::DebugGui::Init());
  }
  void TearDown() override {
    Platform::DebugGui::Shutdown();
    if (game_) Platform::Gfx::DestroyCamera(game_);
    Platform::Input::Shutdown();
    Platform::Input::Init();
    QvTest::ResetWorld();
  }
  void Render() {
    Platform::Gfx::RenderAt(kW, kH);
    int w = 0, h = 0;
    ASSERT_TRUE(Platform::Gfx::ReadPixels(px_, w, h));
    ASSERT_EQ(w, kW);
  }
  // y from the top row.
  Rgba At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return {px_[i], px_[i + 1], px_[i + 2], px_[i + 3]};
  }
  std::vector<uint8_t> px_;
  Platform::Camera* game_ = nullptr;
};

TEST_F(DebugGuiTest, DrawsWhereImGuiPutsItClippedAndAboveTheGame) {
  // A game camera that clears to blue, below the GUI.
  game_ = Platform::Gfx::CreateCamera();
  game_->SetDepth(99);
  game_->SetClearFlags(Platform::CLEAR_SOLID_COLOR);
  game_->SetBackgroundColor({0, 0, 1, 1});
  Platform::DebugGui::BeginFrame();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(10, 20), ImVec2(60, 50), IM_COL32(255, 0, 0, 255));
  // Clipped to x < 120: the part from 120 on never shows.
  dl->PushClipRect(ImVec2(100, 100), ImVec2(120, 150));
  dl->AddRectFilled(ImVec2(100, 100), ImVec2(160, 150), IM_COL32(0, 255, 0, 255));
  dl->PopClipRect();
  Platform::DebugGui::EndFrame();
  EXPECT_GT(Platform::DebugGui::LastVertexCount(), 0);
  ASSERT_NO_FATAL_FAILURE(Render());
  const struct {
    int x, y;
    Rgba want;
  } cases[] = {
      {30, 30, {255, 0, 0, 255}},   // inside the red box (top-left origin)
      {30, 170, {0, 0, 255, 255}},  // the same x near the bottom: game colour
      {70, 30, {0, 0, 255, 255}},   // right of the red box
      {110, 120, {0, 255, 0, 255}}, // the green box inside its clip
      {140, 120, {0, 0, 255, 255}}, // the green box past its clip
  };
  for (const auto& c : cases) {
    const Rgba got = At(c.x, c.y);
    EXPECT_NEAR(got.r, c.want.r, 8) << c.x << "," << c.y;
    EXPECT_NEAR(got.g, c.want.g, 8) << c.x << "," << c.y;
    EXPECT_NEAR(got.b, c.want.b, 8) << c.x << "," << c.y;
  }
  // A frame without the GUI frame calls keeps the last one; Shutdown draws nothing any more.
  Platform::DebugGui::Shutdown();
  ASSERT_NO_FATAL_FAILURE(Render());
  EXPECT_NEAR(At(30, 30).b, 255, 8);
}

TEST_F(DebugGuiTest, FingerZeroPressesAButton) {
  int pressed = 0;
  auto frame = [&] {
    QvTest::RunFrames(1);
    Platform::DebugGui::BeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(kW, kH));
    ImGui::Begin("t", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    ImGui::SetCursorPos(ImVec2(20, 20));
    if (ImGui::Button("Go", ImVec2(100, 60))) ++pressed;
    ImGui::End();
    Platform::DebugGui::EndFrame();
  };
  frame();
  // A press and release away from the button does nothing; on it (y up from the bottom), one press.
  for (const auto& [x, y, want] : {std::tuple{250.0f, 20.0f, 0}, std::tuple{70.0f, kH - 50.0f, 1}}) {
    Platform::Input::InjectDown(1, x, y);
    frame();
    frame();
    Platform::Input::InjectUp(1, x, y);
    frame();
    frame();
    EXPECT_EQ(pressed, want) << x << "," << y;
  }
}

}  // namespace

#endif  // QV_DEVELOP
