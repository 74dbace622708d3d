// The title scene with its files from an asset pack served by the development server: what it shows,
// which scene each button leads to, and the transfer password made for a saved account.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/restart/restart.h"
#include "app/title/login.h"
#include "app/title/login_panels.h"
#include "app/title/title.h"
#include "data/asset/asset_system.h"
#include "data/sound/bgm_player.h"
#include "data/settings/config.h"
#include "data/ids/ae_id.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/ui/popup_wrapper.h"
#include "app/title_test_support.h"
#include "e2e_fixture.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/core/define.h"
#include "framework/core/scene_manager.h"
#include "net/user/user_data.h"
#include "platform/host/host.h"
#include "platform/host/object.h"
#include "platform/device/open_url.h"
#include "platform/gfx/gfx.h"
#include "platform/io/preferences.h"
#include "platform/host/scenes.h"
#include "support/fill_check.h"
#include "tools/content/app_title_content.h"

namespace {

// Runs the title scene end to end: the fixture serves the asset pack, starts the loader with these
// texts and registers the scenes. Each test then opens the title through Open, which runs frames
// until the step is MAIN, taps a button's rectangle and polls for the outcome. Saved accounts live
// in the preferences, so a test that needs one writes it or signs up before Open. The popup and
// label checks compare against the "ja" strings below, so a changed text has to be changed in both
// places.
constexpr const char* kTexts = R"({
  "Constants": [{"id": 2, "value": 8}],
  "TextSystem": [
    {"id": 2, "ja": "https://support.example.com/inquiry", "en": "x"},
    {"id": 3, "ja": "Ver.{0}", "en": "x"},
    {"id": 4, "ja": "Res.{0}", "en": "x"},
    {"id": 6, "ja": "ID:{0}", "en": "x"},
    {"id": 7, "ja": "未発行", "en": "x"},
    {"id": 8, "ja": "キャッシュを削除しますか？", "en": "x"},
    {"id": 13, "ja": "未入力の項目があります", "en": "x"},
    {"id": 24, "ja": "パスワードが一致しません", "en": "x"},
    {"id": 25, "ja": "ID {0} / PASS {1}", "en": "x"},
    {"id": 29, "ja": "戻る", "en": "x"},
    {"id": 30, "ja": "確認", "en": "x"}
  ]})";

// Served beside the shared pack, under a folder of its own.
constexpr const char* kPackFolder = "resource/title-scene/Android";

using TitleTest::HeadPopupText;

class AppTitleSceneTest : public E2e::Fixture {
 protected:
  // A fatal assertion inside a helper returns from that helper alone, so HasFatalFailure is asked
  // after each stage to stop the next one from running on a half-built setup. The files must be
  // served before the loader starts, and the loader before its screen.
  void SetUp() override {
    E2e::Fixture::SetUp();
    if (HasFatalFailure()) return;
    ServeAssets({LoaderContent::AssetFiles(), AppTitleContent::AssetFiles()}, kPackFolder, "title_storage");
    if (HasFatalFailure()) return;
    StartLoader(kTexts);
    if (HasFatalFailure()) return;
    StartLoaderScreen();
    if (HasFatalFailure()) return;
    // The opened-page record and the clear flag are static and outlive a test, so they are reset
    // here as well as in TearDown.
    Platform::OpenUrl::ResetForTest();
    Restart::DATA_CLEAR_FLG = false;
    // The value the "Res.{0}" text is filled with; a test below expects "Res.7".
    Qv::Define::RES_VERSION = "7";
    RegisterTitleScene();
    App::RegisterRestartScenes();
    // The login leads to "Home"; until that scene exists a bare scene of the name stands in for it.
    if (!Platform::Scenes::Exists("Home")) Platform::Scenes::Register("Home", [] { Platform::SceneObject::Create("Home"); });
  }
  void TearDown() override {
    StopLoader();
    Restart::DATA_CLEAR_FLG = false;
    Platform::OpenUrl::ResetForTest();
    E2e::Fixture::TearDown();
  }

  // Loads the title and looks its object up again on each poll, since it appears some frames after
  // the request. Gives null when the object did not turn up. The wait is an EXPECT because ASSERT
  // cannot be used in a function that returns a value, so callers assert on the pointer
  // themselves.
  Title* Open() {
    Qv::SceneManager::LoadScene(Title::SCENE_NAME);
    Title* title = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      auto* root = Platform::ObjectWorld::FindByPath(Title::SCENE_NAME);
      title = root ? root->Attached<Title>() : nullptr;
      return title != nullptr && title->Step() == Title::STEP::MAIN;
    }));
    return title;
  }
  static std::string Text(Title* t, int layer) { return t->TitleAe()->Item(layer)->String(); }
  static bool Visible(Title* t, int layer) { return t->TitleAe()->Item(layer)->Visible; }
  // Runs frames until the named scene is the active one, as a scene change is not finished within
  // the tap that asked for it.
  bool SceneIs(const std::string& name) {
    return RunUntil([&] { return Qv::SceneManager::ActiveSceneName() == name; });
  }
};

TEST_F(AppTitleSceneTest, NewPhoneShowsVersionsAndNoTransferButton) {
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Text(t, AeId::Title::AppliText), "Ver.1.0");
  EXPECT_EQ(Text(t, AeId::Title::ResourceText), "Res.7");
  // Text 6 filled with text 7: without a saved account the placeholder stands where the id would
  // be.
  EXPECT_EQ(Text(t, AeId::Title::UserIDText), "ID:未発行");
  EXPECT_FALSE(Visible(t, AeId::Title::TakeOverButton));
  EXPECT_TRUE(Visible(t, AeId::Title::TouchScreen));
  EXPECT_EQ(BgmPlayer::Requested(), static_cast<int>(Id::Bgm::bgm_001));
  EXPECT_TRUE(t->TitleAe()->Loop);
}

TEST_F(AppTitleSceneTest, SavedAccountShowsItsTransferIdAndTheButton) {
  Platform::Preferences::SetString(Config::USER_ID_KEY, "0123456789abcdef0123456789abcdef");
  // Of the two stored keys this is the one put on screen; the user id above marks the account as
  // saved.
  Platform::Preferences::SetString(Config::QV_ID_KEY, "QV777");
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Text(t, AeId::Title::UserIDText), "ID:QV777");
  EXPECT_TRUE(Visible(t, AeId::Title::TakeOverButton));
}

TEST_F(AppTitleSceneTest, DownloadLeavesForTheFullDownload) {
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  // The download button lies inside the start area too: the earlier button in the order wins.
  Tap(AppTitleContent::kTitleDownload);
  // The pointer belongs to the title scene, so it is read before SceneIs runs the frames that
  // leave that scene.
  EXPECT_EQ(t->NextScene(), "FullInstall");
  EXPECT_FALSE(Visible(t, AeId::Title::TouchScreen));
  EXPECT_TRUE(SceneIs("FullInstall"));
  EXPECT_FALSE(Restart::DATA_CLEAR_FLG);
}

TEST_F(AppTitleSceneTest, InquiryOpensThePageAndStaysOnTheTitle) {
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  Tap(AppTitleContent::kTitleInquiry);
  // An exact count works because SetUp reset the record.
  EXPECT_EQ(Platform::OpenUrl::OpenCount(), 1);
  // Text 2 followed by the query. The id and name are blank as no account is saved; what follows
  // the last "=" is left unchecked.
  EXPECT_TRUE(Platform::OpenUrl::LastUrl().starts_with(
      "https://support.example.com/inquiry?qvid=&name=&game_title="));
  EXPECT_EQ(t->Step(), Title::STEP::MAIN);
  EXPECT_TRUE(Visible(t, AeId::Title::TouchScreen));
}

TEST_F(AppTitleSceneTest, CacheClearAsksFirst) {
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  Tap(AppTitleContent::kTitleCache);
  ASSERT_TRUE(RunUntil([] { return HeadPopupText() == "キャッシュを削除しますか？"; }));
  EXPECT_FALSE(Visible(t, AeId::Title::TouchScreen));
  // First round: answering no must bring back the start area and leave the clear flag down. The
  // second round below answers yes.
  Tap(UiContent::kButtonNo);
  ASSERT_TRUE(RunUntil([&] { return t->Step() == Title::STEP::MAIN; }));
  EXPECT_TRUE(Visible(t, AeId::Title::TouchScreen));
  EXPECT_FALSE(Restart::DATA_CLEAR_FLG);

  Tap(AppTitleContent::kTitleCache);
  ASSERT_TRUE(RunUntil([] { return HeadPopupText() == "キャッシュを削除しますか？"; }));
  // The path is copied before the answer because StoragePath gives a different one after the
  // restart; the old folder is checked through this copy.
  const std::string store = Asset::System::StoragePath();
  ASSERT_TRUE(Platform::Files::IsFile(store + Asset::System::DATA_FILE));
  Tap(UiContent::kButtonYes);
  // The restart scene took the request: the store is there again, empty.
  ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::SceneName() == "Restart" && !Restart::DATA_CLEAR_FLG; }));
  EXPECT_FALSE(Asset::System::Active());
  EXPECT_FALSE(Platform::Files::IsDirectory(store));
  // With the old store gone the path falls back to the plain "data" folder under the server
  // setting's storage path.
  EXPECT_EQ(Asset::System::StoragePath(), ServerSetting::StoragePath() + "/data/");
  EXPECT_TRUE(Platform::Files::IsDirectory(Asset::System::StoragePath()));
}

TEST_F(AppTitleSceneTest, HiddenTransferButtonDoesNothingOfItsOwn) {
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  // Without a saved account the place of the hidden button is part of the start area.
  Tap(AppTitleContent::kTitleTakeOver);
  // The tap went through to the start area, so the login begins, and the transfer panel must not
  // have been created.
  EXPECT_EQ(t->Step(), Title::STEP::LOGIN);
  EXPECT_EQ(Platform::ObjectWorld::FindByPath("UIInheritCreate"), nullptr);
}

TEST_F(AppTitleSceneTest, StartWithASavedAccountLogsInAndGoesHome) {
  ASSERT_FALSE(SignUp("Mika").empty());
  // Drops the user data held in memory, so the name checked at the end has to come from the login
  // and not from the sign-up.
  ResetUserData();
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  Tap({-100, -100, 200, 200});  // the middle of the screen: only the start area
  EXPECT_TRUE(SceneIs("Home"));
  EXPECT_EQ(UserData::Player()->UserName, "Mika");
}

TEST_F(AppTitleSceneTest, TransferPasswordIsMadeAndItsIdShown) {
  ASSERT_FALSE(SignUp("Nao").empty());
  // Kept to show later that making a transfer password leaves this key as it was.
  const std::string qv_before = Platform::Preferences::GetString(Config::QV_ID_KEY);
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  Tap(AppTitleContent::kTitleTakeOver);
  ASSERT_EQ(t->Step(), Title::STEP::INHERIT_CREATE);
  UIInheritCreate* panel = t->UIInheritCreateInst();
  // The panel has to reach its Main state before its buttons are tapped.
  ASSERT_TRUE(RunUntil([&] { return panel->GetState() == UIBaseInOut::BaseState::Main; }));
  panel->SetInheritPass1Str("abc123");
  // Differs from the first entry in its last character, which is enough for the mismatch message.
  panel->SetInheritPass2Str("abc124");
  Tap(AppTitleContent::kPanelYes);
  ASSERT_TRUE(RunUntil([] { return HeadPopupText() == "パスワードが一致しません"; }));
  Tap(UiContent::kButtonOk);
  // The mismatch popup must be closed before the next attempt, since the later poll reads
  // whichever popup is at the head.
  ASSERT_TRUE(RunUntil([] { return !Popup::System::Active(); }));
  panel->SetInheritPass2Str("abc123");
  Tap(AppTitleContent::kPanelYes);
  std::string shown;
  // The result text starts with "ID ", which tells it apart from the mismatch message. The text is
  // kept outside the lambda so that it can be taken apart below.
  ASSERT_TRUE(RunUntil([&] {
    shown = HeadPopupText();
    return shown.starts_with("ID ");
  }));
  // Cuts the id out from between "ID " and " / ". For "ID ABCD / PASS abc123" the separator is at
  // 7, so 7 - 3 = 4 characters are taken from position 3, giving "ABCD".
  const std::string qv_id = shown.substr(3, shown.find(" / ") - 3);
  EXPECT_FALSE(qv_id.empty());
  EXPECT_EQ(shown, "ID " + qv_id + " / PASS abc123");
  Tap(UiContent::kButtonOk);
  ASSERT_TRUE(RunUntil([&] { return t->Step() == Title::STEP::MAIN; }));
  EXPECT_EQ(Platform::Preferences::GetString(Config::INHERIT_ID_KEY), qv_id);
  EXPECT_EQ(Platform::Preferences::GetString(Config::QV_ID_KEY), qv_before);  // not the transfer id key
  // The transfer id now takes the place of the QV id, which is what the label shows while no
  // transfer id is stored.
  EXPECT_EQ(Text(t, AeId::Title::UserIDText), "ID:" + qv_id);
  EXPECT_TRUE(Visible(t, AeId::Title::TouchScreen));
  // The new password works for a transfer check.
  bool found = false;
  // Asks the server itself, so the password is known to be stored there and not just shown. The
  // flag starts false, so a callback that does not run fails the test too.
  Send<Network::ApiUserTransferCheck>(
      [&found](Network::ApiUserTransferCheck& a) {
        found = a.Result().state == Network::ApiUserTransferCheck::QvLoginState::SUCCESS;
      },
      qv_id, "abc123", false);
  EXPECT_TRUE(found);
}

TEST_F(AppTitleSceneTest, TransferPanelBackReturnsToTheTitle) {
  ASSERT_FALSE(SignUp("Rin").empty());
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  Tap(AppTitleContent::kTitleTakeOver);
  UIInheritCreate* panel = t->UIInheritCreateInst();
  ASSERT_TRUE(RunUntil([&] { return panel->GetState() == UIBaseInOut::BaseState::Main; }));
  Tap(AppTitleContent::kPanelNo);
  ASSERT_TRUE(RunUntil([&] { return t->Step() == Title::STEP::MAIN; }));
  EXPECT_TRUE(Visible(t, AeId::Title::TouchScreen));
  // Backing out must not leave a transfer id behind, or the title would show it as the account's
  // id.
  EXPECT_FALSE(Platform::Preferences::HasKey(Config::INHERIT_ID_KEY));
}

}  // namespace

// Software GL pays for every pixel drawn: the static title keeps to at most two fills of the screen.
TEST_F(AppTitleSceneTest, TheTitleFrameFillsEachPixelAtMostTwice) {
  Title* t = Open();
  ASSERT_NE(t, nullptr);
  const QvTest::Fill fill = QvTest::FillOf([] { QvTest::RunFrames(3); });
  const int64_t filled = fill.pixels, area = fill.area;
  ASSERT_GT(area, 0);
  // The lower bound matters as much as the upper one: a title that drew nothing would pass the
  // limit of two fills. For a 1920 x 1080 area the count must lie above 1036800 and at most at
  // 4147200.
  EXPECT_GT(filled, area / 2) << "the title draws its backdrop";
  EXPECT_LE(filled, 2 * area) << "filled " << filled << " pixels, " << fill.Screens() << " screens";
}

namespace {

// The development title is readable: its logo's box on screen holds the game's name in dark text on the
// logo's light fill, not one flat colour (the picture is kept as test-out/title_labelled.png).
TEST_F(AppTitleSceneTest, LogoCarriesTheGamesNameReadably) {
  ASSERT_NE(Open(), nullptr);
  // The drawing is requested before the frame runs and the pixels are read after it, so the
  // picture is that frame's.
  Platform::Host::DrawNextFrame();
  Frame();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(Platform::Gfx::ReadPixels(rgba, w, h));
  EXPECT_TRUE(Platform::Gfx::SaveScreenshot(QvTest::OutPath("title_labelled.png")));
  // Virtual pixels (1920 x 1080, origin at the centre, y up) to rows from the top.
  const float scale = std::min(static_cast<float>(w) / 1920.0f, static_cast<float>(h) / 1080.0f);
  // The smaller of the two ratios keeps the picture's proportions, and both axes are measured from
  // the window's middle. At 960 x 540 the scale is 0.5, so x = -480 becomes 480 - 240 = 240 and y
  // = 280 becomes 270 - 140 = 130.
  auto sx = [&](float x) { return static_cast<int>(static_cast<float>(w) / 2 + x * scale); };
  auto sy = [&](float y) { return static_cast<int>(static_cast<float>(h) / 2 - y * scale); };
  int dark = 0, light = 0, total = 0;
  // The logo's box; y points up in virtual pixels, so the larger value gives the first row. At
  // 1920 x 1080 these are rows 260 to 519 and columns 480 to 1439, 249600 pixels.
  for (int y = sy(280); y < sy(20); ++y)
    for (int x = sx(-480); x < sx(480); ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      // Weighted brightness from 0 to 255 in whole numbers. Mid grey (128) counts as neither dark
      // nor light, so soft text edges do not blur the two counts.
      const int lum = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
      dark += lum < 100 ? 1 : 0;
      light += lum > 200 ? 1 : 0;
      ++total;
    }
  ASSERT_GT(total, 0);
  // Text covers little of the box and the fill much of it, hence a fiftieth against a third: 4992
  // dark and 83200 light pixels at full size.
  EXPECT_GT(dark, total / 50) << "no text on the logo";
  EXPECT_GT(light, total / 3) << "the logo's fill is not there";
}

}  // namespace
