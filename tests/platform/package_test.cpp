/*
 * Checks which package names are accepted and how a name becomes a file under the directory in
 * QV_ASSETS_DIR. The read test builds its own small package there and removes the variable at the
 * end.
 */
#include "platform/host/package.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(PackageTest, NamesThatCouldLeaveThePackageAreRefused) {
  struct Case {
    const char* name;
    bool valid;
  };
  for (const Case& c : {Case{"PkgAe/Boot", true}, Case{"Font/DFMaruGothicStdN-W9", true}, Case{"a.b/c", true},
                        Case{"", false}, Case{"/etc/passwd", false}, Case{"../secret", false},
                        Case{"PkgAe/../../x", false}, Case{"PkgAe/./Boot", false}, Case{"PkgAe//Boot", false},
                        Case{"PkgAe/", false}, Case{"a\\b", false}}) {
    EXPECT_EQ(Platform::Package::ValidName(c.name), c.valid) << c.name;
  }
  // The explicit length keeps the zero byte in the view; built from the bare literal it would end
  // at "a".
  EXPECT_FALSE(Platform::Package::ValidName(std::string_view("a\0b", 3)));
}

TEST(PackageTest, ReadsWithOrWithoutTheBytesEnding) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(QV_TEST_OUT_DIR) / "package_root";
  fs::create_directories(root / "PkgAtlas");
  // The temporary stream closes at the end of the statement, so the data is on disk before Read.
  std::ofstream(root / "PkgAtlas" / "Boot.bytes", std::ios::binary) << "atlas";
  std::ofstream(root / "plain", std::ios::binary) << "p";
  setenv("QV_ASSETS_DIR", root.c_str(), 1);
  std::vector<uint8_t> out;
  ASSERT_TRUE(Platform::Package::Read("PkgAtlas/Boot", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "atlas");
  ASSERT_TRUE(Platform::Package::Read("plain", out));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_FALSE(Platform::Package::Read("PkgAtlas/Missing", out));
  EXPECT_FALSE(Platform::Package::Read("PkgAtlas/Boot", out, 2)) << "larger than allowed";
  // The file "plain" does exist, so only the name can cause this refusal.
  EXPECT_FALSE(Platform::Package::Read("PkgAtlas/../plain", out));
  unsetenv("QV_ASSETS_DIR");
}

}  // namespace
