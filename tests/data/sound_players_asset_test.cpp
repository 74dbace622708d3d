// The sound loader over the real asset packs: items downloaded from a loopback server, read back
// through the asset reader and decoded into clips.
#include <gtest/gtest.h>

#include "asset_download_fixture.h"
#include "data/asset/asset_error.h"
#include "data/sound/sound_system.h"
#include "support/audio_capture.h"

namespace {

using Asset::Group;
using AssetPackContent::ItemFile;

// Publishes a small pack and starts the asset system over it. The last argument of ItemFile is the
// item's id, so music has ids 0 and 2 with a gap at 1, and effects have only id 1.
class SoundAssetTest : public AssetTest::DownloadFixture {
 protected:
  void SetUp() override {
    DownloadFixture::SetUp();
    AssetPackContent::Pack pack;
    pack.groups[static_cast<size_t>(Group::Bgm)] = {ItemFile("bgm_title.ogg", qv_test::MakeWav(0.5f), 0),
                                                    ItemFile("bgm_broken.ogg", {'n', 'o', 'p', 'e'}, 2)};
    pack.groups[static_cast<size_t>(Group::Se)] = {ItemFile("se001_decision.wav", qv_test::MakeWav(0.1f), 1)};
    Publish(pack);
    ASSERT_TRUE(StartSystem());
  }
  // Expected lengths go through the same decoder as the clip under test, so no sample rate is
  // assumed here.
  static int64_t SamplesOf(float seconds) {
    return SoundReader::Decode(std::make_shared<std::vector<uint8_t>>(qv_test::MakeWav(seconds)))->Samples();
  }
};

TEST_F(SoundAssetTest, MusicIsDownloadedReadAndDecoded) {
  SoundReader reader;
  reader.ReadAsync(Group::Bgm, 0);
  EXPECT_EQ(reader.GetState(), SoundReader::State::READING);
  // The reader moves on only through Update. NONE is also its idle state, so the READING check
  // above is what shows that this wait does not end before the read began.
  ASSERT_TRUE(RunUntil([&] {
    reader.Update();
    return reader.GetState() == SoundReader::State::NONE;
  }));
  ASSERT_TRUE(reader.Clip());
  EXPECT_EQ(reader.Clip()->Samples(), SamplesOf(0.5f));
  EXPECT_EQ(Hits("Bgm/bgm_title.ogg"), 1);
  // Installed now: the synchronous form finds it too.
  auto again = reader.Read(Group::Bgm, 0);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Samples(), SamplesOf(0.5f));
  reader.Unload();
  EXPECT_FALSE(reader.Clip());
}

TEST_F(SoundAssetTest, ItemsThatHoldNoClipOrNothingEndWithoutOne) {
  struct Case {
    int id;
  };
  for (const Case c : {Case{2}, Case{1}, Case{7}}) {  // junk bytes, an empty slot, outside the group
    SoundReader reader;
    reader.ReadAsync(Group::Bgm, c.id);
    ASSERT_TRUE(RunUntil([&] {
      reader.Update();
      return reader.GetState() == SoundReader::State::NONE;
    })) << c.id;
    EXPECT_FALSE(reader.Clip()) << c.id;
  }
  // A sound that can't be had is not an asset error: the reader just ends without a clip.
  EXPECT_FALSE(Asset::Error::Active());
}

TEST_F(SoundAssetTest, ItemTableGivesSizesAndNamesWithoutExtension) {
  const auto se = SoundSource::Items(Group::Se);
  // The table reaches up to the highest id, 1, so it has two entries and the unused id 0 shows as
  // size 0.
  ASSERT_EQ(se.size(), 2u);
  EXPECT_EQ(se[0].Size, 0);
  EXPECT_GT(se[1].Size, 0);
  EXPECT_EQ(se[1].Name, "se001_decision");
}

}  // namespace
