/*
 * Checks reading and writing of JSON record lists, then the UserText table loaded from
 * PkgBytes/UserText.bytes. The fixture points QV_ASSETS_DIR at the real package folder or at a
 * small fake one, and this has to happen before Init, which loads from the folder in force. The
 * table is static state shared by the tests, so TearDown clears it.
 */
#include "data/settings/user_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "data/master/json_helper.h"
#include "platform/io/files.h"

namespace {

struct Pair {
  std::string ja;
  std::string en;
};
// The default variant lets a record lack a key and keep the empty string; a key with the wrong
// type still fails.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Pair, ja, en)

TEST(JsonHelper, FromJsonListReadsArraysAndSingleRecords) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<std::string> ja;
  };
  // A false ok means no list at all, which differs from an empty one: "[]" succeeds with no
  // records, while "" fails. One bad record, such as a number for ja, fails the whole list and is
  // not just left out.
  const Case cases[] = {
      {" \n\t[ {\"ja\":\"a\",\"en\":\"b\"} , {\"ja\":\"c\"} ] \r\n", true, {"a", "c"}},
      {"{\"ja\":\"x\",\"en\":\"y\"}", true, {"x"}},
      {"  {\"ja\":\"x\"}  ", true, {"x"}},
      {"[]", true, {}},
      {"[ ]   ", true, {}},
      {"[{\"ja\":\"]\"}]", true, {"]"}},
      // Whatever follows the last ']' goes with it.
      {"[{\"ja\":\"a\"}] trailing", true, {"a"}},
      {"", false, {}},
      {"   ", false, {}},
      {"not json", false, {}},
      {"[{\"ja\":1}]", false, {}},
      {"[1,2]", false, {}},
      {"[{\"ja\":\"a\"}", false, {}},
      {"{\"ja\":\"a\"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = JsonHelper::FromJsonList<Pair>(c.text);
    ASSERT_EQ(got.has_value(), c.ok);
    if (!got) continue;
    std::vector<std::string> ja;
    for (const Pair& p : *got) ja.push_back(p.ja);
    EXPECT_EQ(ja, c.ja);
  }
  const auto two = JsonHelper::FromJsonList<Pair>("[{\"ja\":\"a\",\"en\":\"b\"},{\"ja\":\"c\"}]");
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ((*two)[0].en, "b");
  EXPECT_EQ((*two)[1].en, "") << "a missing key keeps its default";
}

TEST(JsonHelper, ToJsonListWrapsOneRecord) {
  const std::string text = JsonHelper::ToJsonList(Pair{"は", "y"});
  // The JSON object keeps its keys sorted, so "en" comes before "ja" although the struct declares
  // them the other way round. Japanese text is written as it is, not as escapes.
  EXPECT_EQ(text, "[{\"en\":\"y\",\"ja\":\"は\"}]");
  const auto back = JsonHelper::FromJsonList<Pair>(text);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0].ja, "は");
}

class UserTextTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UserText::OnDestroy();
    if (had_) {
      setenv("QV_ASSETS_DIR", old_.c_str(), 1);
    } else {
      unsetenv("QV_ASSETS_DIR");
    }
    Platform::Files::ResetPathsForTest();
  }
  void UseAssets(const std::string& dir) {
    if (const char* old = std::getenv("QV_ASSETS_DIR")) {
      had_ = true;
      old_ = old;
    }
    setenv("QV_ASSETS_DIR", dir.c_str(), 1);
    // Comes after setenv, so paths are worked out again from the new folder.
    Platform::Files::ResetPathsForTest();
  }
  // A package folder holding just a built-in text file with `text`.
  std::string FakePackage(const std::string& name, const std::string& text) {
    const std::string dir = Platform::Files::DataFolder() + "/user_text_test_" + name;
    Platform::Files::CreateDirectories(dir + "/PkgBytes");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // caller runs Init.
    std::ofstream(dir + "/PkgBytes/UserText.bytes", std::ios::binary) << text;
    return dir;
  }
  // Tells an unset variable from one set to an empty string, since old_ is empty in both cases.
  bool had_ = false;
  std::string old_;
};

TEST_F(UserTextTest, PackageFileHoldsEveryText) {
  UseAssets(std::string(QV_TEST_DATA_DIR) + "/../../package");
  ASSERT_TRUE(UserText::Init());
  ASSERT_EQ(UserText::Count(), Id::kUserTextCount);
  for (int i = 0; i < Id::kUserTextCount; ++i) {
    EXPECT_FALSE(UserText::Get(static_cast<Id::USER_TEXT>(i)).empty()) << i;
  }
  EXPECT_EQ(UserText::YES(), "はい");
  EXPECT_EQ(UserText::NO(), "いいえ");
  EXPECT_EQ(UserText::OK(), "OK");
  EXPECT_EQ(UserText::WEB_NORMAL_ERROR_BTN(), "リトライ");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(UserText::SHARE_URL().rfind("https://", 0), 0u) << UserText::SHARE_URL();

  // Both columns are filled, the English one too, even though only Japanese is shown.
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto items = JsonHelper::FromJsonList<UserText::Items>(text);
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), static_cast<size_t>(Id::kUserTextCount));
  for (const auto& item : *items) EXPECT_FALSE(item.en.empty()) << item.ja;
}

TEST_F(UserTextTest, JapaneseColumnOnlyAndShortFilesFailSoftly) {
  UseAssets(FakePackage("short", "[{\"ja\":\"はい\",\"en\":\"Yes\"},{\"ja\":\"いいえ\",\"en\":\"No\"}]"));
  ASSERT_TRUE(UserText::Init());
  EXPECT_EQ(UserText::Count(), 2);
  EXPECT_EQ(UserText::YES(), "はい");
  EXPECT_EQ(UserText::NO(), "いいえ");
  for (Id::USER_TEXT id : {Id::USER_TEXT::BACK, Id::USER_TEXT::QUIT_CLOSE, Id::USER_TEXT::UNDEFINE,
                           static_cast<Id::USER_TEXT>(1000)}) {
    // The counter is read afresh for each id, so earlier misses do not matter. Ids past the two
    // records, UNDEFINE and 1000 each return an empty text and add one miss.
    const int before = UserText::MissingLookups();
    EXPECT_EQ(UserText::Get(id), "");
    EXPECT_EQ(UserText::MissingLookups(), before + 1);
  }
  // TearDown calls OnDestroy again, so a second call must do no harm.
  UserText::OnDestroy();
  EXPECT_EQ(UserText::Count(), 0);
}

TEST_F(UserTextTest, MissingOrBrokenFileLeavesNoTexts) {
  for (const char* text : {"not json", "[{\"ja\":5}]"}) {
    SCOPED_TRACE(text);
    // Both rounds use the same folder; opening the file for writing replaces the earlier text.
    UseAssets(FakePackage("broken", text));
    EXPECT_FALSE(UserText::Init());
    EXPECT_EQ(UserText::Count(), 0);
    EXPECT_EQ(UserText::OK(), "");
  }
  // FakePackage has not made this folder, so here the file is missing and not malformed.
  UseAssets(Platform::Files::DataFolder() + "/user_text_test_none");
  EXPECT_FALSE(UserText::Init());
  EXPECT_EQ(UserText::Count(), 0);
}

}  // namespace
