// Temporary siblings of atomic replaces left by a killed writer are cleared, and nothing else is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/files.h"

namespace {

namespace fs = std::filesystem;
using Platform::Files;

class FilesTempTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::getenv("QV_DATA_DIR");
    dir_ = Files::DataFolder() + "/files_temp_test";
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/data/Banner");
  }
  void TearDown() override {
    setenv("QV_DATA_DIR", saved_.c_str(), 1);
    Files::ResetPathsForTest();
    fs::remove_all(dir_);
  }
  void Put(const std::string& rel) const { std::ofstream(dir_ + "/" + rel) << "left over"; }
  bool Has(const std::string& rel) const { return fs::exists(dir_ + "/" + rel); }

  std::string saved_;
  std::string dir_;
};

// What a killed writer leaves beside its file, and names that only look similar.
const std::vector<std::string> kStale = {".prefs.json.tmpAb12Cd", ".prefs.json.tmpZZZZZZ",
                                         "data/.list.bin.tmp000000", "data/Banner/.top.png.tmpq1W2e3"};
const std::vector<std::string> kKept = {
    "prefs.json.tmpAb12Cd",  ".prefs.json.tmp", ".prefs.json.tmpAb12C", ".prefs.json.tmpAb12Cd7",
    ".prefs.json.tmpAb-2Cd", ".tmpAb12Cd",      "data/list.bin",        "data/.hidden"};

TEST_F(FilesTempTest, WritingAFileClearsOnlyItsOwnStaleTemporaries) {
  for (const auto& f : kStale) Put(f);
  for (const auto& f : kKept) Put(f);
  Put(".other.json.tmpAb12Cd");
  ASSERT_TRUE(Files::AtomicWrite(dir_ + "/prefs.json", std::string_view("{}")));
  EXPECT_FALSE(Has(".prefs.json.tmpAb12Cd"));
  EXPECT_FALSE(Has(".prefs.json.tmpZZZZZZ"));
  EXPECT_TRUE(Has(".other.json.tmpAb12Cd"));  // another file's: its own write clears it
  EXPECT_TRUE(Has("data/.list.bin.tmp000000"));
  for (const auto& f : kKept) EXPECT_TRUE(Has(f)) << f;
  // Nothing of the write itself is left beside the file.
  int temps = 0, look_alikes = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().filename().string().rfind(".prefs.json.tmp", 0) == 0) ++temps;
  }
  for (const auto& f : kKept) {
    if (f.rfind(".prefs.json.tmp", 0) == 0) ++look_alikes;
  }
  EXPECT_EQ(temps, look_alikes);
  EXPECT_EQ(*Files::ReadAll(dir_ + "/prefs.json"), (std::vector<uint8_t>{'{', '}'}));
}

TEST_F(FilesTempTest, OpeningTheDataFolderClearsEveryStaleTemporaryInIt) {
  for (const auto& f : kStale) Put(f);
  for (const auto& f : kKept) Put(f);
  setenv("QV_DATA_DIR", dir_.c_str(), 1);
  Files::ResetPathsForTest();
  EXPECT_EQ(Files::DataFolder(), dir_);
  for (const auto& f : kStale) EXPECT_FALSE(Has(f)) << f;
  for (const auto& f : kKept) EXPECT_TRUE(Has(f)) << f;
  EXPECT_EQ(Files::RemoveStaleTemporariesIn(dir_), 0);
}

// A folder reached through a symlink inside the data folder is not swept.
TEST_F(FilesTempTest, TheSweepStaysInsideTheDataFolder) {
  const std::string outside = dir_ + "_outside";
  fs::remove_all(outside);
  fs::create_directories(outside);
  std::ofstream(outside + "/.keep.bin.tmpAAAAAA") << "x";
  fs::create_directory_symlink(outside, dir_ + "/data/link");
  EXPECT_EQ(Files::RemoveStaleTemporariesIn(dir_), 0);
  EXPECT_TRUE(fs::exists(outside + "/.keep.bin.tmpAAAAAA"));
  fs::remove_all(outside);
}

}  // namespace
