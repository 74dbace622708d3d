// The content builder's particle pictures: five PNG files under Qv/, named as the particle table
// reads them, each a picture with a visible shape (opaque somewhere, clear at the corners).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/ae/ae_layer_particle.h"
#include "platform/gfx/png.h"
#include "tools/content/particle_content.h"

namespace {

TEST(ParticleContent, WritesTheFivePicturesTheTableReads) {
  const std::string dir = std::string(QV_TEST_OUT_DIR) + "/particle_content";
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(ParticleContent::WritePackage(dir, &error)) << error;
  std::vector<std::vector<uint8_t>> pictures;
  for (int no = 0; no < Qv::AE_PARTICLE_TEXTURE_MAX; ++no) {
    const std::string path = dir + "/" + Qv::AeParticleData::ResourceName(no) + ".png";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(Platform::DecodePng(png.data(), png.size(), rgba, w, h)) << path;
    EXPECT_EQ(w, ParticleContent::kSize);
    EXPECT_EQ(h, ParticleContent::kSize);
    uint8_t most = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) most = std::max(most, rgba[i]);
    EXPECT_GT(most, 200) << path;
    EXPECT_EQ(rgba[3], 0) << path << ": a corner is covered";
    pictures.push_back(std::move(rgba));
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
}

}  // namespace
