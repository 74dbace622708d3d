// Every text the development content shows a player is the game's own words, not a key such as
// "HOME01_01" or "TUTO_GACHA01_02": the master data at every size and the package's built-in texts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/content/master_content.h"

namespace {

using Json = nlohmann::json;

bool Upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// A word of Latin capitals, digits and underscores that holds a capital and a digit or an underscore,
// three characters or more ("HOME01_01", "TUTO_X", "MIX01"); a word joined to lower-case letters
// ("Runner1", "Ver") is not one, nor are capitals alone ("RUN", "QV", "KP") or numbers ("1000").
bool LooksLikeKey(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (!(Upper(c) || Digit(c) || c == '_')) {
      ++i;
      continue;
    }
    size_t j = i;
    bool upper = false, mark = false;
    while (j < text.size() && (Upper(text[j]) || Digit(text[j]) || text[j] == '_')) {
      upper = upper || Upper(text[j]);
      mark = mark || Digit(text[j]) || text[j] == '_';
      ++j;
    }
    const bool joined = (i > 0 && text[i - 1] >= 'a' && text[i - 1] <= 'z') ||
                        (j < text.size() && text[j] >= 'a' && text[j] <= 'z');
    if (upper && mark && j - i >= 3 && !joined) return true;
    i = j;
  }
  return false;
}

void CollectTexts(const Json& j, const std::string& where,
                  std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_string()) {
    out.emplace_back(where, j.get<std::string>());
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) CollectTexts(j[i], where + "[" + std::to_string(i) + "]", out);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) CollectTexts(it.value(), where + "." + it.key(), out);
  }
}

TEST(DevTextsTest, TheKeyCheckTellsKeysFromWords) {
  struct Case {
    const char* text;
    bool key;
  };
  const Case cases[] = {
      {"チュートリアル HOME01_01", true},
      {"TUTO_GACHA01_02", true},
      {"MIX01", true},
      {"A_B", true},
      {"文字 CHARA_COMBINE03 の後", true},
      {"雲海疾駆 RUN", false},
      {"QVコイン", false},
      {"KPをためる", false},
      {"1000m 走る", false},
      {"Runner10101", false},
      {"Ver.{0}", false},
      {"ステージ12", false},
      {"2099-12-31 23:59:59", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeKey(c.text), c.key) << c.text;
}

TEST(DevTextsTest, NoMasterTextLooksLikeAKey) {
  for (int scale : {1, 2}) {
    for (bool run_rows : {false, true}) {
      const Json root = Json::parse(MasterContent::BuildJson({.scale = scale, .run_rows = run_rows}));
      std::vector<std::pair<std::string, std::string>> texts;
      CollectTexts(root, "master", texts);
      ASSERT_GT(texts.size(), 100u);
      for (const auto& [where, text] : texts) EXPECT_FALSE(LooksLikeKey(text)) << where << ": " << text;
    }
  }
}

TEST(DevTextsTest, EveryTutorialLessonIsJapaneseAndTheRunsTeachTheJump) {
  const Json root = Json::parse(MasterContent::BuildJson({.scale = 1, .run_rows = true}));
  std::map<int, std::string> ja;
  for (const Json& row : root["TextSystem"]) ja[row["id"].get<int>()] = row["ja"].get<std::string>();
  std::set<std::string> lessons;
  for (int id : {1000, 1001, 1002, 1100, 1101, 1102, 1200, 1300, 1301, 1302, 1303, 1304, 1305, 1400,
                 1401, 1500, 1501, 1600, 1601, 1602, 1700, 1701, 1702, 1703, 1704, 1800, 1801, 1802}) {
    ASSERT_TRUE(ja.contains(id)) << id;
    // A sentence of its own: not empty, not a title with a number, not another lesson's words.
    EXPECT_GE(ja[id].size(), 24u) << id << ": " << ja[id];
    EXPECT_EQ(ja[id].find("チュートリアル "), std::string::npos) << id << ": " << ja[id];
    lessons.insert(ja[id]);
  }
  EXPECT_EQ(lessons.size(), 28u);
  // The lessons shown before the run's first gap say how to jump, how to jump higher and what letting go
  // does.
  const std::string start = ja[1300] + ja[1301];
  for (const char* word : {"タップ", "ジャンプ", "タッチしたまま", "はなす"})
    EXPECT_NE(start.find(word), std::string::npos) << word;
  // The later ones name the skill button, coins, stakes, slimes and the hunter.
  const std::string later = ja[1302] + ja[1303] + ja[1304];
  for (const char* word : {"スキルボタン", "コイン", "くい", "スライム", "ハンター"})
    EXPECT_NE(later.find(word), std::string::npos) << word;
}

TEST(DevTextsTest, NoBuiltInTextLooksLikeAKey) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes",
                   std::ios::binary);
  ASSERT_TRUE(in);
  const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::pair<std::string, std::string>> texts;
  CollectTexts(Json::parse(body), "UserText", texts);
  ASSERT_GT(texts.size(), 10u);
  for (const auto& [where, text] : texts) EXPECT_FALSE(LooksLikeKey(text)) << where << ": " << text;
}

}  // namespace
