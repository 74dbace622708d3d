// The home popups against the local development server through the game's own client: presents received
// one by one and all at once, a quest reward claimed, the name changed, the settings saved; screenshots of
// the presents list and the settings popup.

#include <gtest/gtest.h>

#include "data/ids/ae_id.h"
#include "data/settings/save_load.h"
#include "data/ui/ae_scroll_view.h"
#include "data/loader/loader_system.h"
#include "data/ui/popup_window.h"
#include "e2e_fixture.h"
#include "support/screen_check.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/input/input_text.h"
#include "framework/sound/sound.h"
#include "home/gacha/scene_ui.h"
#include "home/popups/home_text.h"
#include "home/popups/notice_window.h"
#include "home/popups/option_window.h"
#include "home/popups/reward_window.h"
#include "home/popups/user_name_window.h"
#include "net/endpoints/api_stage.h"
#include "net/user/player_data.h"
#include "platform/host/host.h"
#include "platform/input/text_input.h"
#include "tools/content/home2_content.h"
#include "tools/dev_server/dev_world.h"

namespace {

// Used for ServeAssets only. The scenes test serves under a folder and a storage name of its own.
constexpr const char* kPackFolder = "resource/home2/Android";

// Looks a file up by group and id together, since atlases and animations are both numbered by a
// plain int32 and a number counts only within its group. The first match wins, and its bytes are
// moved out of the list rather than copied.
std::vector<uint8_t> Bytes(Asset::Group group, int32_t id) {
  for (auto& f : Home2Content::AssetFiles()) {
    if (f.group == group && f.id == id) return std::move(f.bytes);
  }
  // An id with no file gives an empty vector; no test failure is raised here.
  return {};
}

// A logged-in player with the loader running and the home's scroll views built, but no home scene:
// each test makes the atlases and animations of one popup itself, opens it through Popup::System
// and drives it with taps. RunUntil steps frames until a window reaches the wanted state. Results
// are then checked on three sides: the window's own state, the client's UserData, and the calls
// counted by the server.
class HomePopupsE2e : public E2e::Fixture {
 protected:
  void SetUp() override {
    E2e::Fixture::SetUp();
    // A fatal assertion inside a called function only leaves that function, so SetUp has to ask
    // after each step whether to go on.
    if (HasFatalFailure()) return;
    Qv::Graphic::CreateLayer(Qv::Layer::MAIN, 50, 0, true);
    Qv::Graphic::CreateLayer(Qv::Layer::FRONT, 90, 0, true);
    // The home's own files are served as an asset pack beside the shared one.
    ServeAssets({LoaderContent::AssetFiles(), Home2Content::AssetFiles()}, kPackFolder, "home2_storage");
    if (HasFatalFailure()) return;
    StartLoader(MasterContent::BuildJson());
    if (HasFatalFailure()) return;
    // The popups take their scroll views from ui_, which is built under this object and stands in
    // for the scene that would otherwise hold them.
    root_ = Platform::SceneObject::Create("HomeTest");
    ui_ = Home::SceneUi::Build(root_);
    // NameChanged relies on this name: it expects to read it in the window and counts its
    // characters when deleting.
    ASSERT_FALSE(SignUp("ソラ").empty());
    ASSERT_TRUE(Login());
  }
  // gtest calls this even when SetUp returned early, so these steps can also run when the loader
  // or the layers were never made. The loader stops first, then the layers go in the reverse of
  // their creation order.
  void TearDown() override {
    StopLoader();
    Qv::Graphic::DeleteLayer(Qv::Layer::FRONT);
    Qv::Graphic::DeleteLayer(Qv::Layer::MAIN);
    E2e::Fixture::TearDown();
  }

  // Keeps a reference in atlases_ as well, so the atlas lives as long as the fixture whatever the
  // test does with the returned pointer.
  std::shared_ptr<Qv::Atlas> Atlas(Id::Atlas id) {
    auto a = Qv::Atlas::Create(Bytes(Asset::Group::Atlas, static_cast<int32_t>(id)));
    atlases_.push_back(a);
    return a;
  }
  // The span covers a local vector that is freed on return, so it is valid only during the Create
  // call.
  std::shared_ptr<Qv::AePlayer> Ae(Id::Ae id, const std::shared_ptr<Qv::Atlas>& atlas) {
    const auto bytes = Bytes(Asset::Group::Ae, static_cast<int32_t>(id));
    return Qv::AePlayer::Create(std::span<const uint8_t>(bytes), atlas, false);
  }
  using E2e::Fixture::TapLayer;
  // Finds the layer by number and passes it to the base overload, which the using-declaration
  // above keeps visible; declaring this one would otherwise hide it.
  void TapLayer(const std::shared_ptr<Qv::AePlayer>& ae, int no) { TapLayer(ae->Item(no)); }
  // The one-button window in front, once its button is up.
  std::shared_ptr<Popup::OkWindow> FrontOk() { return Front<Popup::OkWindow>(); }
  // Holds its own pointer to the window, so Done() can still be asked after the window has left
  // the front. An assertion that fails here ends this helper only, and the calling test carries
  // on.
  void CloseOk() {
    auto ok = FrontOk();
    ASSERT_TRUE(ok);
    ASSERT_TRUE(RunUntil([&] { return ok->GetState() == Popup::OneWindow::State::MAIN; }));
    TapLayer(ok->Ae(), Popup::OneWindow::LAYER_BUTTON_OK);
    ASSERT_TRUE(RunUntil([&] { return ok->Done(); }));
  }
  // The picture of the next frame, and the screen check of that frame.
  void Shot(const std::string& name) {
    QvTest::ScreenRecord rec;
    // The frame runs inside the capture, so the record and the saved picture describe the same
    // frame. The drawing is requested before Frame(), which is the call that carries it out.
    rec.Capture([&] {
      Platform::Host::DrawNextFrame();
      Frame();
    });
    EXPECT_TRUE(Platform::Host::SaveScreenshot(QvTest::OutPath(name))) << name;
    const auto faults = QvTest::CheckScreen(rec);
    EXPECT_TRUE(faults.empty()) << name << ":\n" << QvTest::JoinFindings(faults);
  }

  Platform::SceneObject* root_ = nullptr;
  Home::SceneUi ui_;
  std::vector<std::shared_ptr<Qv::Atlas>> atlases_;
};

TEST_F(HomePopupsE2e, PresentsOneThenAll) {
  // Read before anything is received, because the client's balance changes during the test: the
  // expected end value is this plus kWelcomeCoins.
  const int32_t free_before = UserData::Player()->FreeCurrency;
  auto atlas = Atlas(Id::Atlas::MailBox);
  auto ae = Ae(Id::Ae::MailBox, atlas);
  auto win = Popup::System::Open<Popup::NoticeWindow>(atlas, ae, ui_.ae_scroll_view_qv_coin, ui_.scroll_view_qv_coin);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::ScrollViewWindow::State::MAIN; }))
      << static_cast<int>(win->GetState()) << " loading " << Loader::System::Loading();
  // Fatal, because element 0 is indexed further down.
  ASSERT_EQ(win->Elements().size(), 1u) << "a new account finds its welcome box";
  EXPECT_TRUE(win->Result());
  Frame();
  Frame();
  Shot("home2_presents.png");

  // Receive all: the OK text names the coins, the balance follows the server.
  TapLayer(ae, AeId::MailBox::ReceiveBotton);
  ASSERT_TRUE(RunUntil([&] { return FrontOk() != nullptr; }));
  // Built with the game's own text table and formatter, so a change of wording does not break the
  // test; what is checked is the amount and the choice of text.
  const std::string coins =
      Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_COIN), {std::to_string(DevServer::World::kWelcomeCoins)});
  EXPECT_NE(FrontOk()->Text().find(coins), std::string::npos) << FrontOk()->Text();
  // The box held coins only: no gold line ("0" of it) in what was received.
  const std::string no_gold =
      Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_MONEY), {"0"});
  EXPECT_EQ(FrontOk()->Text().find(no_gold), std::string::npos) << FrontOk()->Text();
  // The coins are already counted while the OK window is still open, unlike a quest reward, which
  // waits for its popup to close.
  EXPECT_EQ(UserData::Player()->FreeCurrency, free_before + DevServer::World::kWelcomeCoins);
  CloseOk();
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::ScrollViewWindow::State::MAIN; }));
  EXPECT_FALSE(win->Result()) << "nothing is left to receive";
  EXPECT_TRUE(win->Elements()[0].Result.rcvd);

  // A received present shows its text again and sends nothing.
  const int receives = server_->Calls("user_present_box/receive");
  Frame();
  Frame();
  const auto& entry = win->Elements()[0].Ae;
  // This taps the present's own row, not the receive-all button.
  TapLayer(entry, AeId::Mail::Window);
  ASSERT_TRUE(RunUntil([&] { return FrontOk() != nullptr; }));
  EXPECT_EQ(server_->Calls("user_present_box/receive"), receives);
  CloseOk();
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::ScrollViewWindow::State::MAIN; }));
  TapLayer(ae, AeId::MailBox::CloseButton);
  EXPECT_TRUE(RunUntil([&] { return win->Done(); }));
}

TEST_F(HomePopupsE2e, QuestRewardClaimed) {
  // One run reaches quest 1.
  Send<Network::ApiStageResult>(nullptr, UserData::Player()->SelectCharaUID, 1, uint64_t{1000}, 10, 30, false, false);
  UserData::Player()->AddMoney(10);  // as the result screen does with the run's coins
  // Read after AddMoney, so the 10 coins of the run are part of the baseline and only the quest
  // reward shows up as a difference.
  const int32_t gold_before = UserData::Player()->Credit;
  auto atlas = Atlas(Id::Atlas::QuestList);
  auto ae = Ae(Id::Ae::QuestList, atlas);
  auto dialog = Atlas(Id::Atlas::Dialog);
  // A second animation, drawn from the dialog atlas: the list window receives it at opening and
  // shows the claimed reward on it, which is why the reward's name and close button are looked up
  // on ae_get below.
  auto ae_get = Ae(Id::Ae::Reward, dialog);
  auto win = Popup::System::Open<Popup::RewardWindow>(atlas, ae, ae_get, ui_.ae_scroll_view_qv_coin,
                                                       ui_.scroll_view_qv_coin);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::ScrollViewWindow::State::MAIN; }));
  EXPECT_TRUE(win->Result()) << "a cleared quest waits";
  ASSERT_FALSE(win->Elements().empty());
  Frame();
  Frame();
  const auto& first = win->Elements()[0];
  // Only a cleared quest that is not yet claimed makes the tap below meaningful, so the test stops
  // here otherwise.
  ASSERT_EQ(first.Result.state, Popup::RewardWindow::QuestState::STATE_CLEAR);
  TapLayer(first.Ae, AeId::Content::GetBotton);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::ScrollViewWindow::State::WAIT_OK_WINDOW_ALL; }));
  EXPECT_EQ(UserData::Player()->Credit, gold_before) << "applied only when the result popup closes";
  // The cast gives null if some other popup is in front, which the next assertion catches.
  auto get = std::dynamic_pointer_cast<Popup::RewardGetWindow>(Popup::System::Head());
  ASSERT_TRUE(get);
  ASSERT_TRUE(RunUntil([&] { return get->GetState() == Popup::RewardGetWindow::State::MAIN; }));
  EXPECT_NE(ae_get->Item(AeId::Reward::RewardName)->String().find(std::to_string(DevServer::World::kQuestRewardGold)),
            std::string::npos)
      << ae_get->Item(AeId::Reward::RewardName)->String();
  TapLayer(ae_get, AeId::Reward::ButtonClose);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::ScrollViewWindow::State::MAIN; }));
  EXPECT_EQ(UserData::Player()->Credit, gold_before + DevServer::World::kQuestRewardGold);
  EXPECT_FALSE(win->Result());
  // Element 0 is read afresh and not through `first`: the list was fetched again, so a reference
  // into the old one may no longer hold.
  EXPECT_EQ(win->Elements()[0].Result.state, Popup::RewardWindow::QuestState::STATE_RECEIVED) << "list fetched again";
}

TEST_F(HomePopupsE2e, NameChanged) {
  // The text entry is reached through InputText::Instance, so the component has to exist before
  // the window asks for a name.
  Platform::SceneObject::Create("InputText")->Attach<QvUtil::InputText>();
  auto atlas = Atlas(Id::Atlas::ChangeUserName);
  auto ae = Ae(Id::Ae::ChangeUserName, atlas);
  auto qatlas = Atlas(Id::Atlas::QuestList);
  auto ae_title = Ae(Id::Ae::TrophyChange, qatlas);
  auto win = Popup::System::Open<Popup::UserNameWindow>(atlas, ae, qatlas, ae_title, ui_.ae_scroll_view_qv_coin,
                                                         ui_.scroll_view_qv_coin);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::UserNameWindow::State::MAIN; }));
  EXPECT_EQ(ae->Item(AeId::ChangeUserName::UserName)->String(), "ソラ");
  TapLayer(ae, AeId::ChangeUserName::User_change_Botton);
  ASSERT_EQ(win->GetState(), Popup::UserNameWindow::State::INPUT_TEXT);
  Frame();
  // The old name has two characters, so four backspaces empty the field with two to spare. What is
  // committed next is then the whole name, not an addition to ソラ.
  for (int i = 0; i < 4; ++i) Platform::TextInput::InjectKey(Platform::TextEdit::Kind::BACKSPACE);
  Platform::TextInput::InjectCommit("カゼ");
  Frame();
  // The entry window's own OK button.
  const Qv::TextEntryGui::Command* ok = nullptr;
  // The button is found by its label, so the test does not depend on where the entry window places
  // it.
  for (const auto& c : QvUtil::InputText::Instance->GuiState().Commands()) {
    if (c.kind == Qv::TextEntryGui::Command::Kind::LABEL && c.text == QvUtil::InputText::BUTTON_OK) ok = &c;
  }
  ASSERT_NE(ok, nullptr);
  // The middle of the button, with y flipped because the entry window and the input count height
  // from opposite edges of the 1080-high screen. A button at Y 600 with H 60 has its middle at
  // 630, which is tapped at 450.
  const float x = ok->rect.X + ok->rect.W / 2, y = 1080.0f - (ok->rect.Y + ok->rect.H / 2);
  // Press and release go into separate frames, so the window sees a press first and then its
  // release.
  Platform::Input::InjectDown(1, x, y);
  Frame();
  Platform::Input::InjectUp(1, x, y);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::UserNameWindow::State::MAIN; }));
  EXPECT_EQ(UserData::Player()->UserName, "カゼ");
  EXPECT_EQ(ae->Item(AeId::ChangeUserName::UserName)->String(), "カゼ");
  EXPECT_EQ(server_->Calls("user/change_name"), 1);
  // The server keeps it: a fresh login reads the new name back.
  ResetUserData();
  // The local copy was dropped just before, so the name checked next can only have come from the
  // server.
  ASSERT_TRUE(Login());
  EXPECT_EQ(UserData::Player()->UserName, "カゼ");
}

TEST_F(HomePopupsE2e, OptionsSavedAfterThePushSettingIsAccepted) {
  // Set before the window opens, because the opening is what carries the saved value to the live
  // volume and the knob. 0.2 lies away from both ends, so a knob left at either end would be
  // noticed.
  SaveLoad::Data().BgmVol = 0.2f;
  auto atlas = Atlas(Id::Atlas::Option);
  auto ae = Ae(Id::Ae::Option, atlas);
  // One animation, three players: each knob has its own position.
  auto bgm = Ae(Id::Ae::BtnOptionTap, atlas), se = Ae(Id::Ae::BtnOptionTap, atlas), voice = Ae(Id::Ae::BtnOptionTap, atlas);
  auto win = Popup::System::Open<Popup::OptionWindow>(bgm, se, voice, ae);
  ASSERT_TRUE(RunUntil([&] { return win->GetState() == Popup::OptionWindow::State::MAIN; }));
  EXPECT_FLOAT_EQ(Qv::Bgm::Volume, 0.2f);
  EXPECT_FLOAT_EQ(bgm->X, Popup::OptionWindow::GetSliderX(win->CenterX(), win->Length(), 0.2f));
  Frame();
  Frame();
  Shot("home2_options.png");
  // Drag the music knob past the right end: the volume stops at 1.
  const float x0 = bgm->X + 960.0f, y0 = bgm->Y + 540.0f;
  Platform::Input::InjectDown(1, x0, y0);
  Frame();
  Platform::Input::InjectMove(1, 1900.0f, y0);
  Frame();
  // Checked before the release: the volume follows the finger during the drag.
  EXPECT_FLOAT_EQ(Qv::Bgm::Volume, 1.0f);
  Platform::Input::InjectUp(1, 1900.0f, y0);
  Frame();
  Frame();
  ASSERT_EQ(win->GetState(), Popup::OptionWindow::State::MAIN);
  // On first, then off, so the final off is a real change whatever the setting was at the start.
  TapLayer(ae, AeId::Option::OnBtn);
  ASSERT_TRUE(win->PushInfo());
  TapLayer(ae, AeId::Option::OffBtn);
  EXPECT_FALSE(win->PushInfo());
  TapLayer(ae, AeId::Option::BackBtn);
  ASSERT_TRUE(RunUntil([&] { return win->Done(); })) << static_cast<int>(win->GetState());
  // Two taps on the setting but one call: the choice is sent when the window is left, not at each
  // tap.
  EXPECT_EQ(server_->Calls("user/change_push_setting"), 1);
  EXPECT_FALSE(UserData::Player()->PushInfo);
  EXPECT_FLOAT_EQ(SaveLoad::Data().BgmVol, 1.0f) << "the live volume went into the saved record";
}

}  // namespace
