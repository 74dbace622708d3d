// End to end: the start-up's content steps against the development server. The version check's answer
// builds the asset and master-data addresses, the asset set-up downloads the list and goes active, and
// the master file downloads, decodes and builds tables that hold what the server's world refers to.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/asset/asset_installer.h"
#include "data/master/master_base.h"
#include "data/settings/save_load.h"
#include "e2e_fixture.h"
#include "net/endpoints/api_version_check.h"
#include "tools/dev_server/dev_world.h"

namespace {

using namespace Network;

class E2eContentTest : public E2e::Fixture {
 protected:
  void SetUp() override {
    E2e::Fixture::SetUp();
    if (HasFatalFailure()) return;
    SaveLoad::Init();
    storage_ = E2e::Root() + "/assets_" + test_name_;
    Platform::Files::RemoveTree(storage_);
    Asset::Error::Retry();
  }

  // The version check, applied the way the start-up applies it.
  void CheckVersion() {
    Send<ApiCheckVersion>([](ApiCheckVersion& v) {
      const auto& r = v.Result();
      EXPECT_EQ(r.check, 0);
      EXPECT_EQ(r.pkgver.value_or(""), Qv::Define::VERSION)
          << "a package the server does not want stops start-up";
      Qv::Define::RES_VERSION = r.resver.value_or("");
      ServerSetting::SetMasterData(r.master_version.value_or(""));
      ServerSetting::SetUpRerource();
    });
  }

  bool StartAssets() {
    Asset::System::SetServerPath(ServerSetting::ResourceUrl());
    Asset::System::SetStoragePath(storage_);
    asset_init_ = Asset::System::Init();
    asset_init_.Resume();
    return RunUntil([] { return Asset::System::Active() || Asset::Error::Active(); }) &&
           Asset::System::Active();
  }

  static AssetPackContent::Pack ServedPack() {
    AssetPackContent::Pack pack;
    for (auto& f : LoaderContent::AssetFiles()) {
      pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
    }
    return pack;
  }

  std::string storage_;
};

TEST_F(E2eContentTest, VersionCheckBuildsTheAddressesTheServerServes) {
  CheckVersion();
  const std::string base = server_->BaseUrl();
  EXPECT_EQ(ServerSetting::ResourceUrl(), base + "resource/" + E2e::kResourceVersion + "/Android/");
  EXPECT_EQ(ServerSetting::MasterDataUrl(), base + "master/" + E2e::kMasterVersion + "/");
  EXPECT_EQ(ServerSetting::ApiUrl(), base);
  EXPECT_EQ(server_->Calls(ApiCheckVersion::method), 1);
}

TEST_F(E2eContentTest, AssetSetUpGoesActiveWithTheServedList) {
  CheckVersion();
  ASSERT_TRUE(StartAssets()) << Asset::Error::Text();
  EXPECT_FALSE(Asset::Error::Active());
  // Every item the server lists is in the tables as it was written.
  const std::vector<Asset::Item> laid = AssetPackContent::LayOut(ServedPack());
  ASSERT_FALSE(laid.empty());
  for (const Asset::Item& want : laid) {
    SCOPED_TRACE(want.Name);
    const Asset::Item* got = Asset::System::FindItem(want.GetGroup(), want.Id);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Name, want.Name);
    EXPECT_EQ(got->Size, want.Size);
    EXPECT_EQ(got->Hash, want.Hash);
    EXPECT_EQ(got->Pos, want.Pos);
  }
  // The list is kept on the device for the next start.
  for (const char* file : {Asset::System::HASH_FILE, Asset::System::LIST_FILE}) {
    SCOPED_TRACE(file);
    const auto local = Platform::Files::ReadAll(Asset::System::StoragePath() + file);
    ASSERT_TRUE(local.has_value());
    EXPECT_FALSE(local->empty());
  }

  // Every item downloads from the address the client makes for it and lands in the store as served.
  EXPECT_FALSE(Asset::Installer::Check());
  std::vector<Asset::Installer::RequestPtr> requests;
  for (const Asset::Item& item : laid) {
    if (!item.Empty()) requests.push_back(Asset::Installer::InstallAsync(item.GetGroup(), item.Id));
  }
  ASSERT_FALSE(requests.empty());
  ASSERT_TRUE(RunUntil([] { return !Asset::Installer::Installing() || Asset::Error::Active(); }));
  ASSERT_FALSE(Asset::Error::Active()) << Asset::Error::Text();
  EXPECT_TRUE(Asset::Installer::Check());
  const auto data = Platform::Files::ReadAll(Asset::System::StoragePath() + Asset::System::DATA_FILE);
  ASSERT_TRUE(data.has_value());
  const AssetPackContent::Pack pack = ServedPack();
  for (size_t g = 0; g < pack.groups.size(); ++g) {
    for (const AssetPackContent::ItemFile& file : pack.groups[g]) {
      SCOPED_TRACE(file.name);
      const auto it = std::find_if(laid.begin(), laid.end(), [&](const Asset::Item& i) {
        return static_cast<size_t>(i.Grp) == g && i.Name == file.name;
      });
      ASSERT_NE(it, laid.end());
      ASSERT_LE(it->End(), data->size());
      EXPECT_EQ(std::vector<uint8_t>(data->begin() + it->Pos, data->begin() + static_cast<long>(it->End())),
                AssetPackContent::Scrambled(file.bytes));
    }
  }

  // The next start finds the same list, comes up on it again and keeps what was installed.
  Asset::System::OnDestroy();
  asset_init_ = Platform::Routine();
  ASSERT_TRUE(StartAssets()) << Asset::Error::Text();
  for (const Asset::Item& want : laid) {
    const Asset::Item* got = Asset::System::FindItem(want.GetGroup(), want.Id);
    ASSERT_NE(got, nullptr) << want.Name;
    EXPECT_EQ(got->Hash, want.Hash) << want.Name;
  }
  EXPECT_TRUE(Asset::Installer::Check());
}

TEST_F(E2eContentTest, AssetSetUpAgainstAnUnservedVersionRaisesTheError) {
  // A client that asked for another resource version finds nothing there.
  Qv::Define::RES_VERSION = "999";
  ServerSetting::SetUpRerource();
  EXPECT_FALSE(StartAssets());
  EXPECT_TRUE(Asset::Error::Active());
  EXPECT_FALSE(Asset::Error::Text().empty());
}

TEST_F(E2eContentTest, MasterDataDownloadsAndHoldsWhatTheServerRefersTo) {
  CheckVersion();
  MasterData::ServerMasterDataPath = ServerSetting::MasterDataUrl();
  MasterData::Init();
  ASSERT_TRUE(RunUntil([] { return MasterData::Ready() || Asset::Error::Active(); }));
  ASSERT_TRUE(MasterData::Ready()) << Asset::Error::Text() << " " << MasterData::LastError();
  EXPECT_EQ(MasterData::DecodeFailures(), 0);
  EXPECT_EQ(MasterData::Chara()->Item(1).id, 1);
  EXPECT_EQ(MasterData::Chara()->Item(1).disp_name, "カゼ");
  EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_BACK), "戻る");

  // Every id the server hands out names a row of the tables the client just built.
  namespace W = DevServer::World;
  const int missing = MasterBase::MissingLookups();
  for (const int32_t cid : W::kCharaIds) EXPECT_EQ(MasterData::Chara()->Item(cid).id, cid);
  for (int32_t id = 1; id <= W::kStageCount; ++id) EXPECT_EQ(MasterData::Stages()->Item(id).id, id);
  for (int32_t id = 1; id <= W::kQuestCount; ++id) EXPECT_EQ(MasterData::Quests()->Item(id).id, id);
  for (int32_t id = 1; id <= W::kTitleCount; ++id) EXPECT_EQ(MasterData::Titles()->Item(id).id, id);
  for (const int32_t id : {W::kGoldGacha, W::kPremiumGacha, W::kAdsGacha}) EXPECT_EQ(MasterData::Gachas()->Item(id).id, id);
  EXPECT_EQ(MasterBase::MissingLookups(), missing);
}

}  // namespace
