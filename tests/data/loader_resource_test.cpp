// The resource loaders: the per-scene atlas cache, shared Ae bytes, byte files and the package loads,
// over a real asset pack served on loopback.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset/asset_error.h"
#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_bytes.h"
#include "data/loader/loader_pkg_ae_player.h"
#include "data/loader/loader_pkg_atlas.h"
#include "data/loader_test_fixture.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/util/binary_reader.h"
#include "platform/host/package.h"

namespace {

const std::vector<uint8_t> kScript = {'T', 'U', 'T', 'O', 1, 2, 3, 4};

class LoaderResourceTest : public LoaderTest::Fixture {
 protected:
  AssetPackContent::Pack MakePack() override {
    AssetPackContent::Pack pack = Fixture::MakePack();
    auto& atlases = pack.groups[static_cast<size_t>(Asset::Group::Atlas)];
    atlases.push_back({"Kui.bytes", LoaderContent::LoadScreenAtlas(), static_cast<int>(Id::Atlas::Kui)});
    atlases.push_back({"Title.bytes", {'Q', 'v', '1', 0, 9, 9}, static_cast<int>(Id::Atlas::Title)});
    auto& aes = pack.groups[static_cast<size_t>(Asset::Group::Ae)];
    aes.push_back({"Home.bytes", LoaderContent::LoadScreenAe(), static_cast<int>(Id::Ae::Home)});
    aes.push_back({"Result.bytes", {'n', 'o', 't', ' ', 'a', 'e'}, static_cast<int>(Id::Ae::Result)});
    pack.groups[static_cast<size_t>(Asset::Group::Bytes)].push_back(
        {"Tutorial_Script01_Home01.bytes", kScript, static_cast<int>(Id::Bytes::Tutorial_Script01_Home01)});
    return pack;
  }

  // Damages the stored copy of an item so that any later read of it from the store fails its check
  // (and raises the error latch): a way to see whether a load reads the file again.
  void CorruptStored(const std::string& name) {
    const auto& item = Laid(name);
    Platform::FileStream f;
    ASSERT_TRUE(f.Open(LocalFile("data.bin"), Platform::FileStream::Mode::WRITE_KEEP));
    ASSERT_TRUE(f.Seek(item.Pos + 2));
    const uint8_t junk[2] = {0xDE, 0xAD};
    ASSERT_EQ(f.Write(junk, 2), 2);
  }
};

TEST_F(LoaderResourceTest, AtlasIsSharedWithinASceneAndReadAgainAfterIt) {
  auto a = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->Ready());
  EXPECT_TRUE(Loader::System::Loading());
  auto b = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  EXPECT_EQ(a, b);
  EXPECT_EQ(Loader::System::RequestCount(), 1);  // one read for both
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(a->Ready());
  EXPECT_EQ(a->Length(), 8);
  EXPECT_EQ(Hits(ItemPath("LoadScreen.bytes")), 1);
  EXPECT_EQ(Loader::Atlas::Cached(static_cast<int>(Id::Atlas::LoadScreen)), a);

  ChangeScene("B");
  EXPECT_EQ(Loader::Atlas::Cached(static_cast<int>(Id::Atlas::LoadScreen)), nullptr);
  auto c = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  EXPECT_NE(c, a);
  EXPECT_TRUE(a->Ready());  // what was handed out stays with its owner
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(c->Ready());
  EXPECT_EQ(Hits(ItemPath("LoadScreen.bytes")), 1);  // from the store this time
}

TEST_F(LoaderResourceTest, ByNameAndByIdGiveTheSameAtlas) {
  auto by_name = Loader::Atlas::LoadAsync("Kui");
  auto by_id = Loader::Atlas::LoadAsync(Id::Atlas::Kui);
  EXPECT_EQ(by_name, by_id);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(by_id->Ready());
}

TEST_F(LoaderResourceTest, LoadsThatCannotSucceedFailWithoutHoldingTheQueue) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<Qv::Atlas>()> load;
  };
  const Case cases[] = {
      {"unknown name", [] { return Loader::Atlas::LoadAsync("NoSuchAtlas"); }},
      {"UNDEFINE", [] { return Loader::Atlas::LoadAsync(Id::Atlas::UNDEFINE); }},
      {"slot without a file", [] { return Loader::Atlas::LoadAsync(Id::Atlas::InGameUI); }},
      {"file that does not parse", [] { return Loader::Atlas::LoadAsync(Id::Atlas::Title); }},
  };
  for (const Case& c : cases) {
    auto atlas = c.load();
    ASSERT_TRUE(Settle()) << c.what;
    EXPECT_FALSE(atlas->Ready()) << c.what;
    EXPECT_TRUE(atlas->Failed()) << c.what;
    // An unknown name does not fall back on slot 0: nothing is cached there by it.
    if (std::string(c.what) == "unknown name") {
      EXPECT_EQ(Loader::Atlas::Cached(0), nullptr);
    }
  }
  EXPECT_FALSE(Asset::Error::Active());
}

TEST_F(LoaderResourceTest, ClearedSlotIsRefilledByTheRunningRequest) {
  const int id = static_cast<int>(Id::Atlas::LoadScreen);
  auto a = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  Loader::Atlas::Clear(Id::Atlas::LoadScreen);
  EXPECT_EQ(Loader::Atlas::Cached(id), nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Loader::Atlas::Cached(id), a);

  // A deleted atlas stays cached until its slot is cleared.
  a->Delete();
  EXPECT_EQ(Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen), a);
  Loader::Atlas::Clear("LoadScreen");
  auto fresh = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  EXPECT_NE(fresh, a);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(fresh->Ready());
}

TEST_F(LoaderResourceTest, AePlayerWaitsForEveryAtlasBeforeItIsBuilt) {
  auto atlas = Qv::Atlas::Create();  // not loaded yet
  auto ae = Loader::AePlayer::LoadAsync(Id::Ae::LoadScreen, atlas);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_FALSE(ae->Ready());
  EXPECT_EQ(ae->Model(), nullptr);  // not parsed
  EXPECT_TRUE(Loader::System::Loading());
  ASSERT_TRUE(atlas->SetData(LoaderContent::LoadScreenAtlas()));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(ae->Ready());
  EXPECT_FALSE(ae->Active);  // not started: the caller plays it
  EXPECT_EQ(ae->Length(), 8);
  EXPECT_EQ(ae->GetLayerNo("L"), AeId::LoadScreen::L);
}

TEST_F(LoaderResourceTest, AePlayerFailsWhenItsAtlasFailsOrItsFileIsMissing) {
  auto bad_atlas = Loader::Atlas::LoadAsync(Id::Atlas::Title);
  auto good_atlas = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  auto with_bad =
      Loader::AePlayer::LoadAsync(Id::Ae::LoadScreen, Loader::AePlayer::Atlases{good_atlas, bad_atlas});
  auto missing = Loader::AePlayer::LoadAsync("NoSuchAe", good_atlas);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(with_bad->LoadFailed());
  EXPECT_TRUE(missing->LoadFailed());
  EXPECT_FALSE(with_bad->Ready());
}

TEST_F(LoaderResourceTest, RecycledBytesAreSharedAndPlainLoadsReadAgain) {
  const int id = static_cast<int>(Id::Ae::Home);
  auto atlas = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  // A recycle read and a plain load queued behind it: the second waits for the first's bytes
  // instead of reading, so it gives its reader back at once.
  auto first = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas, true);
  auto second = Loader::AePlayer::LoadAsync("Home", atlas, false);
  Loader::System::Update();
  EXPECT_EQ(Loader::System::PoolCount(), 2);  // the atlas and the first read; the second holds none
  ASSERT_NE(Loader::AePlayer::Cached(id), nullptr);
  EXPECT_TRUE(Loader::AePlayer::Cached(id)->Loading);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(first->Ready());
  ASSERT_TRUE(second->Ready());
  ASSERT_NE(Loader::AePlayer::Cached(id)->Bytes, nullptr);
  EXPECT_FALSE(Loader::AePlayer::Cached(id)->Loading);

  // With the store damaged, a load that takes the kept bytes still succeeds and raises nothing.
  CorruptStored("Home.bytes");
  const int errors = Asset::Error::SetCount();
  auto third = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas, false);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(third->Ready());
  EXPECT_EQ(Asset::Error::SetCount(), errors);

  // A new scene keeps nothing: this load reads the damaged copy, which raises the latch; after the
  // acknowledgement the item is fetched again and the load completes.
  ChangeScene("B");
  auto fourth = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas, false);
  ASSERT_TRUE(Until([] { return Asset::Error::Active(); }));
  EXPECT_EQ(Asset::Error::SetCount(), errors + 1);
  Asset::Error::Retry();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(fourth->Ready());
  // A plain load publishes nothing.
  EXPECT_EQ(Loader::AePlayer::Cached(id)->Bytes, nullptr);
  EXPECT_FALSE(Loader::AePlayer::Cached(id)->Loading);
}

TEST_F(LoaderResourceTest, WaitingLoadSurvivesASceneChangeDuringTheSharedRead) {
  auto atlas = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  ASSERT_TRUE(Settle());
  auto first = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas, true);
  auto second = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas, false);
  Loader::System::Update();  // the first reads (the item is not installed yet), the second waits
  ChangeScene("B");          // the cache is renewed before the read ends
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(first->Ready());
  EXPECT_TRUE(second->Ready());
  EXPECT_EQ(Hits(ItemPath("Home.bytes")), 1);
}

// Players of one file on one atlas list share a single parsed model in a scene, recycled or not;
// another atlas list, a new scene or sharing switched off give models of their own.
TEST_F(LoaderResourceTest, PlayersOfOneFileShareOneParsedModelPerAtlasList) {
  auto atlas = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  auto other_atlas = Loader::Atlas::LoadAsync(Id::Atlas::Kui);
  std::vector<std::shared_ptr<Qv::AePlayer>> same;
  for (int i = 0; i < 6; ++i) same.push_back(Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas, i == 3));
  auto other = Loader::AePlayer::LoadAsync(Id::Ae::Home, other_atlas, false);
  auto two = Loader::AePlayer::LoadAsync(Id::Ae::Home, Loader::AePlayer::Atlases{atlas, other_atlas}, false);
  ASSERT_TRUE(Settle());
  for (const auto& p : same) {
    ASSERT_TRUE(p->Ready());
    EXPECT_EQ(p->Model(), same[0]->Model());
    EXPECT_FALSE(p->Active);
  }
  ASSERT_TRUE(other->Ready());
  ASSERT_TRUE(two->Ready());
  EXPECT_NE(other->Model(), same[0]->Model());
  EXPECT_NE(two->Model(), same[0]->Model());
  EXPECT_NE(two->Model(), other->Model());
  // Each player keeps its own layer objects and timeline on the shared model.
  EXPECT_NE(same[0]->ItemPtr(0), same[1]->ItemPtr(0));
  same[0]->Play();
  EXPECT_TRUE(same[0]->Active);
  EXPECT_FALSE(same[1]->Active);
  ASSERT_NE(Loader::AePlayer::Cached(static_cast<int>(Id::Ae::Home)), nullptr);
  EXPECT_EQ(Loader::AePlayer::Cached(static_cast<int>(Id::Ae::Home))->Models.size(), 3u);

  // A new scene parses again (its atlases are new objects too).
  ChangeScene("B");
  auto atlas_b = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  auto after = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas_b, false);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(after->Ready());
  EXPECT_NE(after->Model(), same[0]->Model());

  Loader::AePlayer::SetShareModels(false);
  auto own1 = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas_b, false);
  auto own2 = Loader::AePlayer::LoadAsync(Id::Ae::Home, atlas_b, false);
  ASSERT_TRUE(Settle());
  Loader::AePlayer::SetShareModels(true);
  ASSERT_TRUE(own1->Ready());
  ASSERT_TRUE(own2->Ready());
  EXPECT_NE(own1->Model(), own2->Model());
  EXPECT_NE(own1->Model(), after->Model());
}

// A shared parse that fails leaves nobody waiting: every player of that file fails on its own and
// nothing stays announced in the cache.
TEST_F(LoaderResourceTest, AFailedSharedParseFailsEveryWaiterAndLeavesNothingCached) {
  auto atlas = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  std::vector<std::shared_ptr<Qv::AePlayer>> bad;
  for (int i = 0; i < 4; ++i) bad.push_back(Loader::AePlayer::LoadAsync(Id::Ae::Result, atlas, false));
  ASSERT_TRUE(Settle());
  for (const auto& p : bad) {
    EXPECT_TRUE(p->LoadFailed());
    EXPECT_FALSE(p->Ready());
  }
  ASSERT_NE(Loader::AePlayer::Cached(static_cast<int>(Id::Ae::Result)), nullptr);
  EXPECT_TRUE(Loader::AePlayer::Cached(static_cast<int>(Id::Ae::Result))->Models.empty());
}

TEST_F(LoaderResourceTest, ByteFileIsReadyOnlyOnceRead) {
  auto bytes = Loader::Bytes::LoadAsync(Id::Bytes::Tutorial_Script01_Home01);
  EXPECT_FALSE(bytes->Ready());
  auto by_name = Loader::Bytes::LoadAsync("Tutorial_Script01_Home01");
  EXPECT_NE(bytes, by_name);  // no cache
  auto missing = Loader::Bytes::LoadAsync("NoSuchScript");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(bytes->Ready());
  EXPECT_EQ(std::vector<uint8_t>(bytes->Data().begin(), bytes->Data().end()), kScript);
  ASSERT_TRUE(by_name->Ready());
  EXPECT_EQ(by_name->Size(), kScript.size());
  EXPECT_FALSE(missing->Ready());
}

TEST_F(LoaderResourceTest, PackageLoadsSynchronousAndQueued) {
  auto atlas = Loader::PkgAtlas::Load(Id::PkgAtlas::Connection);
  ASSERT_TRUE(atlas->Ready()) << atlas->ErrorText();
  auto ae = Loader::PkgAePlayer::Load(Id::PkgAe::Connection, atlas);
  ASSERT_TRUE(ae->Ready());
  EXPECT_FALSE(ae->Active);
  EXPECT_EQ(ae->GetLayerNo("Moj_Connect"), AeId::Connection::Moj_Connect);

  auto async_atlas = Loader::PkgAtlas::LoadAsync(Id::PkgAtlas::Loading);
  auto async_ae = Loader::PkgAePlayer::LoadAsync(Id::PkgAe::Connection, async_atlas);
  EXPECT_FALSE(async_atlas->Ready());
  EXPECT_FALSE(async_ae->Ready());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(async_atlas->Ready());
  EXPECT_TRUE(async_ae->Ready());
  EXPECT_EQ(Loader::System::PoolCount(), 4);
}

TEST_F(LoaderResourceTest, MissingPackageResourcesFailInsteadOfCrashing) {
  // "PkgAe/Terms" and "PkgAtlas/Terms" are not in the test package.
  EXPECT_TRUE(Loader::PkgAtlas::Load(Id::PkgAtlas::Terms)->Failed());
  EXPECT_TRUE(Loader::PkgAtlas::Load(Id::PkgAtlas::UNDEFINE)->Failed());
  EXPECT_TRUE(Loader::PkgAePlayer::Load(Id::PkgAe::Terms, nullptr)->LoadFailed());
  auto a = Loader::PkgAtlas::LoadAsync(Id::PkgAtlas::Terms);
  auto p = Loader::PkgAePlayer::LoadAsync(Id::PkgAe::UNDEFINE, nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(a->Failed());
  EXPECT_TRUE(p->LoadFailed());
}

}  // namespace
