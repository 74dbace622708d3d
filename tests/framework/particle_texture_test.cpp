// The particle table: pictures from the package, generated ones only where a resource is missing or
// unreadable, and entries that follow the GL context (kept across a renderer restart in the same
// context, made again in a new one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/ae/ae_layer_particle.h"
#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/png.h"
#include "platform/io/files.h"
#include "render_fixture.h"

namespace {

using Qv::AeParticleData;

class ParticleTextureTest : public QvTest::RenderTest {
 protected:
  void SetUp() override { Bring(640, 360); }
  void TearDown() override {
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
    AeParticleData::Tex = {};  // the next user loads them again from the build's package
    RenderTest::TearDown();
  }
};

TEST_F(ParticleTextureTest, PackagePicturesWithGeneratedOnesOnlyWhereMissing) {
  const std::string dir = std::string(QV_TEST_OUT_DIR) + "/particle_assets";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/Qv");
  // Star: an 8 x 8 picture of its own. Bubble: a file that is no picture. The rest: missing.
  std::vector<uint8_t> red(8 * 8 * 4);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  ASSERT_TRUE(Platform::WritePng(dir + "/Qv/Star.png", 8, 8, red.data()));
  std::ofstream(dir + "/Qv/Bubble.png") << "not a picture";
  setenv("QV_ASSETS_DIR", dir.c_str(), 1);
  Platform::Files::ResetPathsForTest();
  AeParticleData::Tex = {};
  AeParticleData::Init();
  struct Case {
    int no;
    const char* name;
    int width;  // 8: the package's picture; 64: the generated one
  };
  for (const Case& c : {Case{0, "Qv/Star", 8}, Case{1, "Qv/ShadedSpher", 64}, Case{2, "Qv/FadedSphere", 64},
                        Case{3, "Qv/ShadedFaded", 64}, Case{4, "Qv/Bubble", 64}}) {
    EXPECT_STREQ(AeParticleData::ResourceName(c.no), c.name);
    ASSERT_TRUE(AeParticleData::Get(c.no)) << c.name;
    EXPECT_EQ(AeParticleData::Get(c.no)->Width(), c.width) << c.name;
  }
  EXPECT_FALSE(AeParticleData::Get(5));
  EXPECT_FALSE(AeParticleData::Get(-1));
}

TEST_F(ParticleTextureTest, EntriesFollowTheGlContext) {
  AeParticleData::Init();
  std::vector<Platform::Texture*> before;
  for (const auto& t : AeParticleData::Tex) {
    ASSERT_TRUE(t && t->Valid());
    before.push_back(t.get());
  }
  // The renderer restarted in the same context: the same textures, still valid.
  Qv::Graphic::OnDestroy();
  Qv::Graphic::Init();
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(AeParticleData::Tex[i].get(), before[i]) << i;
    EXPECT_TRUE(AeParticleData::Tex[i]->Valid()) << i;
  }
  // A new context: every entry is made again, so particles do not vanish.
  BringFreshWindow(640, 360);
  for (int i = 0; i < Qv::AE_PARTICLE_TEXTURE_MAX; ++i) {
    ASSERT_TRUE(AeParticleData::Get(i)) << i;
    EXPECT_TRUE(AeParticleData::Get(i)->Valid()) << i;
  }
}

}  // namespace
