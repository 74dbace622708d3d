/*
 * Stores plain structs as JSON text under a preferences key and reads them back. SetObject and
 * GetObject go through the preferences store, while ToJson and FromJson work on the text alone.
 * The structs take part through the nlohmann macros, and the fixture gives the store a file of its
 * own for each test.
 */
#include "framework/util/player_prefs_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct BannerEntry {
  std::string name;
  int64_t time = 0;
};
// Only fields listed here are written and read, so a new field must be added to the list as well.
// This entry type needs its conversion because Settings holds a vector of it.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BannerEntry, name, time)

struct Settings {
  int language = 22;
  float bgm = 0.5f;
  bool flag = false;
  std::string note = "default";
  std::vector<BannerEntry> banners;
};
// The WITH_DEFAULT form fills a key absent from the text with the value of a default-constructed
// Settings, which the partial-text checks below rely on.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Settings, language, bgm, flag, note, banners)

class PlayerPrefsUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests do not share a preferences file.
    dir_ = std::string(QV_TEST_OUT_DIR) + "/ppu_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Platform::Preferences::SetPathForTest(dir_ + "/prefs.json");
  }
  void TearDown() override {
    Platform::Preferences::SetPathForTest({});
    fs::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(PlayerPrefsUtilsTest, RecordRoundTripThroughTheStore) {
  Settings s;
  s.language = 10;
  s.bgm = 0.25f;
  s.flag = true;
  // Non-ASCII text and quote marks must survive JSON escaping.
  s.note = "雲海 \"quoted\"";
  s.banners = {{"a.png", 100}, {"b.png", 200}};
  PlayerPrefsUtils::SetObject("SAVE_KEY", s);
  // Saving and then reloading makes the read below come from the file instead of values still in
  // memory.
  ASSERT_TRUE(Platform::Preferences::Save());
  Platform::Preferences::ReloadForTest();

  const auto back = PlayerPrefsUtils::GetObject<Settings>("SAVE_KEY");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->language, 10);
  EXPECT_EQ(back->bgm, 0.25f);
  EXPECT_TRUE(back->flag);
  EXPECT_EQ(back->note, s.note);
  ASSERT_EQ(back->banners.size(), 2u);
  EXPECT_EQ(back->banners[1].name, "b.png");
  EXPECT_EQ(back->banners[1].time, 200);
}

TEST_F(PlayerPrefsUtilsTest, JsonTextOfPublicFields) {
  Settings s;
  // Keys come out in alphabetical order, not in the order of the fields, because nlohmann's
  // default object is a sorted map.
  EXPECT_EQ(PlayerPrefsUtils::ToJson(s),
            "{\"banners\":[],\"bgm\":0.5,\"flag\":false,\"language\":22,\"note\":\"default\"}");
}

TEST_F(PlayerPrefsUtilsTest, MissingOrBadTextGivesNone) {
  EXPECT_FALSE(PlayerPrefsUtils::GetObject<Settings>("SAVE_KEY"));
  struct Case {
    const char* text;
    bool ok;
  };
  // Text that does not parse, a value that is not an object and a field of the wrong type each
  // reject the whole record. Missing keys and unknown ones such as "extra" do not.
  const Case cases[] = {
      {"", false},
      {"garbage", false},
      {"[1]", false},
      {"{\"language\": \"ten\"}", false},  // wrong type
      {"{}", true},                        // all defaults
      {"{\"language\": 10, \"extra\": 1}", true},
  };
  for (const auto& c : cases) {
    Platform::Preferences::SetString("SAVE_KEY", c.text);
    const auto got = PlayerPrefsUtils::GetObject<Settings>("SAVE_KEY");
    EXPECT_EQ(got.has_value(), c.ok) << c.text;
  }
  const auto partial = PlayerPrefsUtils::FromJson<Settings>("{\"language\": 10}");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->language, 10);
  EXPECT_EQ(partial->note, "default");
}

}  // namespace
