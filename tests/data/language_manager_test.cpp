/*
 * Checks that the language manager is ready from Init until OnDestroy, and that the language in
 * the save data, handed to the master data, selects its English texts while the built-in texts
 * stay Japanese. The second test points the asset directory at the package before anything loads,
 * and its last steps restore the variable and reset the paths for the tests that follow.
 */
#include "data/settings/language_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/master/master_data.h"
#include "data/settings/save_load.h"
#include "data/settings/user_text.h"
#include "platform/io/files.h"

namespace {

TEST(LanguageManager, ReadyFromInitToOnDestroy) {
  LanguageManager::OnDestroy();
  EXPECT_FALSE(LanguageManager::Ready());
  LanguageManager::Init();
  EXPECT_TRUE(LanguageManager::Ready());
  LanguageManager::ChangeLanguage();
  EXPECT_TRUE(LanguageManager::Ready());
  LanguageManager::OnDestroy();
  EXPECT_FALSE(LanguageManager::Ready());
}

TEST(LanguageManager, EnglishSwitchesMasterTextsButNotBuiltInTexts) {
  const char* old = std::getenv("QV_ASSETS_DIR");
  // Copied, because a later setenv may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("QV_ASSETS_DIR", (std::string(QV_TEST_DATA_DIR) + "/../../package").c_str(), 1);
  Platform::Files::ResetPathsForTest();

  SaveLoad::Init();
  SaveLoad::Data().Language = Platform::SystemLanguage::ENGLISH;
  ASSERT_TRUE(UserText::Init());
  ASSERT_TRUE(MasterData::InitForTest(R"({"TextSystem":[{"id":28,"ja":"決定","en":"Decide"}]})",
                                      SaveLoad::Data().Language));
  EXPECT_EQ(UserText::YES(), "はい");
  EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_DECIDE), "Decide");

  MasterData::OnDestroy();
  UserText::OnDestroy();
  SaveLoad::Init();
  // A variable that was unset is removed again, not left as an empty string.
  if (old) {
    setenv("QV_ASSETS_DIR", saved.c_str(), 1);
  } else {
    unsetenv("QV_ASSETS_DIR");
  }
  Platform::Files::ResetPathsForTest();
}

}  // namespace
