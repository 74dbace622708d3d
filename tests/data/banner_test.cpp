// Banners: download by commit id, the local copy and its index, the scene cache, and what the server
// may not make the client do (leave the banner folder, put odd parts into the address, keep a file
// that is no picture).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/asset/asset_error.h"
#include "data/banner/banner_manager.h"
#include "data/banner/banner_tex.h"
#include "data/loader/loader_banner.h"
#include "data/loader_test_fixture.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "platform/io/files.h"
#include "platform/gfx/png.h"

namespace {

using Loader::Banner;

// Sets up the banner address and an empty index around the loader fixture. Serve puts pictures on
// the test server, and Local reads back what the client kept, so a test can compare the two byte
// for byte.
class BannerTest : public LoaderTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the set-up would go on with a broken fixture.
    if (HasFatalFailure()) return;
    // The 1 makes setenv replace a value that the environment already has.
    setenv("UNKAI_BANNER_URL", (Asset::System::ServerPath() + "banner/").c_str(), 1);
    ServerSetting::Create();
    BannerManager::Clear();
    SaveLoad::Save();  // no index left in the stored record by an earlier test
  }
  // Undoes SetUp before the base fixture goes. The variable is removed so that later tests in the
  // same process do not see it.
  void TearDown() override {
    ServerSetting::Destroy();
    unsetenv("UNKAI_BANNER_URL");
    BannerManager::Clear();
    Fixture::TearDown();
  }

  // A w x h PNG served as banner/<commit>/<file>; returns its bytes.
  std::vector<uint8_t> Serve(const std::string& commit, const std::string& file, int w, int h,
                             uint8_t shade) {
    // All four channels get the same shade, alpha included. The cast comes first so that the
    // product is computed as size_t.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, shade);
    const std::string dir = server_dir_ + "/banner/" + commit;
    EXPECT_TRUE(Platform::Files::CreateDirectories(dir));
    EXPECT_TRUE(Platform::WritePng(dir + "/" + file, w, h, rgba.data()));
    // Returns the encoded file, not the pixels, because the local copy is expected to hold the PNG
    // as served.
    return *Platform::Files::ReadAll(dir + "/" + file);
  }
  // A missing copy gives an empty vector, so a comparison fails normally instead of reading an
  // empty optional.
  static std::vector<uint8_t> Local(const std::string& file) {
    auto v = Platform::Files::ReadAll(BannerManager::LocalPath(file));
    return v ? *v : std::vector<uint8_t>{};
  }
};

TEST_F(BannerTest, FirstLoadDownloadsKeepsTheCopyAndLaterScenesReadIt) {
  const auto png = Serve("c1", "top.png", 12, 6, 200);
  auto tex = Banner::LoadAsync("top.png", "c1");
  EXPECT_FALSE(tex->Ready());
  // Same scene: the same object, no second request.
  EXPECT_EQ(Banner::LoadAsync("top.png", "c1"), tex);
  EXPECT_EQ(Loader::System::RequestCount(), 1);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(tex->Ready());
  EXPECT_EQ(tex->Tex().W, 12.0f);
  EXPECT_EQ(tex->Tex().H, 6.0f);
  ASSERT_NE(tex->Tex().Tex, nullptr);
  EXPECT_EQ(tex->Tex().X1, 1.0f);
  EXPECT_EQ(Hits("banner/c1/top.png"), 1);
  EXPECT_EQ(Local("top.png"), png);
  EXPECT_TRUE(BannerManager::IsLatest("top.png"));

  // The index went into the settings record's list.
  const auto saved = BannerManager::Save();
  // One banner was loaded, so the index holds one entry: the plain name, its commit id and the
  // latest mark.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], (BannerManager::BannerData{"top.png", "c1", true}));
  // ... and the record was stored: a fresh load of it brings the index back.
  BannerManager::Clear();
  SaveLoad::Load();
  EXPECT_TRUE(BannerManager::IsLatest("top.png"));

  ChangeScene("B");
  auto again = Banner::LoadAsync("top.png", "c1");
  // The first texture is still held here. A different object therefore means that the scene change
  // emptied the cache, while the local copy spares a second download.
  EXPECT_NE(again, tex);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(again->Ready());
  EXPECT_EQ(Hits("banner/c1/top.png"), 1);  // from the copy
}

TEST_F(BannerTest, NewCommitOrLostCopyDownloadsAgain) {
  Serve("c1", "top.png", 4, 4, 10);
  const auto v2 = Serve("c2", "top.png", 8, 4, 90);
  // The lambda's capture holds the texture while Until runs and lets it go at the end of the
  // statement.
  ASSERT_TRUE(Until([t = Banner::LoadAsync("top.png", "c1")] { return t->Ready(); }));
  ChangeScene("B");
  auto tex = Banner::LoadAsync("top.png", "c2");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(tex->Ready());
  EXPECT_EQ(tex->Tex().W, 8.0f);
  EXPECT_EQ(Hits("banner/c2/top.png"), 1);
  // Both commits use the same file name, so the new picture replaces the old copy.
  EXPECT_EQ(Local("top.png"), v2);

  // The store folder was wiped: same commit, but the copy is gone.
  ASSERT_TRUE(Platform::Files::RemoveFile(BannerManager::LocalPath("top.png")));
  ChangeScene("A");
  auto after_wipe = Banner::LoadAsync("top.png", "c2");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(after_wipe->Ready());
  EXPECT_EQ(Hits("banner/c2/top.png"), 2);
}

// File and commit are treated differently. A file name is cut down to its last part, so
// "promo/2026/top.png" becomes "top.png", and it is refused if that part is empty, is ".." or
// holds a backslash. A commit id is never trimmed: a slash, a question mark, a leading dot or an
// empty id refuses the whole request.
TEST_F(BannerTest, ServerNamesNeverLeaveTheBannerFolderOrBendTheAddress) {
  Serve("c1", "top.png", 4, 4, 1);
  struct Case {
    const char* file;
    const char* commit;
    const char* kept_as;  // the name used, or null when refused
  };
  const Case cases[] = {
      {"../../top.png", "c1", "top.png"},
      {"promo/2026/top.png", "c1", "top.png"},
      {"..", "c1", nullptr},
      {"promo/..", "c1", nullptr},
      {"", "c1", nullptr},
      {"dir/", "c1", nullptr},
      {"a\\b.png", "c1", nullptr},
      {"top.png", "../c1", nullptr},
      {"top.png", "c1/../../x", nullptr},
      {"top.png", "c1?x=1", nullptr},
      {"top.png", "", nullptr},
      {"top.png", ".hidden", nullptr},
  };
  for (const Case& c : cases) {
    // The scene changes drop cached textures and Clear drops the index, so each case starts with
    // an unknown banner. Without this the second accepted case could reuse the first one's result.
    ChangeScene("B");
    ChangeScene("A");
    BannerManager::Clear();
    auto tex = Banner::LoadAsync(c.file, c.commit);
    ASSERT_TRUE(Settle());
    if (c.kept_as) {
      EXPECT_TRUE(tex->Ready()) << c.file;
      EXPECT_NE(BannerManager::GetData(c.kept_as), nullptr) << c.file;
    } else {
      EXPECT_TRUE(tex->Failed()) << c.file << " " << c.commit;
      EXPECT_FALSE(tex->Ready()) << c.file << " " << c.commit;
      // A refused request must leave no entry behind, or the bad name would end up in the saved
      // settings.
      EXPECT_TRUE(BannerManager::Save().empty()) << c.file << " " << c.commit;
    }
  }
  // Only the address of the plain name was ever asked for.
  EXPECT_EQ(Hits("banner/c1/top.png"), 2);
  EXPECT_FALSE(Platform::Files::IsFile(BannerManager::Folder() + "../top.png"));
}

TEST_F(BannerTest, FailedDownloadRaisesTheLatchAndRepeatsAfterAcknowledgement) {
  Serve("c1", "top.png", 4, 4, 1);
  // One failure is prepared, so the request after Retry succeeds and the total is two.
  FailNext("banner/c1/top.png", 1);
  auto tex = Banner::LoadAsync("top.png", "c1");
  ASSERT_TRUE(Until([] { return Asset::Error::Active(); }));
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Hits("banner/c1/top.png"), 1);  // nothing more while the latch is up
  EXPECT_FALSE(tex->Ready());
  Asset::Error::Retry();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(tex->Ready());
  EXPECT_EQ(Hits("banner/c1/top.png"), 2);
  EXPECT_EQ(Loader::System::PoolCount(), 4);  // the retry gave no reader back twice
}

TEST_F(BannerTest, PictureThatDoesNotDecodeIsNotKept) {
  Serve("c1", "top.png", 4, 4, 1);
  // The data begins with the signature and header form that HeaderSize accepts, so it can pass the
  // size check and has to be caught when the picture is decoded.
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0,
                                     13,   'I', 'H', 'D', 'R',  0,    0,    0,    4, 0, 0,
                                     0,    4,   8,   6,   0,    0,    0,    1,    2, 3};
  ServeInstead("banner/c1/top.png", 1, junk);
  auto tex = Banner::LoadAsync("top.png", "c1");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(tex->Failed());
  EXPECT_FALSE(tex->Ready());
  // Neither the file nor a latest mark may remain; otherwise the next scene would take the broken
  // copy for a good one.
  EXPECT_FALSE(BannerManager::IsExist("top.png"));
  EXPECT_FALSE(BannerManager::IsLatest("top.png"));
  // The next scene tries again and gets the real picture.
  ChangeScene("B");
  auto again = Banner::LoadAsync("top.png", "c1");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(again->Ready());
}

TEST_F(BannerTest, UnreadableCopyMarkedLatestIsFetchedAgain) {
  const auto png = Serve("c1", "top.png", 4, 4, 1);
  ASSERT_TRUE(Until([t = Banner::LoadAsync("top.png", "c1")] { return t->Ready(); }));
  const std::vector<uint8_t> broken = {1, 2, 3};
  // The copy is overwritten while its latest mark stays. The next load tries the local file,
  // cannot decode it and turns to the server, which accounts for the second hit and the restored
  // bytes.
  ASSERT_TRUE(
      Platform::Files::AtomicWrite(BannerManager::LocalPath("top.png"), std::span<const uint8_t>(broken)));
  ChangeScene("B");
  auto tex = Banner::LoadAsync("top.png", "c1");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(tex->Ready());
  EXPECT_EQ(Hits("banner/c1/top.png"), 2);
  EXPECT_EQ(Local("top.png"), png);
  EXPECT_TRUE(BannerManager::IsLatest("top.png"));
}

TEST_F(BannerTest, IndexRules) {
  // This test writes a copy directly, without a download, so it has to make the folder itself.
  ASSERT_TRUE(Platform::Files::CreateDirectories(BannerManager::Folder()));
  const std::vector<uint8_t> some = {1};
  ASSERT_TRUE(
      Platform::Files::AtomicWrite(BannerManager::LocalPath("here.png"), std::span<const uint8_t>(some)));
  struct Case {
    const char* what;
    BannerManager::BannerData before;  // empty name: unknown
    const char* name;
    const char* commit;
    bool latest_after;
  };
  // The latest mark survives Update when three things hold: it was set before, the commit id is
  // the same, and the file exists. The other rows break one of these, or start from an empty
  // index.
  const Case cases[] = {
      {"unknown", {}, "here.png", "c1", false},
      {"latest, same commit, file there", {"here.png", "c1", true}, "here.png", "c1", true},
      {"latest, new commit", {"here.png", "c1", true}, "here.png", "c2", false},
      {"not latest, same commit", {"here.png", "c1", false}, "here.png", "c1", false},
      {"latest, file gone", {"gone.png", "c1", true}, "gone.png", "c1", false},
  };
  for (const Case& c : cases) {
    BannerManager::Load(c.before.Name.empty() ? std::vector<BannerManager::BannerData>{}
                                              : std::vector<BannerManager::BannerData>{c.before});
    BannerManager::Update(c.name, c.commit);
    // Update adds an unknown name, so an entry must exist in all cases. The check is an ASSERT
    // because the next line dereferences the result.
    ASSERT_NE(BannerManager::GetData(c.name), nullptr) << c.what;
    EXPECT_EQ(BannerManager::GetData(c.name)->CommitId, c.commit) << c.what;
    EXPECT_EQ(BannerManager::IsLatest(c.name), c.latest_after) << c.what;
  }
  // A later record of a name replaces an earlier one; names that are not plain are dropped.
  BannerManager::Load({{"a.png", "1", false}, {"../x.png", "1", true}, {"a.png", "2", true}});
  const auto list = BannerManager::Save();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (BannerManager::BannerData{"a.png", "2", true}));
}

TEST(BannerTexHeader, SizeComesFromTheHeaderAndIsBounded) {
  struct Case {
    const char* what;
    uint32_t w, h;
    bool signature;
    bool ok;
  };
  // The limit of 4096 is inclusive on both sides: 4096 x 4096 passes and a width of 4097 does not.
  const Case cases[] = {
      {"plain", 640, 200, true, true},     {"zero width", 0, 10, true, false},
      {"too wide", 4097, 10, true, false}, {"not a PNG", 10, 10, false, false},
      {"largest", 4096, 4096, true, true},
  };
  for (const Case& c : cases) {
    // These 16 bytes come before the size. Width and height follow as four bytes each, highest
    // byte first, so 640 is added as 0, 0, 2, 0x80 and the header ends at 24 bytes.
    std::vector<uint8_t> d = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!c.signature) d[1] = 'X';
    for (uint32_t v : {c.w, c.h}) {
      for (int s = 24; s >= 0; s -= 8) d.push_back(static_cast<uint8_t>(v >> s));
    }
    int w = 0, h = 0;
    EXPECT_EQ(BannerTex::HeaderSize(d, w, h), c.ok) << c.what;
    // The sizes are compared for accepted headers alone; what w and h hold after a refusal is left
    // open.
    if (c.ok) {
      EXPECT_EQ(w, static_cast<int>(c.w)) << c.what;
      EXPECT_EQ(h, static_cast<int>(c.h)) << c.what;
    }
    // Twenty bytes still hold the full width but none of the height, so even the valid headers
    // must now be refused.
    d.resize(20);
    EXPECT_FALSE(BannerTex::HeaderSize(d, w, h)) << c.what << " cut short";
  }
}

}  // namespace
