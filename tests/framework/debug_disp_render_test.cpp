#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/debug/debug_disp.h"
#include "framework/core/sys.h"
#include "framework/core/task.h"
#include "framework/text/text.h"
#include "platform/gfx/font.h"
#include "support/headless.h"

namespace {

// The overlay exists only in development builds.
#if defined(QV_DEVELOP)

// Counts near-white pixels in a box of the frame (rows top first).
int WhiteIn(const std::vector<uint8_t>& rgba, int w, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
    }
  }
  return n;
}


TEST(DebugDispRender, OverlayTextDrawsInTheTopLeftCorner) {
  ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
  QvTest::ResetWorld();
  Platform::Scenes::Register("_Start_", [] { Platform::SceneObject::Create("_Start_"); });
  Platform::Scenes::LoadNow("_Start_");
  Qv::Sys::Create();
  std::vector<uint8_t> pixels;
  int w = 0;
  int h = 0;
  for (int frame = 0; frame < 3; ++frame) {
    Qv::DebugDisp::Disp("DEBUG 123");
    if (frame == 2) {
      Platform::Host::CaptureNextFrame([&](const std::vector<uint8_t>& rgba, int cw, int ch) {
        pixels = rgba;
        w = cw;
        h = ch;
      });
    }
    QvTest::RunFrames(1);
  }
  ASSERT_EQ(w, 1920);
  ASSERT_EQ(h, 1080);
  // Font size is h / 32 = 33 pixels: the line sits in the top 60 rows at the left.
  EXPECT_GT(WhiteIn(pixels, w, 0, 0, 400, 60), 50);
  EXPECT_EQ(WhiteIn(pixels, w, 0, 80, w, h), 0);
  EXPECT_EQ(WhiteIn(pixels, w, 600, 0, w, 80), 0);
  QvTest::ResetWorld();
}

// Glyphs the overlay adds may rebuild the font's atlas in the middle of a frame; the frame's other
// texts must then be laid out again with it, or they draw with stale coordinates.
TEST(DebugDispRender, OverlayGlyphsAreLaidOutWithTheFramesOtherTexts) {
  ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
  QvTest::ResetWorld();
  Platform::Scenes::Register("_Start_", [] { Platform::SceneObject::Create("_Start_"); });
  Platform::Scenes::LoadNow("_Start_");
  Qv::Sys::Create();
  const std::shared_ptr<Platform::Font> old_font = Qv::Text::Font();
  ASSERT_TRUE(old_font);
  // A small atlas: the game's first texts nearly fill it, and the overlay's glyphs then do not fit.
  auto font = Platform::Font::FromFile(old_font->FilePath());
  ASSERT_TRUE(font);
  font->SetMaxAtlasSize(128);
  Qv::Text::SetFont(font);
  struct Restore {
    std::shared_ptr<Platform::Font> font;
    ~Restore() {
      Qv::Text::SetFont(font);
      QvTest::ResetWorld();
    }
  } restore{old_font};
  // The longest run of letters that still fits the empty atlas at the game text's size.
  const int size = Qv::Text::Default()->FontSize;
  std::string filler;
  {
    auto probe = Platform::Font::FromFile(old_font->FilePath());
    probe->SetMaxAtlasSize(128);
    for (char c = 'A'; c <= 'Z'; ++c) {
      probe->RequestCharacters(std::string_view(&c, 1), size);
      if (probe->RebuildCount() != 0) break;
      filler.push_back(c);
    }
    for (char c = 'a'; c <= 'z' && probe->RebuildCount() == 0; ++c) {
      probe->RequestCharacters(std::string_view(&c, 1), size);
      if (probe->RebuildCount() == 0) filler.push_back(c);
    }
  }
  ASSERT_GT(filler.size(), 8u);
  int frame = 0;
  const Qv::Text::DrawText* game_text = nullptr;
  Qv::Task task(
      [&] {
        Qv::Text::Disp(frame == 0 ? filler : std::string("ABCD"), 0, 0);
        game_text = Qv::Text::LastQueued();
      },
      Qv::USER_SCENE_MAIN);
  QvTest::RunFrames(1);
  const int before = font->RebuildCount();
  for (frame = 1; frame < 6 && font->RebuildCount() == before; ++frame) {
    Qv::DebugDisp::Disp("0123456789");
    QvTest::RunFrames(1);
  }
  ASSERT_GT(font->RebuildCount(), before) << "the overlay never rebuilt the atlas";
  ASSERT_NE(game_text, nullptr);
  int glyphs = 0;
  Platform::CharacterInfo info;
  for (auto* c = game_text->start_; c != game_text->end_; c = c->Link, ++glyphs) {
    ASSERT_TRUE(font->GetCharacterInfo(c->Ch, game_text->font_size_, info)) << char(c->Ch);
    EXPECT_EQ(c->UvBottomLeft, info.uv_bottom_left) << char(c->Ch);
    EXPECT_EQ(c->UvTopRight, info.uv_top_right) << char(c->Ch);
  }
  EXPECT_EQ(glyphs, 4);
}

#endif  // QV_DEVELOP

}  // namespace
