// The development atlases as the content builder writes them: the frames the game writes texts and
// numbers on keep those places clear (no words, names or other pictures drawn there, only the smooth
// shading of the frame), and the pictures that say what they are are drawn, not left flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/draw/atlas_file.h"
#include "tools/content/home_content.h"
#include "tools/content/run2_content.h"
#include "tools/content/run_content.h"
#include "tools/content/tutorial_content.h"

namespace {

struct Sprite {
  const Qv::AtlasFile::Parsed* atlas;
  Qv::AtlasSpriteRecord rec;
};

// Every sprite of the run's, the home's and the tutorial's atlases by name (names used by one atlas only).
class DevArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlases_ = new std::vector<Qv::AtlasFile::Parsed>();
    std::vector<LoaderContent::AssetFile> files;
    for (auto&& list : {Run2Content::AssetFiles(), RunContent::AssetFiles(), HomeContent::AssetFiles(),
                        TutorialContent::AssetFiles()})
      for (const auto& f : list)
        if (f.group == Asset::Group::Atlas) files.push_back(f);
    atlases_->reserve(files.size());
    for (const auto& f : files) {
      Qv::AtlasFile::Parsed p;
      std::string error;
      ASSERT_TRUE(Qv::AtlasFile::Parse(f.bytes, p, error)) << f.name << ": " << error;
      atlases_->push_back(std::move(p));
    }
  }
  static void TearDownTestSuite() {
    delete atlases_;
    atlases_ = nullptr;
  }

  static std::vector<Sprite> Find(const std::string& name) {
    std::vector<Sprite> out;
    for (const auto& a : *atlases_)
      for (const auto& s : a.sprites)
        if (s.name == name) out.push_back({&a, s});
    return out;
  }

  static std::vector<Qv::AtlasFile::Parsed>* atlases_;
};

std::vector<Qv::AtlasFile::Parsed>* DevArtTest::atlases_ = nullptr;

// Texel rectangle of a share of a sprite (x0..x1, y0..y1 of its width and height, rows from the bottom).
struct Share {
  float x0, y0, x1, y1;
};

// The largest step between neighbouring texels of the share, over the four channels: a frame's smooth
// shading steps by a few levels; the edge of a letter or of a drawn shape by far more.
int LargestStep(const Sprite& s, const Share& share) {
  const auto& h = s.atlas->header;
  const int u0 = static_cast<int>(std::lround(s.rec.U0 * static_cast<float>(h.width)));
  const int u1 = static_cast<int>(std::lround(s.rec.U1 * static_cast<float>(h.width)));
  const int v0 = static_cast<int>(std::lround(s.rec.V0 * static_cast<float>(h.height)));
  const int v1 = static_cast<int>(std::lround(s.rec.V1 * static_cast<float>(h.height)));
  const int x0 = u0 + static_cast<int>(share.x0 * static_cast<float>(u1 - u0));
  const int x1 = u0 + static_cast<int>(share.x1 * static_cast<float>(u1 - u0));
  const int y0 = v0 + static_cast<int>(share.y0 * static_cast<float>(v1 - v0));
  const int y1 = v0 + static_cast<int>(share.y1 * static_cast<float>(v1 - v0));
  auto at = [&](int x, int y, int k) {
    return static_cast<int>(
        s.atlas->color[(static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)) * 4 +
                       static_cast<size_t>(k)]);
  };
  int largest = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int k = 0; k < 4; ++k) {
        if (x + 1 < x1) largest = std::max(largest, std::abs(at(x + 1, y, k) - at(x, y, k)));
        if (y + 1 < y1) largest = std::max(largest, std::abs(at(x, y + 1, k) - at(x, y, k)));
      }
  return largest;
}

TEST_F(DevArtTest, FramesUnderTextsAndNumbersKeepThosePlacesClear) {
  struct Case {
    const char* sprite;
    Share clear;  // where the game writes on it
  };
  const Case cases[] = {
      {"CionFrame", {0.30f, 0.2f, 0.95f, 0.8f}},       // the coin count, right of the coin
      {"DistanceFrame", {0.25f, 0.2f, 0.95f, 0.8f}},   // the distance, right of its word
      {"ResultWindow", {0.29f, 0.41f, 0.71f, 0.73f}},  // the distance and the coins
      {"TalkFrame", {0.05f, 0.2f, 0.95f, 0.8f}},       // the lesson
      {"FrameOnFrame", {0.1f, 0.1f, 0.9f, 0.9f}},      // the status window's values
      {"Gauge01", {0.08f, 0.3f, 0.92f, 0.7f}},         // the pieces of the gauge
      {"KPFrame", {0.15f, 0.3f, 0.85f, 0.7f}},         // a tile's KP
      {"MenuCoin", {0.2f, 0.3f, 0.9f, 0.7f}},          // the header's gold
      {"MenuQVCoin", {0.2f, 0.3f, 0.9f, 0.7f}},        // the header's QV coins
      {"MenuUser", {0.2f, 0.3f, 0.9f, 0.7f}},          // the player's name
      {"PauseWin", {0.2f, 0.35f, 0.8f, 0.65f}},        // behind the pause menu's buttons
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    const std::vector<Sprite> found = Find(c.sprite);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_LE(LargestStep(found[0], c.clear), 12);
  }
}

TEST_F(DevArtTest, PicturesThatSayWhatTheyAreAreDrawn) {
  // Runners, stakes, slimes, floors, coins, power items and background layers: shapes with edges,
  // not one flat colour (a flat cell steps by nothing anywhere).
  for (const char* name :
       {"run0", "jump", "kui_wood", "kui_metal", "kui_fire", "kui_aqua", "kui_wind", "slime", "slime_die",
        "floor_upper", "coin", "power", "BG_KELMO_MID", "BG_CITY_NEAR", "PowerBtn"}) {
    SCOPED_TRACE(name);
    const std::vector<Sprite> found = Find(name);
    ASSERT_FALSE(found.empty());
    for (const Sprite& s : found) EXPECT_GT(LargestStep(s, {0, 0, 1, 1}), 60);
  }
}

TEST_F(DevArtTest, TheRunnersOfTheFourBodyTypesLookDifferent) {
  // The same pose in the four development runners' atlases: no two alike.
  const std::vector<Sprite> found = Find("run0");
  ASSERT_GE(found.size(), 4u);
  std::set<std::vector<uint8_t>> looks;
  for (const Sprite& s : found) {
    const auto& h = s.atlas->header;
    const int u0 = static_cast<int>(std::lround(s.rec.U0 * static_cast<float>(h.width)));
    const int u1 = static_cast<int>(std::lround(s.rec.U1 * static_cast<float>(h.width)));
    const int v0 = static_cast<int>(std::lround(s.rec.V0 * static_cast<float>(h.height)));
    const int v1 = static_cast<int>(std::lround(s.rec.V1 * static_cast<float>(h.height)));
    std::vector<uint8_t> px;
    for (int y = v0; y < v1; ++y)
      for (int x = u0; x < u1; ++x)
        px.push_back(
            s.atlas->color[(static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)) *
                           4]);
    looks.insert(px);  // the alpha alone: the silhouette
  }
  EXPECT_EQ(looks.size(), found.size());
}

}  // namespace
