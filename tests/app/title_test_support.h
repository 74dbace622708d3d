#pragma once
// Shared set-up of the title and account-screen tests: a headless host with the system object, the
// popups over the development system windows, a small master text table whose formats carry {0}/{1},
// and the title atlas and panel animations made from the development content and handed to a panel
// directly (so no asset pack is needed for the panel tests).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/title/login_panels.h"
#include "data/master/master_data.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/ui/popup_wrapper.h"
#include "data/settings/user_text.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "framework/input/input_text.h"
#include "framework/core/sys.h"
#include "framework/core/task.h"
#include "platform/input/text_input.h"
#include "app_test_support.h"
#include "tools/content/app_title_content.h"

namespace TitleTest {

// Texts the screens show; formats with placeholders so the tests see what was filled in.
inline constexpr const char* kMasterJson = R"({
  "Constants": [{"id": 2, "value": 8}],
  "TextSystem": [
    {"id": 2, "ja": "https://support.example.com/inquiry", "en": "x"},
    {"id": 3, "ja": "Ver.{0}", "en": "x"},
    {"id": 4, "ja": "Res.{0}", "en": "x"},
    {"id": 6, "ja": "ID:{0}", "en": "x"},
    {"id": 7, "ja": "未発行", "en": "x"},
    {"id": 8, "ja": "キャッシュを削除しますか？", "en": "x"},
    {"id": 9, "ja": "はじめから", "en": "x"},
    {"id": 10, "ja": "ユーザー名", "en": "x"},
    {"id": 13, "ja": "未入力の項目があります", "en": "x"},
    {"id": 14, "ja": "入力内容に誤りがあります", "en": "x"},
    {"id": 15, "ja": "新規登録", "en": "x"},
    {"id": 16, "ja": "データ引き継ぎ", "en": "x"},
    {"id": 17, "ja": "引き継ぎID", "en": "x"},
    {"id": 18, "ja": "パスワード", "en": "x"},
    {"id": 19, "ja": "「{0}」でよろしいですか？", "en": "x"},
    {"id": 20, "ja": "{0}のデータを引き継ぎますか？", "en": "x"},
    {"id": 21, "ja": "ユーザーが見つかりません", "en": "x"},
    {"id": 22, "ja": "パスワード", "en": "x"},
    {"id": 23, "ja": "パスワード（確認）", "en": "x"},
    {"id": 24, "ja": "パスワードが一致しません", "en": "x"},
    {"id": 25, "ja": "ID {0} / PASS {1}", "en": "x"},
    {"id": 29, "ja": "戻る", "en": "x"},
    {"id": 30, "ja": "確認", "en": "x"}
  ]})";

// A panel's animation and atlas from the development content, ready at once.
template <class Panel>
void GiveContent(Panel* panel, const std::vector<uint8_t>& ae_bytes) {
  panel->Atlas = Qv::Atlas::Create(AppTitleContent::TitleAtlas());
  panel->Ae = Qv::AePlayer::Create(std::span<const uint8_t>(ae_bytes), panel->Atlas, false);
  ASSERT_TRUE(panel->Ready());
}

// The text of the popup at the head of the queue once it takes taps ("" when none).
inline std::string HeadPopupText() {
  auto win = std::dynamic_pointer_cast<Popup::OneWindow>(Popup::System::Head());
  if (!win || win->GetState() != Popup::OneWindow::State::MAIN) return {};
  return win->Text();
}

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppTest::WritePackage("title");
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    AppTest::ResetInput();
    Platform::TextInput::Shutdown();
    Platform::ScreenKeyboard::InstallScripted(true);
    Qv::Sys::SetEntry({});
    Qv::Sys::Create();
    ASSERT_TRUE(UserText::Init());
    Popup::System::Init();
    PopupWrapper::Init();
    Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
    ASSERT_TRUE(MasterData::InitForTest(kMasterJson, Platform::SystemLanguage::JAPANESE));
    Platform::SceneObject::Create("InputText")->Attach<QvUtil::InputText>();
  }

  void TearDown() override {
    task_.reset();
    PopupWrapper::OnDestroy();
    Popup::System::OnDestroy();
    UserText::OnDestroy();
    MasterData::OnDestroy();
    Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    QvTest::ResetWorld();
    Platform::ScreenKeyboard::InstallScripted(false);
    Platform::TextInput::Shutdown();
    AppTest::ResetInput();
    AppTest::ClearPackage();
  }

  // Runs `step` once per frame at the scene's priority, as an owner would.
  void Drive(std::function<void()> step) {
    task_ = std::make_unique<Qv::Task>(std::move(step), Qv::USER_SCENE_MAIN);
  }

  static bool Until(const std::function<bool()>& pred, int max = -1) { return AppTest::RunUntil(pred, max); }

  // Waits for a popup with exactly this text, then taps its only (or right-hand) button.
  static void AnswerPopup(const std::string& text, const UiContent::Box& button) {
    ASSERT_TRUE(Until([&] { return HeadPopupText() == text; })) << "no popup \"" << text << "\"";
    AppTest::Tap(button);
  }

  std::unique_ptr<Qv::Task> task_;
};

}  // namespace TitleTest
