// Package resources read by name: the binary reader (built-in texts, package atlases) and the
// texture wrapper (package images).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/util/binary_reader.h"
#include "framework/draw/texture.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/png.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// Points QV_ASSETS_DIR at a folder in the test output, where each test writes the resources it
// reads. The variable belongs to the whole process, so TearDown must unset it or later tests would
// look for their assets here.
class PackageResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(QV_TEST_OUT_DIR) / "package_resources";
    fs::create_directories(root_ / "PkgBytes");
    fs::create_directories(root_ / "Tex");
    setenv("QV_ASSETS_DIR", root_.c_str(), 1);
  }
  void TearDown() override { unsetenv("QV_ASSETS_DIR"); }
  fs::path root_;
};

TEST_F(PackageResourceTest, ReaderByResourceName) {
  // A little-endian 32-bit 42 (0x2A), then the text "hi" ended by a zero byte.
  const std::vector<uint8_t> bytes = {0x2A, 0x00, 0x00, 0x00, 'h', 'i', 0};
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before the reader opens it.
  std::ofstream(root_ / "PkgBytes" / "UserText.bytes", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Qv::BinaryReader reader(std::string_view("PkgBytes/UserText"));
  ASSERT_TRUE(reader.Ready());
  EXPECT_EQ(reader.GetInt(), 42);
  EXPECT_EQ(reader.GetStringAscii(), "hi");
  EXPECT_FALSE(reader.Error());

  // The second name leads back to the file just written, so it must be refused for climbing out of
  // the root, not for being missing. A reader that failed to open still answers GetInt with 0.
  for (const char* bad : {"PkgBytes/Missing", "../package_resources/PkgBytes/UserText", "/etc/hostname"}) {
    Qv::BinaryReader missing{std::string_view(bad)};
    EXPECT_FALSE(missing.Ready()) << bad;
    EXPECT_TRUE(missing.Error()) << bad;
    EXPECT_EQ(missing.GetInt(), 0);
  }
}

TEST_F(PackageResourceTest, TextureFromPackageImage) {
  // Textures need a graphics context, so the host and Gfx come up before the first one is loaded.
  ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
  ASSERT_TRUE(Platform::Gfx::Init());
  // Width and height differ, so swapped sizes would be noticed: 8 * 4 texels of 4 bytes each.
  const std::vector<uint8_t> rgba(8 * 4 * 4, 0x80);
  ASSERT_TRUE(Platform::WritePng((root_ / "Tex" / "Side.png").string(), 8, 4, rgba.data()));
  Qv::Texture side(std::string_view("Tex/Side"));
  ASSERT_TRUE(side.Active());
  EXPECT_EQ(side.W(), 8);
  EXPECT_EQ(side.H(), 4);
  EXPECT_EQ(side.WrapMode(), Platform::WrapMode::CLAMP);
  Qv::Texture none(std::string_view("Tex/None"));
  EXPECT_FALSE(none.Active());
}

}  // namespace
