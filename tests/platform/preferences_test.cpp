/*
 * Checks the key and value store against a real file: typed reads, saving, deleting and recovery
 * from damaged content. The store is static and keeps its values in memory, so each fixture points
 * it at its own directory, and tests call ReloadForTest to see what really reached the disk.
 * Changes stay in memory until Save.
 */
#include "platform/io/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/io/files.h"

namespace {

namespace fs = std::filesystem;
using Platform::Preferences;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests do not share a file.
    dir_ = std::string(QV_TEST_OUT_DIR) + "/prefs_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ + "/prefs.json";
    Preferences::SetPathForTest(path_);
  }
  void TearDown() override {
    Preferences::SetPathForTest({});
    fs::remove_all(dir_);
  }
  // Replaces the file behind the store's back, then reloads, since the values in memory would
  // otherwise still answer.
  void WriteRaw(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    Preferences::ReloadForTest();
  }
  std::string dir_, path_;
};

TEST_F(PreferencesTest, StringsAndIntsSurviveASave) {
  EXPECT_FALSE(Preferences::HasKey("UserId"));
  EXPECT_EQ(Preferences::GetString("UserId", "none"), "none");
  Preferences::SetString("UserId", "hash-1234");
  Preferences::SetInt("Volume", -7);
  Preferences::SetString("Name", "雲海");
  EXPECT_TRUE(Preferences::Dirty());
  ASSERT_TRUE(Preferences::Save());
  EXPECT_FALSE(Preferences::Dirty());

  Preferences::ReloadForTest();
  EXPECT_EQ(Preferences::GetString("UserId"), "hash-1234");
  EXPECT_EQ(Preferences::GetInt("Volume"), -7);
  EXPECT_EQ(Preferences::GetString("Name"), "雲海");
  // The wrong type gives the fallback.
  EXPECT_EQ(Preferences::GetInt("UserId", 99), 99);
  EXPECT_FALSE(Preferences::FindString("Volume"));

  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // holds the login hash
}

TEST_F(PreferencesTest, UnsavedChangesAreNotOnDisk) {
  Preferences::SetString("QvId", "A");
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetString("QvId", "B");
  Preferences::ReloadForTest();  // drops the unsaved change
  EXPECT_EQ(Preferences::GetString("QvId"), "A");
}

TEST_F(PreferencesTest, DeleteKeyAndAll) {
  Preferences::SetString("a", "1");
  Preferences::SetInt("b", 2);
  Preferences::DeleteKey("a");
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(Preferences::HasKey("b"));
  ASSERT_TRUE(Preferences::Save());
  Preferences::DeleteAll();
  // The key "b" is already in the file, so without this second save the reload would bring it
  // back.
  ASSERT_TRUE(Preferences::Save());
  Preferences::ReloadForTest();
  EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, DamagedFilesGiveAnEmptyStore) {
  // In the last text, 99999999999 is beyond a 32-bit int and 1.5 is no integer. Both entries are
  // dropped singly, and "ok" beside them is kept.
  const char* files[] = {"not json", "[1,2,3]", "{\"a\": ", "",
                         "{\"big\": 99999999999, \"f\": 1.5, \"ok\": 3}"};
  for (const char* text : files) {
    WriteRaw(text);
    EXPECT_FALSE(Preferences::HasKey("a")) << text;
    EXPECT_FALSE(Preferences::HasKey("big")) << text;
    EXPECT_FALSE(Preferences::HasKey("f")) << text;
  }
  EXPECT_EQ(Preferences::GetInt("ok"), 3);
  // And the store still saves over the damage.
  Preferences::SetString("x", "y");
  ASSERT_TRUE(Preferences::Save());
  Preferences::ReloadForTest();
  EXPECT_EQ(Preferences::GetString("x"), "y");
}

TEST_F(PreferencesTest, InvalidUtf8ValueDoesNotBreakSave) {
  // The byte 0xFF never occurs in UTF-8. Only the key is checked after the reload, not the text
  // that was stored for it.
  Preferences::SetString("bad", "a\xFF");
  ASSERT_TRUE(Preferences::Save());
  Preferences::ReloadForTest();
  EXPECT_TRUE(Preferences::HasKey("bad"));
}

}  // namespace
