// The development content is the same bytes on every build: every generator run twice, compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/headless.h"
#include "tools/content/app_boot_content.h"
#include "tools/content/app_entry_content.h"
#include "tools/content/app_restart_content.h"
#include "tools/content/app_title_content.h"
#include "tools/content/banner_content.h"
#include "tools/content/home2_content.h"
#include "tools/content/home_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/particle_content.h"
#include "tools/content/run2_content.h"
#include "tools/content/run_content.h"
#include "tools/content/sound_content.h"
#include "tools/content/tutorial_content.h"
#include "tools/content/ui_content.h"

namespace {

namespace fs = std::filesystem;

// Builds the generated content twice in one process and compares it byte for byte, in two forms:
// asset files held in memory and packages written to disk. Both forms are reduced to a map from
// name to bytes, so the test compares them in the same way. Assets are keyed by group and name,
// which keeps equal names in different groups apart.
std::map<std::string, std::vector<uint8_t>> AssetItems() {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& files : {LoaderContent::AssetFiles(), AppTitleContent::AssetFiles(), Home2Content::AssetFiles(),
                            Run2Content::AssetFiles(), RunContent::AssetFiles(), HomeContent::AssetFiles(),
                            SoundContent::AssetFiles(), TutorialContent::AssetFiles()})
    for (const auto& f : files) out[std::to_string(static_cast<int>(f.group)) + "/" + f.name] = f.bytes;
  return out;
}

// Every file under `dir`, by its path inside it.
std::map<std::string, std::vector<uint8_t>> Files(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    // The path relative to the root is the key, so "determinism_a/banner/x" and
    // "determinism_b/banner/x" meet under "banner/x".
    out[fs::relative(e.path(), dir).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return out;
}

// Empties the folder first, since files left by an earlier run would be compared as if this build
// had written them. The generators share one folder, so a path written twice holds the later
// bytes.
std::map<std::string, std::vector<uint8_t>> Package(const std::string& dir) {
  fs::remove_all(dir);
  std::string error;
  EXPECT_TRUE(UiContent::WritePackage(dir, &error)) << error;
  EXPECT_TRUE(AppBootContent::WritePackage(dir, &error)) << error;
  EXPECT_TRUE(ParticleContent::WritePackage(dir, &error)) << error;
  EXPECT_TRUE(AppRestartContent::WritePackage(dir, &error)) << error;
  EXPECT_TRUE(LoaderContent::WritePackage(dir));
  EXPECT_TRUE(AppEntryContent::WritePackage(dir));
  EXPECT_TRUE(BannerContent::Write(dir + "/banner", &error)) << error;
  EXPECT_TRUE(Home2Content::WriteServer(dir + "/server", &error)) << error;
  return Files(dir);
}

TEST(ContentDeterminismTest, TwoBuildsWriteTheSameBytes) {
  const auto a = AssetItems(), b = AssetItems();
  // Guards against a pass on nothing: two empty maps would compare equal.
  EXPECT_GT(a.size(), 100u);
  EXPECT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    // Equal sizes and each name of one found in the other mean the same set of names. The
    // assertion also has to precede at(), which throws on a missing name.
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name;
  }
  // Two different folders, so bytes that depend on the output path show up as well.
  const auto p = Package(QvTest::OutPath("determinism_a")), q = Package(QvTest::OutPath("determinism_b"));
  EXPECT_GT(p.size(), 10u);
  EXPECT_EQ(p.size(), q.size());
  for (const auto& [name, bytes] : p) {
    ASSERT_TRUE(q.count(name)) << name;
    EXPECT_TRUE(bytes == q.at(name)) << name;
  }
}

}  // namespace
