// Development layouts and pictures of the screens a new player meets, read back from the files the content
// builder writes: the sign-up field is a box of its own on the window, the tap ripple leaves what was
// tapped readable, the gacha's windows are titled as the gacha's, the profile's lock shows its state by
// its shape, the tutorial's arrows point at their button without lying over its neighbours, and the
// connection indicator stands clear of the buttons and texts of the screens it shows on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/ids/resource_id.h"
#include "framework/ae/ae_reader.h"
#include "framework/draw/atlas_file.h"
#include "tools/content/app_title_content.h"
#include "tools/content/home2_content.h"
#include "tools/content/home_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/placeholder_art.h"
#include "tools/content/run2_content.h"
#include "tools/content/tutorial_content.h"
#include "tools/content/ui_content.h"

namespace {

using Box = UiContent::Box;

// Every sprite name is found (only the names the layouts ask for matter here).
class AnySprite : public Qv::AeSpriteLookup {
 public:
  int AtlasCount() const override { return 1; }
  int Find(int, const std::string&) const override { return 0; }
  int Length(int) const override { return 1; }
};

Qv::AeModel ReadAe(const std::vector<uint8_t>& bytes) {
  const auto read = Qv::AeReader::Read(std::span<const uint8_t>(bytes), AnySprite{});
  EXPECT_TRUE(read.Ok()) << read.error;
  return read.Ok() ? *read.model : Qv::AeModel{};
}

const Qv::AeLayerDef* LayerOf(const Qv::AeModel& m, const std::string& name) {
  for (const auto& l : m.layers)
    if (l.name == name) return &l;
  ADD_FAILURE() << "no layer " << name;
  return nullptr;
}

std::string SpriteOf(const Qv::AeModel& m, const std::string& layer) {
  const Qv::AeLayerDef* l = LayerOf(m, layer);
  return l != nullptr ? l->sprite_name : std::string();
}

// Where a still layer lies (its first key: lower-left corner and size).
Box BoxOf(const Qv::AeModel& m, const std::string& layer) {
  const Qv::AeLayerDef* l = LayerOf(m, layer);
  if (l == nullptr || l->frames.empty()) return {};
  const auto& f = l->frames[0];
  return {f.WX, f.WY, f.XX, f.YY};
}

float Overlap(const Box& a, const Box& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return std::max(0.0f, w) * std::max(0.0f, h);
}

std::vector<uint8_t> FileOf(const std::vector<LoaderContent::AssetFile>& files, Asset::Group group,
                            int32_t slot) {
  for (const auto& f : files)
    if (f.group == group && f.id == slot) return f.bytes;
  ADD_FAILURE() << "no file in slot " << slot;
  return {};
}

// The alpha of a sprite's texels, rows from the bottom, and its size in texels.
struct Alpha {
  int w = 0, h = 0;
  std::vector<uint8_t> a;
  int At(float fx, float fy) const {
    const int x = std::clamp(static_cast<int>(fx * static_cast<float>(w)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(fy * static_cast<float>(h)), 0, h - 1);
    return a[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  }
};
std::optional<Alpha> AlphaOf(const std::vector<uint8_t>& atlas, const std::string& sprite) {
  Qv::AtlasFile::Parsed p;
  std::string error;
  if (!Qv::AtlasFile::Parse(atlas, p, error)) {
    ADD_FAILURE() << error;
    return std::nullopt;
  }
  for (const auto& s : p.sprites) {
    if (s.name != sprite) continue;
    const int u0 = static_cast<int>(std::lround(s.U0 * static_cast<float>(p.header.width)));
    const int u1 = static_cast<int>(std::lround(s.U1 * static_cast<float>(p.header.width)));
    const int v0 = static_cast<int>(std::lround(s.V0 * static_cast<float>(p.header.height)));
    const int v1 = static_cast<int>(std::lround(s.V1 * static_cast<float>(p.header.height)));
    Alpha out{u1 - u0, v1 - v0, {}};
    for (int y = v0; y < v1; ++y)
      for (int x = u0; x < u1; ++x)
        out.a.push_back(
            p.color[(static_cast<size_t>(y) * static_cast<size_t>(p.header.width) + static_cast<size_t>(x)) *
                    4]);
    return out;
  }
  ADD_FAILURE() << "no sprite " << sprite;
  return std::nullopt;
}

TEST(ScreensContentTest, TheSignUpFieldIsABoxOfItsOwnOnTheWindow) {
  // Drawn with the window's own picture the field was invisible on it: the player had to guess where to
  // type.
  for (const auto& [ae, field] : {std::pair{AppTitleContent::SignUpAe(), "UserName"},
                                  std::pair{AppTitleContent::TakeOverAe(), "UserId"},
                                  std::pair{AppTitleContent::TakeOverAe(), "Password"},
                                  std::pair{AppTitleContent::OutputAe(), "Password1"}}) {
    SCOPED_TRACE(field);
    const Qv::AeModel m = ReadAe(ae);
    const std::string sprite = SpriteOf(m, field);
    EXPECT_NE(sprite, SpriteOf(m, "WindowLT"));
    const auto alpha = AlphaOf(AppTitleContent::TitleAtlas(), sprite);
    ASSERT_TRUE(alpha);
    EXPECT_GT(alpha->At(0.5f, 0.5f), 200) << "the field's box is drawn, not see-through";
  }
}

TEST(ScreensContentTest, TheTapRippleIsARingThatLeavesWhatWasTappedReadable) {
  // A square spreading from the finger covered the name just typed into the field under it.
  const std::vector<uint8_t> atlas = UiContent::TouchEffectAtlas();
  for (const char* sprite : {"Circle", "Ripple"}) {
    SCOPED_TRACE(sprite);
    const auto alpha = AlphaOf(atlas, sprite);
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->At(0.5f, 0.5f), 0) << "the middle is clear";
    EXPECT_EQ(alpha->At(0.02f, 0.02f), 0) << "round: the corners are clear";
    EXPECT_EQ(alpha->At(0.98f, 0.98f), 0) << "round: the corners are clear";
    int drawn = 0;
    for (const uint8_t a : alpha->a) drawn += a > 100 ? 1 : 0;
    EXPECT_GT(drawn, 0) << "the ring is drawn";
    EXPECT_LT(drawn, static_cast<int>(alpha->a.size()) / 3) << "a thin ring, not a disc";
  }
}

TEST(ScreensContentTest, TheGachaWindowsAreTitledAsTheGachas) {
  // The gacha's result read ランクアップ結果: its title picture is the one its layout names.
  const auto files = Home2Content::AssetFiles();
  struct Case {
    Id::Ae ae;
    const char* layer;
  };
  for (const Case& c :
       {Case{Id::Ae::GachaResultA, "TitleClankResult"}, Case{Id::Ae::GachaResultB, "TitleClankResult"},
        Case{Id::Ae::GachaCheck, "TitleClankCheck"}}) {
    SCOPED_TRACE(c.layer);
    const Qv::AeModel m = ReadAe(FileOf(files, Asset::Group::Ae, static_cast<int32_t>(c.ae)));
    const std::string word = PlaceholderArt::PlayerLabel(SpriteOf(m, c.layer));
    EXPECT_NE(word.find("ガチャ"), std::string::npos) << word;
    EXPECT_EQ(word.find("ランクアップ"), std::string::npos) << word;
  }
}

TEST(ScreensContentTest, TheProfileLockShowsItsStateByItsShape) {
  // Both states were the same empty oval, told apart by nothing a player could read.
  const auto files = Home2Content::AssetFiles();
  const std::vector<uint8_t> atlas =
      FileOf(files, Asset::Group::Atlas, static_cast<int32_t>(Id::Atlas::Dialog));
  const auto open = AlphaOf(atlas, "LockOpen");
  const auto closed = AlphaOf(atlas, "LockClose");
  ASSERT_TRUE(open && closed);
  EXPECT_NE(open->a, closed->a);
  // A padlock's shackle over its body: drawn at the top middle, clear in the top corners.
  for (const Alpha* a : {&*open, &*closed}) {
    EXPECT_GT(a->At(0.5f, 0.3f), 100) << "the body";
    EXPECT_EQ(a->At(0.05f, 0.95f), 0);
    EXPECT_EQ(a->At(0.95f, 0.95f), 0);
  }
}

TEST(ScreensContentTest, TheTutorialsArrowsLieClearOfTheOtherButtonsOfTheirScreen) {
  // On the result the arrow left of もどる lay over もう一度.
  const auto files = TutorialContent::AssetFiles();
  using namespace HomeContent;
  struct Case {
    Id::Ae ae;
    std::vector<Box> others;  // the other buttons and texts of the screen the highlight is shown on
  };
  const Case cases[] = {
      {Id::Ae::TutoResultHome,
       {Run2Content::kResultShare, Run2Content::kResultRetry, Run2Content::kResultAd}},
      {Id::Ae::TutoHome01, {MainPage::kCombine, MainPage::kQuest, MainPage::kNotice, MainPage::kTile}},
      {Id::Ae::TutoMainGameStart,
       {Detail::kSkill, Detail::PlaceButton(0), Detail::PlaceButton(1), Detail::PlaceButton(2),
        Detail::PlaceButton(3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ae));
    const Qv::AeModel m = ReadAe(FileOf(files, Asset::Group::Ae, static_cast<int32_t>(c.ae)));
    const Box arrow = BoxOf(m, "Arrow");
    ASSERT_GT(arrow.w * arrow.h, 0);
    EXPECT_TRUE(arrow.x >= -960 && arrow.y >= -540 && arrow.x + arrow.w <= 960 && arrow.y + arrow.h <= 540);
    EXPECT_EQ(Overlap(arrow, BoxOf(m, "Button")), 0.0f) << "beside its button, not over it";
    for (const Box& o : c.others) EXPECT_EQ(Overlap(arrow, o), 0.0f) << o.x << "," << o.y;
  }
}

TEST(ScreensContentTest, TheConnectionIndicatorStandsClearOfTheScreensButtons) {
  // It sat over the home's スタート (and the run's skill button); it shows over every screen while the
  // game talks to the server.
  using namespace HomeContent;
  const std::vector<Box> controls = {Detail::kAction,
                                     Detail::kSkill,
                                     MainPage::kCombine,
                                     MainPage::kGacha,
                                     MainPage::kTile,
                                     {-880, -520, 740, 160},  // the home's banner strip
                                     Run2Content::kSkillButton,
                                     Run2Content::kResultShare,
                                     Run2Content::kResultRetry,
                                     Run2Content::kResultBack,
                                     Run2Content::kResultAd,
                                     AppTitleContent::kTitleTakeOver,
                                     AppTitleContent::kTitleDownload,
                                     {-900, -520, 500, 90},  // the title's version texts
                                     {300, -520, 600, 40},   // the title's transfer id
                                     Home2Content::kHomeBack};
  const Qv::AeModel m = ReadAe(LoaderContent::ConnectionAe());
  ASSERT_FALSE(m.layers.empty());
  for (const auto& l : m.layers) {
    SCOPED_TRACE(l.name);
    const Box b = BoxOf(m, l.name);
    EXPECT_TRUE(b.x >= -960 && b.y >= -540 && b.x + b.w <= 960 && b.y + b.h <= 540);
    for (const Box& c : controls) EXPECT_EQ(Overlap(b, c), 0.0f) << c.x << "," << c.y;
  }
}

}  // namespace
