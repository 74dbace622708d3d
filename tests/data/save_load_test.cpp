/*
 * Runs the settings record through load, save and reset against a preferences file of its own.
 * Text stored under SAVE_KEY is turned by Load into the SaveValue that Data() gives out, and Save
 * writes that value back. The tests therefore look at both ends, memory through Data() and the
 * store through GetString or GetObject. The two are separate: Init resets memory and leaves the
 * store as it was. The banner index is a third state, kept in BannerManager, filled by a load and
 * collected again by a save.
 */
#include "data/settings/save_load.h"

#include <gtest/gtest.h>

#include <string>

#include "data/banner/banner_manager.h"
#include "framework/util/player_prefs_utils.h"
#include "platform/io/files.h"
#include "platform/host/object.h"
#include "platform/io/preferences.h"

namespace {

using Lang = Platform::SystemLanguage;
using Sort = Home::CharaSelComBaseSortType;

class SaveLoadTest : public ::testing::Test {
 protected:
  // The file is removed before the preferences are pointed at it, so a record left by an
  // interrupted run cannot turn up as this test's starting state.
  void SetUp() override {
    path_ = Platform::Files::DataFolder() + "/save_load_test_prefs.json";
    Platform::Files::RemoveFile(path_);
    Platform::Preferences::SetPathForTest(path_);
    SavePlayerPrefs::ResetForTest();
  }
  // Destroy comes first and must also work for tests that never called Create; most of them go
  // straight to Load or Save.
  void TearDown() override {
    SaveLoad::Destroy();
    Platform::ObjectWorld::DestroyAll();
    Platform::Preferences::DeleteAll();
    Platform::Files::RemoveFile(path_);
  }
  std::string path_;
};

// The signature matches Case::check below, so a table row can name this function directly. The
// banner list is not compared here; it has its own test.
void ExpectDefaults(const SaveValue& v) {
  EXPECT_EQ(v.UniqueID, "kelmo2");
  EXPECT_EQ(v.Language, Lang::JAPANESE);
  EXPECT_FLOAT_EQ(v.BgmVol, 0.5f);
  EXPECT_FLOAT_EQ(v.SeVol, 0.5f);
  EXPECT_FLOAT_EQ(v.VoiceVol, 0.5f);
  EXPECT_EQ(v.SortType, Sort::CHARA_ID);
  EXPECT_FALSE(v.IsDescendingOrder);
}

// IsBusy is already false when Load returns, so callers can read Data() at once without running a
// frame. A missing record counts as a first start and not as an error.
TEST_F(SaveLoadTest, NoRecordGivesDefaultsWithoutError) {
  SaveLoad::Create();
  EXPECT_FALSE(SaveLoad::IsBusy());
  SaveLoad::Load("");
  EXPECT_FALSE(SaveLoad::IsBusy());
  EXPECT_EQ(SaveLoad::Error(), "");
  ExpectDefaults(SaveLoad::Data());
}

// Two kinds of bad input are told apart. Text that does not parse, or a field of the wrong type,
// discards the whole record and reports BROKEN DATA. A well-formed number outside the sort
// enumeration only puts that field back to its default and reports nothing.
TEST_F(SaveLoadTest, StoredTextsLoadOrFallBackToDefaults) {
  struct Case {
    const char* text;
    const char* error;
    void (*check)(const SaveValue&);
  };
  // The text with the missing closing brace holds a complete Language field, yet the defaults are
  // expected: a record that breaks off is not applied in part.
  const Case cases[] = {
      {"", "", ExpectDefaults},
      {"not json", "BROKEN DATA", ExpectDefaults},
      {"[1,2]", "BROKEN DATA", ExpectDefaults},
      {R"({"BgmVol":"loud"})", "BROKEN DATA", ExpectDefaults},
      {R"({"Language":10)", "BROKEN DATA", ExpectDefaults},
      {R"({"UniqueID":"kelmo2","Language":10})", "",
       [](const SaveValue& v) {
         // Language is the only setting this text changes; fields it leaves out take their
         // defaults.
         EXPECT_EQ(v.Language, Lang::ENGLISH);
         EXPECT_EQ(v.SortType, Sort::CHARA_ID);
         EXPECT_FLOAT_EQ(v.VoiceVol, 0.5f);
       }},
      {R"({"BgmVol":0.25,"SeVol":1,"VoiceVol":0,"SortType":3,"IsDescendingOrder":true,"Unknown":[1]})", "",
       [](const SaveValue& v) {
         // Whole numbers are accepted for float fields, so 1 and 0 load as 1.0 and 0.0, and the
         // unknown key with its array is skipped without an error.
         EXPECT_FLOAT_EQ(v.BgmVol, 0.25f);
         EXPECT_FLOAT_EQ(v.SeVol, 1.0f);
         EXPECT_FLOAT_EQ(v.VoiceVol, 0.0f);
         EXPECT_EQ(v.SortType, Sort::GET);
         EXPECT_TRUE(v.IsDescendingOrder);
         EXPECT_EQ(v.Language, Lang::JAPANESE);
       }},
      {R"({"SortType":4})", "", [](const SaveValue& v) { EXPECT_EQ(v.SortType, Sort::SKILL); }},
      // Outside the enumeration (MAX counts the members and is never stored): the default order.
      {R"({"SortType":5})", "", [](const SaveValue& v) { EXPECT_EQ(v.SortType, Sort::CHARA_ID); }},
      {R"({"SortType":-1})", "", [](const SaveValue& v) { EXPECT_EQ(v.SortType, Sort::CHARA_ID); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Platform::Preferences::SetString(SavePlayerPrefs::SAVE_KEY, c.text);
    SaveLoad::Data().BgmVol = 0.9f;  // what was in memory is replaced either way
    SaveLoad::Load();
    EXPECT_EQ(SaveLoad::Error(), c.error);
    c.check(SaveLoad::Data());
    EXPECT_EQ(Platform::Preferences::GetString(SavePlayerPrefs::SAVE_KEY), c.text)
        << "loading never rewrites the store";
  }
}

TEST_F(SaveLoadTest, SaveThenLoadRoundTripsThroughTheFile) {
  SaveLoad::Load();
  SaveValue& v = SaveLoad::Data();
  // Each value set here differs from its default, so a field that is lost on the way shows up as
  // the default in the checks below.
  v.Language = Lang::ENGLISH;
  v.BgmVol = 0.125f;
  v.SeVol = 0.75f;
  v.VoiceVol = 1.0f;
  v.SortType = Sort::TOTAL_KP;
  v.IsDescendingOrder = true;
  SaveLoad::Save();
  EXPECT_FALSE(SaveLoad::IsBusy());
  // SaveLoad::Save has put the record into the preferences; this call writes them to the file. The
  // reload and Init then drop both copies in memory, so the values checked afterwards can only
  // have come from disk.
  ASSERT_TRUE(Platform::Preferences::Save());
  Platform::Preferences::ReloadForTest();
  SaveLoad::Init();
  SaveLoad::Load();
  EXPECT_EQ(SaveLoad::Error(), "");
  const SaveValue& r = SaveLoad::Data();
  EXPECT_EQ(r.Language, Lang::ENGLISH);
  EXPECT_FLOAT_EQ(r.BgmVol, 0.125f);
  EXPECT_FLOAT_EQ(r.SeVol, 0.75f);
  EXPECT_FLOAT_EQ(r.VoiceVol, 1.0f);
  EXPECT_EQ(r.SortType, Sort::TOTAL_KP);
  EXPECT_TRUE(r.IsDescendingOrder);
  // The stored text names the fields and numbers the enumerations.
  const std::string text = Platform::Preferences::GetString(SavePlayerPrefs::SAVE_KEY);
  // Stored records hold these numbers, 10 for ENGLISH and 2 for TOTAL_KP. Renumbering either
  // enumeration would change the meaning of records already saved.
  EXPECT_NE(text.find("\"Language\":10"), std::string::npos) << text;
  EXPECT_NE(text.find("\"SortType\":2"), std::string::npos) << text;
  EXPECT_NE(text.find("\"UniqueID\":\"kelmo2\""), std::string::npos) << text;
}

TEST_F(SaveLoadTest, SaveBeforeAnyLoadStoresDefaults) {
  EXPECT_FALSE(SavePlayerPrefs::HasData());
  SaveLoad::Save();
  // GetObject parses the stored text directly, so the check does not depend on what SaveLoad holds
  // in memory.
  const auto stored = PlayerPrefsUtils::GetObject<SaveValue>(SavePlayerPrefs::SAVE_KEY);
  ASSERT_TRUE(stored.has_value());
  ExpectDefaults(*stored);
}

TEST_F(SaveLoadTest, InitResetsMemoryButNotTheStore) {
  Platform::Preferences::SetString(SavePlayerPrefs::SAVE_KEY, R"({"BgmVol":0.1})");
  SaveLoad::Load();
  EXPECT_FLOAT_EQ(SaveLoad::Data().BgmVol, 0.1f);
  SaveLoad::Init();
  ExpectDefaults(SaveLoad::Data());
  EXPECT_EQ(Platform::Preferences::GetString(SavePlayerPrefs::SAVE_KEY), R"({"BgmVol":0.1})");
  SaveLoad::Save();
  // Saving after Init overwrites the stored 0.1 with the default 0.5, so a caller that wants to
  // keep the record has to load it before the next save.
  EXPECT_EQ(PlayerPrefsUtils::GetObject<SaveValue>(SavePlayerPrefs::SAVE_KEY)->BgmVol, 0.5f);
}

TEST_F(SaveLoadTest, BrokenRecordIsReplacedAtTheNextSave) {
  Platform::Preferences::SetString(SavePlayerPrefs::SAVE_KEY, "{{{");
  SaveLoad::Load();
  EXPECT_EQ(SaveLoad::Error(), SaveLoad::ErrorCode::BrokenData);
  SaveLoad::Init();
  SaveLoad::Save();
  SaveLoad::Load();
  // Error() speaks for the latest load: the good record just written clears the earlier BROKEN
  // DATA.
  EXPECT_EQ(SaveLoad::Error(), "");
  ExpectDefaults(SaveLoad::Data());
}

TEST_F(SaveLoadTest, BannerIndexTravelsWithTheRecord) {
  // The index lives outside the fixture, whose TearDown does not touch it, so this test empties it
  // at both ends.
  BannerManager::Clear();
  Platform::Preferences::SetString(
      SavePlayerPrefs::SAVE_KEY,
      R"({"BannerLog":[{"Name":"a.png","CommitId":"c1","IsLatest":true},{"Name":"../x.png","CommitId":"c2"}]})");
  SaveLoad::Load();
  EXPECT_EQ(SaveLoad::Error(), "");
  ASSERT_NE(BannerManager::GetData("a.png"), nullptr);
  EXPECT_EQ(BannerManager::GetData("a.png")->CommitId, "c1");
  EXPECT_EQ(BannerManager::Save().size(), 1u) << "a name that is not a plain file name is dropped";

  // Before every store the record takes the index as it is now.
  BannerManager::Update("b.png", "c9");
  SaveLoad::Save();
  const auto stored = PlayerPrefsUtils::GetObject<SaveValue>(SavePlayerPrefs::SAVE_KEY);
  ASSERT_TRUE(stored.has_value());
  // Two entries are a.png, kept from the load, and b.png, added since; the dropped name does not
  // come back.
  ASSERT_EQ(stored->BannerLog.size(), 2u);
  EXPECT_EQ(stored->BannerLog, BannerManager::Save());

  // A broken record leaves the index alone; a record without the list empties it.
  Platform::Preferences::SetString(SavePlayerPrefs::SAVE_KEY, "{");
  SaveLoad::Load();
  EXPECT_EQ(BannerManager::Save().size(), 2u);
  Platform::Preferences::SetString(SavePlayerPrefs::SAVE_KEY, R"({"SeVol":0.3})");
  SaveLoad::Load();
  EXPECT_TRUE(SaveLoad::Data().BannerLog.empty());
  EXPECT_TRUE(BannerManager::Save().empty());
  BannerManager::Clear();
}

TEST_F(SaveLoadTest, ComponentLivesOnOnePersistentObject) {
  EXPECT_EQ(SaveLoad::Instance(), nullptr);
  SaveLoad::Create();
  ASSERT_NE(SaveLoad::Instance(), nullptr);
  Platform::SceneObject* object = SaveLoad::Instance()->Owner();
  EXPECT_EQ(object->Name(), "SaveLoad");
  EXPECT_TRUE(object->Persistent());
  EXPECT_EQ(SaveLoad::State(), SaveLoad::STATE::IDOL);
  SaveLoad::Create();
  EXPECT_EQ(SaveLoad::Instance()->Owner(), object) << "one object only";
  SaveLoad::Destroy();
  // Pending destructions are carried out before the check, so that the instance is looked for only
  // once its object has really gone.
  Platform::ObjectWorld::FlushDestroyed();
  EXPECT_EQ(SaveLoad::Instance(), nullptr);
  SaveLoad::Destroy();  // twice is fine
}

// The suffix goes between the stem and the extension, so "2" gives savedata2.dat. Dir() ends in a
// slash, which lets the names be appended directly.
TEST_F(SaveLoadTest, FileNameScheme) {
  const std::string dir = SaveHeader::Dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(SaveHeader::FileName(), dir + "savedata.dat");
  EXPECT_EQ(SaveHeader::FileName("2"), dir + "savedata2.dat");
  EXPECT_EQ(SaveHeader::BackupFileName(), dir + "backup.dat");
  EXPECT_EQ(SaveHeader::BackupFileName("ab"), dir + "backupab.dat");
}

}  // namespace
