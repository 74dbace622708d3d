// The full download's texts and the guarded folder delete of the restart.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/restart/data_folder.h"
#include "app/restart/full_install.h"
#include "data/settings/server_setting.h"
#include "platform/io/files.h"

namespace {

// Checks the texts for a download's size and progress, then a delete that must stay inside the
// storage root. The fixture puts a folder with a file beside the root, and the cases try to reach
// it directly, through parent steps and through a link. Both the returned answers and what is left
// on disk are checked.
struct SizeCase {
  int64_t bytes;
  const char* text;
};

TEST(FullInstallText, SizeIsMebibytesWithTwoDecimals) {
  // The text is bytes / 1048576, rounded: 12948280 gives 12.348, shown as 12.35. The turn from
  // 0.00 to 0.01 lies between 5242 (0.004999) and 5243 (0.005000).
  const SizeCase cases[] = {
      {12948280, "12.35"}, {0, "0.00"}, {1048576, "1.00"}, {5242, "0.00"}, {5243, "0.01"}, {1572864, "1.50"},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(FullInstall::SizeText(c.bytes), c.text) << c.bytes;
}

TEST(FullInstallText, CountIsDoneOverTotal) {
  EXPECT_EQ(FullInstall::CountText(0, 0), "0/0");
  EXPECT_EQ(FullInstall::CountText(3, 17), "3/17");
}

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ServerSetting::StoragePath();
    ASSERT_FALSE(root_.empty());
    // The process id keeps runs at the same time out of each other's folder.
    outside_ = std::filesystem::path(root_).parent_path().string() + "/outside_" + std::to_string(::getpid());
    std::filesystem::create_directories(outside_ + "/keep");
    std::ofstream(outside_ + "/keep/file") << "x";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(outside_, ec);
  }
  std::string root_, outside_;
};

TEST_F(DataFolderTest, RefusesEverythingButFoldersInsideTheDataRoot) {
  std::filesystem::create_directories(root_ + "/data/Banner");
  std::ofstream(root_ + "/data/Banner/a.png") << "x";
  // A path through this link begins with the root but ends outside it, so comparing prefixes would
  // not be enough.
  std::filesystem::create_directory_symlink(outside_, root_ + "/link_out");
  struct Case {
    std::string path;
    bool deleted;
  };
  const Case cases[] = {
      {"", false},
      {root_, false},
      {root_ + "/", false},
      {root_ + "/..", false},
      {outside_, false},
      {outside_ + "/keep", false},
      {root_ + "/data/../../" + std::filesystem::path(outside_).filename().string(), false},
      {root_ + "/link_out/keep", false},
      {root_ + "/data", true},
      {root_ + "/never_made", true},  // nothing to delete
  };
  // Order matters: the row that climbs out through data runs while data still exists, before the
  // row that deletes it.
  for (const Case& c : cases) {
    EXPECT_EQ(App::DeleteDataFolder(c.path), c.deleted) << "'" << c.path << "'";
  }
  EXPECT_TRUE(std::filesystem::exists(outside_ + "/keep/file"));
  EXPECT_TRUE(std::filesystem::is_directory(root_));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/data"));
  std::filesystem::remove(root_ + "/link_out");
}

}  // namespace
