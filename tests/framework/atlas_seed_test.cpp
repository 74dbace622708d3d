// The fuzzer's seed corpus for the atlas reader (fuzz/corpus/fuzz_atlas/) is written by the atlas
// writer. The enabled test checks the checked-in seeds still read as their names say; the disabled one
// writes them again:  test_framework --gtest_also_run_disabled_tests --gtest_filter='AtlasSeeds.DISABLED_*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "atlas_fixtures.h"
#include "framework/draw/atlas_file.h"

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(QV_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "fuzz_atlas";

std::vector<std::pair<std::string, std::vector<uint8_t>>> Seeds() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> s;
  for (uint8_t f = 1; f <= 5; ++f)
    s.emplace_back("valid_format" + std::to_string(f), QvFixture::AtlasFileOf(f));
  auto bad = QvFixture::AtlasFileOf(1);
  bad[7] = 9;
  s.emplace_back("invalid_format", bad);
  auto cut = QvFixture::AtlasFileOf(4);
  cut.resize(cut.size() / 2);
  s.emplace_back("invalid_cut", cut);
  return s;
}

TEST(AtlasSeeds, CheckedInSeedsReadAsNamed) {
  ASSERT_TRUE(std::filesystem::is_directory(kCorpus)) << kCorpus;
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(kCorpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Qv::AtlasFile::Parsed p;
    std::string error;
    const bool ok = Qv::AtlasFile::Parse(bytes, p, error);
    const bool want = e.path().filename().string().rfind("valid_", 0) == 0;
    EXPECT_EQ(ok, want) << e.path() << " " << error;
    ++count;
  }
  EXPECT_GE(count, 7);
}

// Not a check: rewrites the checked-in seed corpus from the writer (run by hand with
// --gtest_also_run_disabled_tests --gtest_filter='AtlasSeeds.DISABLED_*').
TEST(AtlasSeeds, DISABLED_WriteSeeds) {
  std::filesystem::create_directories(kCorpus);
  for (const auto& [name, bytes] : Seeds()) {
    std::ofstream out(kCorpus / (name + ".atlas"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }
}

}  // namespace
