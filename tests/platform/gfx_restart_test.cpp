// The renderer shut down and brought up again in one GL context (the game's restart does this, and so
// do the tests) leaves the textures that outlive it usable, and frees them when their last holder lets
// go; a new context makes them invalid without ever deleting its own names.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/texture.h"
#include "support/headless.h"

namespace {

using Platform::Gfx;
using Platform::Texture;

Platform::TexturePtr Red() {
  const std::vector<uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  return Texture::FromRgba(2, 2, px);
}

class GfxRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    ASSERT_TRUE(Gfx::Init());
  }
  void TearDown() override { Gfx::Shutdown(); }
};

TEST_F(GfxRestart, TexturesOutliveARestartInTheSameContextAndAreFreedLater) {
  auto font = Platform::Font::FromFile(Platform::Font::Builtin()->FilePath());
  ASSERT_TRUE(font);
  font->RequestCharacters(std::string_view("AB"), 24);
  struct Case {
    const char* what;
    Platform::TexturePtr texture;
  };
  std::vector<Case> cases = {{"plain texture", Red()}, {"font page", font->Texture()}};
  std::vector<unsigned> names;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.texture && c.texture->Valid()) << c.what;
    names.push_back(c.texture->GlName());
  }
  for (int restart = 0; restart < 3; ++restart) {
    Gfx::Shutdown();
    ASSERT_TRUE(Gfx::Init());
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(cases[i].texture->Valid()) << cases[i].what;
    EXPECT_EQ(cases[i].texture->GlName(), names[i]) << cases[i].what;
  }
  // The font draws from the page it had: no second page is made for the same context.
  EXPECT_EQ(font->Texture().get(), cases[1].texture.get());
  cases.clear();
  font.reset();
  for (unsigned name : names) EXPECT_EQ(glIsTexture(name), GL_FALSE) << "texture " << name << " leaked";
}

TEST_F(GfxRestart, ANewContextInvalidatesOldTexturesWithoutDeletingItsOwn) {
  auto old = Red();
  ASSERT_TRUE(old && old->Valid());
  Gfx::Shutdown();
  Platform::Host::Shutdown();
  ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
  ASSERT_TRUE(Gfx::Init());
  EXPECT_FALSE(old->Valid());
  auto fresh = Red();
  ASSERT_TRUE(fresh && fresh->Valid());
  const unsigned name = fresh->GlName();
  old.reset();  // its name may be the same number in the new context
  EXPECT_EQ(glIsTexture(name), GL_TRUE);
  EXPECT_TRUE(fresh->Valid());
}

}  // namespace
