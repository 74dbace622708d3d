/*
 * Runs the file helpers against the real file system: path lookup, atomic replacement, limited
 * reads, guarded tree removal, write times and stream modes. The data folder comes from
 * environment variables and is remembered, so a test that changes one must call ResetPathsForTest
 * before it asks for a path again. The fixture's folder is made before each test and removed after
 * it.
 */
#include "platform/io/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Platform::Files;

// Each test gets its own folder under the data path (CTest runs tests in parallel processes).
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder set from outside wins; otherwise the test output folder is used, so the user's own
    // data is not touched.
    if (std::getenv("QV_DATA_DIR") == nullptr) setenv("QV_DATA_DIR", QV_TEST_OUT_DIR "/data", 1);
    Files::ResetPathsForTest();
    dir_ = Files::DataFolder() + "/files_test_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an interrupted earlier run may have left, since some tests count the entries.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(FilesTest, DataPathFollowsEnvironment) {
  // SetUp has made sure the variable is set, so getenv is not null here. The value is copied
  // because setenv may invalidate the returned pointer.
  const std::string saved = std::getenv("QV_DATA_DIR");
  setenv("QV_DATA_DIR", (dir_ + "/alt/").c_str(), 1);
  Files::ResetPathsForTest();
  // The trailing slash is dropped, and the folder exists once it has been asked for.
  EXPECT_EQ(Files::DataFolder(), dir_ + "/alt");
  EXPECT_TRUE(Files::IsDirectory(dir_ + "/alt"));
  EXPECT_EQ(Files::CacheFolder(), dir_ + "/alt/.cache");

  unsetenv("QV_DATA_DIR");
  setenv("XDG_DATA_HOME", (dir_ + "/xdg").c_str(), 1);
  Files::ResetPathsForTest();
  // Without QV_DATA_DIR the XDG folder is the base, and the game's own folder name is added to it.
  EXPECT_EQ(Files::DataFolder(), dir_ + "/xdg/" + Files::kGameFolder);
  unsetenv("XDG_DATA_HOME");
  setenv("QV_DATA_DIR", saved.c_str(), 1);
  Files::ResetPathsForTest();
}

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaries) {
  const std::string path = dir_ + "/store.bin";
  ASSERT_TRUE(Files::AtomicWrite(path, std::string_view("first version")));
  // Shorter than the first text, so any bytes left from the old content would show.
  ASSERT_TRUE(Files::AtomicWrite(path, std::string_view("v2")));
  const auto bytes = Files::ReadAll(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "v2");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);

  ASSERT_TRUE(Files::AtomicWrite(dir_ + "/secret", std::string_view("x"), 0600));
  struct stat st {};
  ASSERT_EQ(stat((dir_ + "/secret").c_str(), &st), 0);
  // st_mode also holds the file type; the mask keeps only the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilesTest, AtomicWriteFailureKeepsOldFile) {
  const std::string path = dir_ + "/keep.txt";
  ASSERT_TRUE(Files::AtomicWrite(path, std::string_view("old")));
  // The parent folder is missing, and AtomicWrite does not create it.
  EXPECT_FALSE(Files::AtomicWrite(dir_ + "/missing/sub/x.txt", std::string_view("y")));
  // Renaming a file over a directory fails: the old directory stays, no temporary is left behind.
  fs::create_directories(dir_ + "/adir/inner");
  EXPECT_FALSE(Files::AtomicWrite(dir_ + "/adir", std::string_view("y")));
  EXPECT_TRUE(Files::IsDirectory(dir_ + "/adir"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    (void)e;
    ++entries;
  }
  // keep.txt and adir; a leftover temporary or a created "missing" folder would make it three.
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(Files::FileSize(path).value_or(-1), 3);
}

TEST_F(FilesTest, ReadAllMissingAndLimit) {
  EXPECT_FALSE(Files::ReadAll(dir_ + "/nope"));
  EXPECT_FALSE(Files::ReadAll(dir_));  // a directory is not a file
  ASSERT_TRUE(Files::AtomicWrite(dir_ + "/empty", std::string_view("")));
  const auto empty = Files::ReadAll(dir_ + "/empty");
  // An empty file gives a value with no bytes, which differs from the missing value of a failed
  // read.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  ASSERT_TRUE(Files::AtomicWrite(dir_ + "/ten", std::string_view("0123456789")));
  // The limit is inclusive, and a file above it is refused, not cut short.
  EXPECT_FALSE(Files::ReadAll(dir_ + "/ten", 9));
  EXPECT_TRUE(Files::ReadAll(dir_ + "/ten", 10));
}

TEST_F(FilesTest, RemoveTreeRefusesOutsideTheDataFolder) {
  // Lies outside the data folder, so the process id keeps parallel runs apart.
  const std::string outside = QV_TEST_OUT_DIR "/files_test_outside_" + std::to_string(getpid());
  fs::create_directories(outside + "/sub");
  fs::create_directories(dir_ + "/victim/deep");
  fs::create_symlink(outside, dir_ + "/link_out");

  struct Case {
    std::string path;
    bool removed;
  };
  // With the default data folder, dir_ + "/../../" leads to QV_TEST_OUT_DIR, so the second case
  // names the outside folder by another route. Only the last case is a real folder below the root.
  const Case cases[] = {
      {outside, false},
      {dir_ + "/../../" + fs::path(outside).filename().string(), false},
      {dir_ + "/link_out", false},  // resolves outside
      {dir_ + "/link_out/sub", false},
      {Files::DataFolder(), false},  // the root itself
      {Files::DataFolder() + "/", false},
      {"/", false},
      {"", false},
      {dir_ + "/victim", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Files::RemoveTree(c.path), c.removed) << c.path;
  }
  EXPECT_TRUE(Files::IsDirectory(outside + "/sub"));
  EXPECT_FALSE(Files::IsDirectory(dir_ + "/victim"));
  // TearDown removes only dir_, so this folder has to be removed here.
  fs::remove_all(outside);
}

TEST_F(FilesTest, SizeAndTimes) {
  const std::string path = dir_ + "/t.bin";
  EXPECT_FALSE(Files::FileSize(path));
  ASSERT_TRUE(Files::AtomicWrite(path, std::string_view("12345")));
  EXPECT_EQ(*Files::FileSize(path), 5);
  // A whole number of seconds survives any file system's rounding, so the times can be compared
  // exactly.
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1500000000));
  ASSERT_TRUE(Files::SetWriteTime(path, when));
  EXPECT_EQ(*Files::WriteTime(path), when);
}

TEST_F(FilesTest, FileStreamModes) {
  const std::string path = dir_ + "/s.bin";
  Platform::FileStream s;
  EXPECT_FALSE(s.Open(path, Platform::FileStream::Mode::READ));
  ASSERT_TRUE(s.Open(path, Platform::FileStream::Mode::WRITE_TRUNCATE));
  EXPECT_EQ(s.Write("abcdef", 6), 6);
  s.Close();
  // Writing to a closed stream gives -1, not a count of 0.
  EXPECT_EQ(s.Write("x", 1), -1);
  // WRITE_KEEP leaves the six bytes in place; "ZZ" written at offset 2 replaces "cd" and turns
  // abcdef into abZZef.
  ASSERT_TRUE(s.Open(path, Platform::FileStream::Mode::WRITE_KEEP));
  EXPECT_EQ(s.Length(), 6);
  ASSERT_TRUE(s.Seek(2));
  EXPECT_EQ(s.Write("ZZ", 2), 2);
  s.Close();
  ASSERT_TRUE(s.Open(path, Platform::FileStream::Mode::READ));
  char buf[16] = {};
  // Asking for 16 bytes gives the 6 that exist.
  EXPECT_EQ(s.Read(buf, sizeof buf), 6);
  EXPECT_EQ(std::string(buf, 6), "abZZef");
}

}  // namespace
