// Resource ids against what they name: the package path tables, the generated development files
// (layers, markers and sprites at the indices the constants give), and the values other parts of the
// game rely on.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/ids/ae_id.h"
#include "data/ids/asset_resource.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/core/sys.h"
#include "support/headless.h"
#include "tools/content/loader_content.h"

namespace {

// Without a slash, find_last_of gives npos and adding 1 wraps it to 0, so the whole path comes
// back; an empty path stays empty. The result is a view into the caller's characters, which must
// outlive it.
std::string_view LastPart(std::string_view path) {
  return path.substr(path.find_last_of('/') + 1);
}

// Looks up the path of each listed id and compares its last part with the id's name, so a row that
// slips by one place in a path table shows up as a wrong name. The folder in front takes no part
// in the comparison.
TEST(ResourceIds, PackagePathsEndInTheNameOfTheirId) {
  struct Case {
    std::string_view path;
    std::string_view name;
  };
  // Eight Ae ids and ten atlas ids. Connection, Download, Terms and TouchEffect occur in both
  // sets, each looked up through its own function.
  const Case cases[] = {
      {Asset::Resource::PkgAe(Id::PkgAe::Connection), "Connection"},
      {Asset::Resource::PkgAe(Id::PkgAe::Download), "Download"},
      {Asset::Resource::PkgAe(Id::PkgAe::Light01), "Light01"},
      {Asset::Resource::PkgAe(Id::PkgAe::Light02), "Light02"},
      {Asset::Resource::PkgAe(Id::PkgAe::SysWindow_01), "SysWindow_01"},
      {Asset::Resource::PkgAe(Id::PkgAe::SysWindow_02), "SysWindow_02"},
      {Asset::Resource::PkgAe(Id::PkgAe::Terms), "Terms"},
      {Asset::Resource::PkgAe(Id::PkgAe::TouchEffect), "TouchEffect"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::Connection), "Connection"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::CorporateLogo), "CorporateLogo"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::Download), "Download"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::Loading), "Loading"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::Ranking), "Ranking"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::RankingFont), "RankingFont"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::Splash), "Splash"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::SysWindow), "SysWindow"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::Terms), "Terms"},
      {Asset::Resource::PkgAtlas(Id::PkgAtlas::TouchEffect), "TouchEffect"},
  };
  for (const Case& c : cases) EXPECT_EQ(LastPart(c.path), c.name) << c.path;
  // UNDEFINE is -1, so the lookup has to answer it with an empty path and not use it as an index.
  EXPECT_TRUE(Asset::Resource::PkgAe(Id::PkgAe::UNDEFINE).empty());
  EXPECT_TRUE(Asset::Resource::PkgAtlas(Id::PkgAtlas::UNDEFINE).empty());
  // 8 and 10 are the numbers of Ae and atlas rows above, so with ids counting from 0 they are the
  // first values past the end. An id added to either enum needs a row above and a higher number
  // here.
  EXPECT_TRUE(Asset::Resource::PkgAe(static_cast<Id::PkgAe>(8)).empty());
  EXPECT_TRUE(Asset::Resource::PkgAtlas(static_cast<Id::PkgAtlas>(10)).empty());
}

// Pins the constants as plain numbers, so that inserting or reordering an entry fails here even
// where the code using the constants still compiles.
TEST(ResourceIds, ValuesOtherCodeCountsOn) {
  // System windows play these two; the pause and home screens address these parts.
  EXPECT_EQ(static_cast<int>(Id::Se::se001_decision), 11);
  EXPECT_EQ(static_cast<int>(Id::Se::se002_cancel), 12);
  EXPECT_EQ(AeId::Pause::EndButton, 1);
  EXPECT_EQ(AeId::Home::Out, 2);
  EXPECT_EQ(AeId::Home::Cursor02, 0);  // layers count from 0 after the markers
  EXPECT_EQ(static_cast<int>(Id::Ae::LoadScreen), 0);
  // The same name has a different number in each enum: LoadScreen is 0 as an Ae and 2 as an atlas,
  // so an id of one kind can't stand for the other.
  EXPECT_EQ(static_cast<int>(Id::Atlas::LoadScreen), 2);
  EXPECT_EQ(static_cast<int>(Id::Bytes::Test_Script01), 0);
  // All nine enums share -1 for "no id". It has to stay off 0, which is a real id: Ae 0 is
  // LoadScreen and Bytes 0 is Test_Script01.
  for (int v : {static_cast<int>(Id::Ae::UNDEFINE), static_cast<int>(Id::Atlas::UNDEFINE),
                static_cast<int>(Id::Bytes::UNDEFINE), static_cast<int>(Id::Bgm::UNDEFINE),
                static_cast<int>(Id::Se::UNDEFINE), static_cast<int>(Id::Voice::UNDEFINE),
                static_cast<int>(Id::PkgAe::UNDEFINE), static_cast<int>(Id::PkgAtlas::UNDEFINE),
                static_cast<int>(Id::PkgBytes::UNDEFINE)}) {
    EXPECT_EQ(v, -1);
  }
}

class ContentIds : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here leaves SetUp early, and the test body is then not run.
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    Qv::Sys::Create();
  }
  void TearDown() override { QvTest::ResetWorld(); }
};

// Works in two stages for each case: the atlas is built and its sprite names are checked, then the
// Ae is built on that same atlas and its layer names are checked. Names are looked up in the
// generated bytes and compared with the constants, so generator and constants must change
// together.
TEST_F(ContentIds, GeneratedFilesPutEveryPartWhereTheConstantsSay) {
  // An expected name and index, used for Ae layers and for atlas sprites alike.
  struct Layer {
    const char* name;
    int index;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> atlas;
    std::vector<uint8_t> ae;  // empty: atlas only
    std::vector<Layer> layers;
    std::vector<Layer> sprites;
  };
  // The LoadScreen and Loading atlases are both held to this one list, so their eight sprites must
  // keep the same order. These are sprite indices from AtlasId; the layers of the same names below
  // take theirs from AeId.
  const std::vector<Layer> letters = {{"A", AtlasId::LoadScreen::A}, {"Black", AtlasId::LoadScreen::Black},
                                      {"D", AtlasId::LoadScreen::D}, {"G", AtlasId::LoadScreen::G},
                                      {"I", AtlasId::LoadScreen::I}, {"L", AtlasId::LoadScreen::L},
                                      {"N", AtlasId::LoadScreen::N}, {"O", AtlasId::LoadScreen::O}};
  // Connection has seven layers but four sprites, so some layers share a sprite and a layer index
  // says nothing about a sprite index.
  const Case cases[] = {
      {"LoadScreen",
       LoaderContent::LoadScreenAtlas(),
       LoaderContent::LoadScreenAe(),
       {{"Black", AeId::LoadScreen::Black},
        {"L", AeId::LoadScreen::L},
        {"O", AeId::LoadScreen::O},
        {"A", AeId::LoadScreen::A},
        {"D", AeId::LoadScreen::D},
        {"I", AeId::LoadScreen::I},
        {"N", AeId::LoadScreen::N},
        {"G", AeId::LoadScreen::G}},
       letters},
      {"Connection",
       LoaderContent::ConnectionAtlas(),
       LoaderContent::ConnectionAe(),
       {{"Moj_Dot_R1", AeId::Connection::Moj_Dot_R1},
        {"Moj_Dot_R2", AeId::Connection::Moj_Dot_R2},
        {"Moj_Dot_R3", AeId::Connection::Moj_Dot_R3},
        {"Moj_Dot_L1", AeId::Connection::Moj_Dot_L1},
        {"Moj_Dot_L2", AeId::Connection::Moj_Dot_L2},
        {"Moj_Dot_L3", AeId::Connection::Moj_Dot_L3},
        {"Moj_Connect", AeId::Connection::Moj_Connect}},
       {{"ConnectFrame", AtlasId::Connection::ConnectFrame},
        {"ConnectSquare", AtlasId::Connection::ConnectSquare},
        {"Moj_Connect", AtlasId::Connection::Moj_Connect},
        {"Moj_Dot", AtlasId::Connection::Moj_Dot}}},
      {"Loading", LoaderContent::LoadingAtlas(), {}, {}, letters},
  };
  for (const Case& c : cases) {
    auto atlas = Qv::Atlas::Create(c.atlas);
    // Fatal, because the lookups below need a parsed atlas; it ends the whole test, including the
    // cases still to come.
    ASSERT_TRUE(atlas->Ready()) << c.what << ": " << atlas->ErrorText();
    // The exact count catches a sprite that was added to the file but not to the list, which the
    // lookups by name would miss.
    EXPECT_EQ(atlas->Length(), static_cast<int>(c.sprites.size())) << c.what;
    for (const Layer& s : c.sprites)
      EXPECT_EQ(atlas->GetTextureNo(s.name), s.index) << c.what << " " << s.name;
    // Loading is the case without an Ae and ends here.
    if (c.ae.empty()) continue;
    auto ae = Qv::AePlayer::Create(c.ae, atlas, false);
    ASSERT_TRUE(ae->Ready()) << c.what << ": " << ae->LoadError();
    EXPECT_EQ(ae->Length(), static_cast<int>(c.layers.size())) << c.what;
    // No markers in these files, so the indices below are all layer indices.
    EXPECT_EQ(ae->MarkerCount(), 0) << c.what;
    for (const Layer& l : c.layers) {
      EXPECT_EQ(ae->GetLayerNo(l.name), l.index) << c.what << " " << l.name;
      // Every layer shows a sprite of its atlas.
      const auto& def = ae->GetLayerData(l.index).def_;
      // Checked before the next line reads through it.
      ASSERT_NE(def, nullptr);
      EXPECT_TRUE(def->sprite.Valid()) << c.what << " " << l.name;
    }
  }
}

}  // namespace
