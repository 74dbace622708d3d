/*
 * Runs the file helper against real folders: whole-file reads and writes, text with a byte order
 * mark, folder handling, and the seekable Reader and Writer with their background transfers. Each
 * test works in a folder below the data path that carries the test's name, is emptied before it
 * and removed after it. Failure is expected as an empty optional, false or -1, and an empty file
 * must stay distinct from a missing one.
 */
#include "framework/util/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Qv::File;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A value already in the environment wins. The variable has to be set before the paths are
    // reset and DataPath is asked for.
    if (std::getenv("QV_DATA_DIR") == nullptr) setenv("QV_DATA_DIR", QV_TEST_OUT_DIR "/data", 1);
    File::ResetPathsForTest();
    dir_ = File::DataPath() + "file_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an interrupted run would break the checks for missing files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(FileTest, FoldersEndInSlash) {
  EXPECT_EQ(File::DataPath().back(), '/');
  EXPECT_TRUE(File::ExistDirectory(File::DataPath()));
  EXPECT_EQ(File::TempDataPath().back(), '/');
  EXPECT_EQ(File::StreamAssetPath().back(), '/');
  EXPECT_EQ(File::StreamAssetPath().find("jar:file://"), std::string::npos);
}

TEST_F(FileTest, ReadWriteBytes) {
  const std::string f = dir_ + "/a/b/data.bin";
  EXPECT_FALSE(File::Read(f).has_value());  // missing is none, not empty
  EXPECT_FALSE(File::Exist(f));
  const std::vector<uint8_t> data = {0, 1, 2, 255};
  // Neither a nor b exists yet, so Write has to create the parent folders itself.
  ASSERT_TRUE(File::Write(f, data));
  EXPECT_TRUE(File::Exist(f));
  EXPECT_FALSE(File::Exist(dir_ + "/a/b"));  // a folder is not a file
  EXPECT_TRUE(File::ExistDirectory(dir_ + "/a/b"));
  EXPECT_EQ(File::Read(f).value(), data);
  EXPECT_EQ(File::GetSize(f).value(), 4);
  ASSERT_TRUE(File::Write(f, std::vector<uint8_t>{}));
  ASSERT_TRUE(File::Read(f).has_value());
  EXPECT_TRUE(File::Read(f)->empty());
  File::Delete(f);
  EXPECT_FALSE(File::Exist(f));
  File::Delete(f);  // twice is fine
  EXPECT_FALSE(File::GetSize(f).has_value());
}

TEST_F(FileTest, TextHasBomAndUnchangedTextIsNotRewritten) {
  const std::string f = dir_ + "/t.txt";
  ASSERT_TRUE(File::WriteText(f, "雲海"));
  // The mark is checked on the raw bytes because ReadText strips it.
  const auto raw = File::Read(f).value();
  ASSERT_GE(raw.size(), 3u);
  EXPECT_EQ(raw[0], 0xEF);
  EXPECT_EQ(raw[1], 0xBB);
  EXPECT_EQ(raw[2], 0xBF);
  EXPECT_EQ(File::ReadText(f).value(), "雲海");

  // A time far in the past serves as a marker: a skipped write leaves it alone, a real one
  // replaces it.
  const auto old_time = std::chrono::system_clock::time_point(std::chrono::seconds(1000000000));
  ASSERT_TRUE(File::SetTime(f, old_time));
  ASSERT_TRUE(File::WriteText(f, "雲海"));
  EXPECT_EQ(File::GetTime(f).value(), old_time);
  ASSERT_TRUE(File::WriteText(f, "changed"));
  EXPECT_NE(File::GetTime(f).value(), old_time);
  EXPECT_EQ(File::ReadText(f).value(), "changed");

  // A file without a byte order mark reads as it is.
  ASSERT_TRUE(File::Write(dir_ + "/plain.txt", std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(File::ReadText(dir_ + "/plain.txt").value(), "hi");
  EXPECT_FALSE(File::ReadText(dir_ + "/none.txt").has_value());
}

TEST_F(FileTest, CreateDirectoryKeepsDottedFolderNames) {
  struct Case {
    std::string path;
  };
  // A dot in the last folder name must not be taken for a file extension, and a trailing slash
  // must not matter.
  const Case cases[] = {{dir_ + "/a/b"}, {dir_ + "/com.example.game/v1.2"}, {dir_ + "/x/y.z/"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(File::CreateDirectory(c.path)) << c.path;
    EXPECT_TRUE(File::ExistDirectory(c.path)) << c.path;
  }
  // Only the parent folders are made; the last part is taken as a file name and not created.
  EXPECT_TRUE(File::CreateDirectoryForFile(dir_ + "/p/q/c.bin"));
  EXPECT_TRUE(File::ExistDirectory(dir_ + "/p/q"));
  EXPECT_FALSE(fs::exists(dir_ + "/p/q/c.bin"));
  ASSERT_TRUE(File::Write(dir_ + "/ver.1.0/file.name.txt", std::vector<uint8_t>{1}));
  EXPECT_TRUE(File::Exist(dir_ + "/ver.1.0/file.name.txt"));
}

TEST_F(FileTest, DeleteDirectoryOnlyInsideDataFolder) {
  ASSERT_TRUE(File::CreateDirectory(dir_ + "/sub/deeper"));
  ASSERT_TRUE(File::Write(dir_ + "/sub/deeper/f", std::vector<uint8_t>{1}));
  EXPECT_TRUE(File::DeleteDirectory(dir_ + "/sub"));
  EXPECT_FALSE(File::ExistDirectory(dir_ + "/sub"));
  EXPECT_FALSE(File::DeleteDirectory(dir_ + "/sub"));  // already gone
  // This folder lies beside the default data folder, not below it, so the deletion must be refused
  // and the content left.
  const std::string outside = QV_TEST_OUT_DIR "/file_test_outside";
  fs::create_directories(outside);
  EXPECT_FALSE(File::DeleteDirectory(outside));
  EXPECT_TRUE(fs::exists(outside));
  fs::remove_all(outside);
}

TEST_F(FileTest, ReaderBlockingAndAsync) {
  const std::string f = dir_ + "/r.bin";
  std::vector<uint8_t> data(100000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(File::Write(f, data));

  File::Reader r(f);
  ASSERT_TRUE(r.IsOpen());
  EXPECT_EQ(r.Length(), data.size());
  std::vector<uint8_t> head(10);
  // Offset 4 and count 6 put file bytes 0 to 5 into head[4] to head[9].
  EXPECT_EQ(r.Read(head, 4, 6), 6);
  EXPECT_EQ(head[4], data[0]);
  EXPECT_EQ(head[9], data[5]);
  // 5 + 6 = 11 is past the 10 bytes of the buffer, so nothing is read.
  EXPECT_EQ(r.Read(head, 5, 6), -1);  // outside the buffer
  ASSERT_TRUE(r.Seek(0));
  std::vector<uint8_t> all(data.size());
  // The buffer belongs to the background read until Reading turns false; comparing or freeing it
  // earlier would be a race.
  ASSERT_TRUE(r.ReadAsync(all, all.size()));
  while (r.Reading()) std::this_thread::yield();
  EXPECT_EQ(all, data);
  r.Close();
  EXPECT_FALSE(r.IsOpen());
  EXPECT_EQ(r.Read(head, 1), -1);
  EXPECT_FALSE(r.ReadAsync(head, 1));

  File::Reader missing(dir_ + "/missing");
  EXPECT_FALSE(missing.IsOpen());
}

TEST_F(FileTest, WriterSeekExtendsAndKeepMode) {
  const std::string f = dir_ + "/w.bin";
  const std::vector<uint8_t> a = {1, 2, 3};  // outlives the writer and its background write
  {
    File::Writer w(f, true);
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.Length(), 0);
    // Seeking past the end grows the file to position + 1, here 11 bytes. The 3 bytes written from
    // position 10 then end at 13.
    ASSERT_TRUE(w.Seek(10));
    EXPECT_EQ(w.Length(), 11);
    EXPECT_EQ(w.Write(a), 3);
    EXPECT_EQ(w.Length(), 13);
    // Takes 2 bytes of a from offset 1, which brings the file to 13 + 2 = 15.
    ASSERT_TRUE(w.WriteAsync(a, 1, 2));
    // Close waits for the transfer under way.
  }
  EXPECT_EQ(File::GetSize(f).value(), 15);
  {
    File::Writer w(f, false);  // keeps the content
    EXPECT_EQ(w.Length(), 15);
    // The four bytes that remain are zeros because they lie in the gap that Seek(10) opened.
    ASSERT_TRUE(w.SetLength(4));
  }
  EXPECT_EQ(File::Read(f).value(), (std::vector<uint8_t>{0, 0, 0, 0}));
  { File::Writer w(f, true); }
  // Opening with true drops the old content even when nothing is written, while false kept the 15
  // bytes.
  EXPECT_EQ(File::GetSize(f).value(), 0);
}

}  // namespace
