// The development content's loading overlay and connection indicator: every picture is drawn at the
// size its layer names (the quad the player computes), inside the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "support/headless.h"
#include "tools/content/loader_content.h"

namespace {

// Runs one check over two pairs of animation and atlas bytes, which each case supplies through
// function pointers so that they are built when the test runs. The fixture gives each case a
// headless host and a clean world. The atlas is made first because the player is created from it.
// The player then goes to its last frame, and each quad is measured against its layer's size and
// the screen's edges.
struct FileCase {
  const char* label;
  std::vector<uint8_t> (*ae)();
  std::vector<uint8_t> (*atlas)();
};

class OverlayContentTest : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    // Graphic state may already be up from an earlier test in the same process, so it is set up
    // only once.
    if (!Qv::Graphic::Initialized()) Qv::Graphic::Init();
  }
  void TearDown() override { QvTest::ResetWorld(); }
};

TEST_P(OverlayContentTest, EveryPictureHasItsLayerSize) {
  const FileCase& c = GetParam();
  const std::vector<uint8_t> atlas_bytes = c.atlas();
  auto atlas = Qv::Atlas::Create(atlas_bytes);
  ASSERT_TRUE(atlas && atlas->Ready());
  const std::vector<uint8_t> ae_bytes = c.ae();
  auto ae = Qv::AePlayer::Create(ae_bytes, atlas, false);
  ASSERT_TRUE(ae && ae->Ready()) << ae->LoadError();
  ae->Play();
  // The last frame: every layer has come in by then.
  ae->Frame = ae->LastFrame();
  // Comes after the frame is set, so the quads read below belong to the last frame.
  ae->UpdatePos();
  // With no layers the loop would check nothing and the test would pass.
  ASSERT_GT(ae->Length(), 0);
  for (int i = 0; i < ae->Length(); ++i) {
    const auto& def = ae->Model()->layers[static_cast<size_t>(i)];
    const Qv::Position4 q = ae->Item(i)->Pos();
    // Sides are distances between corners, 0 to 1 for the width and 0 to 3 for the height, so a
    // rotated quad measures the same as an upright one.
    const float w = std::hypot(q.X1 - q.X0, q.Y1 - q.Y0);
    const float h = std::hypot(q.X3 - q.X0, q.Y3 - q.Y0);
    EXPECT_NEAR(w, def.W, 0.5f) << def.name;
    EXPECT_NEAR(h, def.H, 0.5f) << def.name;
    // The origin is the middle of a 1920 by 1080 area, which puts the edges at 960 and 540; the
    // extra half unit matches the tolerance of the sizes.
    for (float x : {q.X0, q.X1, q.X2, q.X3}) EXPECT_TRUE(x >= -960.5f && x <= 960.5f) << def.name << " x " << x;
    for (float y : {q.Y0, q.Y1, q.Y2, q.Y3}) EXPECT_TRUE(y >= -540.5f && y <= 540.5f) << def.name << " y " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OverlayContentTest,
                         ::testing::Values(FileCase{"LoadScreen", &LoaderContent::LoadScreenAe,
                                                    &LoaderContent::LoadScreenAtlas},
                                           FileCase{"Connection", &LoaderContent::ConnectionAe,
                                                    &LoaderContent::ConnectionAtlas}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
