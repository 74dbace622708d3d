/*
 * Runs the title screen as a state machine: UpdateMain carries out the current step_ and then
 * draws. START requests the atlas and the animation, LOAD waits for them and fills in texts and
 * volumes, FADE_IN leads to MAIN, and there a tap picks what comes next. Changes of scene go
 * through Leave, which stores the target and fades out before the scene is loaded. While a popup
 * or the password request is open step_ is NONE, so only their callbacks move the title on; a new
 * path into NONE needs a callback that leads out again.
 */
#include "app/title/title.h"

#include "app/restart/restart.h"
#include "app/title/inquiry.h"
#include "app/title/login.h"
#include "app/title/login_panels.h"
#include "data/sound/bgm_player.h"
#include "data/settings/config.h"
#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/ui/popup_wrapper.h"
#include "data/settings/save_load.h"
#include "data/sound/se_player.h"
#include "data/settings/user_text.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/core/define.h"
#include "framework/draw/graphic.h"
#include "framework/input/input_text.h"
#include "framework/core/scene_manager.h"
#include "framework/sound/sound.h"
#include "net/client/api.h"
#include "net/endpoints/api_account.h"
#include "net/client/network_system.h"
#include "net/user/user_data.h"
#include "net/client/web_utility.h"
#include "platform/io/preferences.h"
#include "platform/host/scenes.h"

namespace {

void Decision() {
  SePlayer::Play(Id::Se::se001_decision, 1, 1.0f, false);
}

// The tests run in this order because Item may only be asked once the animation is ready and the
// index lies within Length. An animation still loading, or one with fewer layers, simply counts as
// not tapped.
bool Tapped(const std::shared_ptr<Qv::AePlayer>& ae, int layer) {
  return ae && ae->Ready() && layer < ae->Length() && ae->Item(layer)->Tap();
}

}  // namespace

void RegisterTitleScene() {
  Platform::Scenes::Register(Title::SCENE_NAME,
                             [] { Platform::SceneObject::Create(Title::SCENE_NAME)->Attach<Title>(); });
}

void Title::Start() {
  step_ = STEP::START;
  login_ = Login::Create();
  inquey_ = Inquery::Create();
  // The account panels type through the one shared text entry; the title brings it when none exists.
  if (QvUtil::InputText::Instance == nullptr)
    Platform::SceneObject::Create("InputText")->Attach<QvUtil::InputText>();
}

// Either pointer can still be null here, when the scene ends before START has run. The animation
// goes first because it was loaded on the atlas.
void Title::OnDestroy() {
  if (title_ae_) {
    title_ae_->Stop();
    title_ae_->Delete();
  }
  title_ae_.reset();
  if (title_atlas_) {
    Loader::Atlas::Clear(Id::Atlas::Title);
    title_atlas_->Delete();
  }
  title_atlas_.reset();
}

// Built at the first call and reused afterwards. Draw tests the pointer itself instead of calling
// this, so that drawing never creates the panel.
UIInheritCreate* Title::UIInheritCreateInst() {
  if (ui_inherit_create_ == nullptr) ui_inherit_create_ = UIBase::Create<UIInheritCreate>();
  return ui_inherit_create_;
}

void Title::ShowTouchScreen(bool show) {
  if (title_ae_ && title_ae_->Ready()) title_ae_->Item(AeId::Title::TouchScreen)->Visible = show;
}

// An empty id is replaced by the "undefined" text before it goes into the "{0}" of the display
// format. Before the animation is ready the call has no effect, so StepLoad sets the text once
// loading is done.
void Title::SetUserIdText(const std::string& qv_id) {
  if (!title_ae_ || !title_ae_->Ready()) return;
  const std::string id = qv_id.empty() ? LoginText::Get(Id::SYSTEM_TEXT::TITLE_INHERIT_ID_UNDEFINED) : qv_id;
  title_ae_->Item(AeId::Title::UserIDText)
      ->SetString(LoginText::Format(LoginText::Get(Id::SYSTEM_TEXT::TITLE_INHERIT_ID_DISP), id));
}

// Only starts the fade; the scene is loaded by the FADE_OUT step once LoaderScreen is no longer
// busy. Changing step_ also ends the polling of the step that called this, so the login flow
// cannot leave twice.
void Title::Leave(const char* scene) {
  next_scene_ = scene;
  LoaderScreen::Out(LoaderScreen::Mode::Screen, FADE_TIME);
  step_ = STEP::FADE_OUT;
}

void Title::UpdateMain() {
  switch (step_) {
    case STEP::START:
      title_atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::Title);
      title_ae_ = Loader::AePlayer::LoadAsync(Id::Ae::Title, title_atlas_, false);
      step_ = STEP::LOAD;
      break;
    case STEP::LOAD:
      StepLoad();
      break;
    case STEP::FADE_IN:
      if (!LoaderScreen::IsBusy()) step_ = STEP::MAIN;
      break;
    case STEP::MAIN:
      StepMain();
      break;
    case STEP::INHERIT_CREATE:
      StepInheritCreate();
      break;
    case STEP::LOGIN:
      login_->UpdateMain();
      if (login_->Done) Leave("Home");
      break;
    case STEP::FADE_OUT:
      if (!LoaderScreen::IsBusy()) {
        Qv::SceneManager::LoadScene(next_scene_);
        // Without this the next update would request the same scene again.
        step_ = STEP::NONE;
      }
      break;
    case STEP::NONE:
      break;
  }
  Draw();
}

void Title::StepLoad() {
  if (Loader::System::Loading()) return;
  // A failed load leaves nothing to show or tap; the asset error prompt covers download failures and
  // the title waits here rather than touching layers of an empty player.
  if (!title_ae_ || !title_ae_->Ready()) return;
  using L = AeId::Title;
  title_ae_->Loop = true;
  title_ae_->Play();
  title_ae_->Item(L::AppliText)
      ->SetString(LoginText::Format(LoginText::Get(Id::SYSTEM_TEXT::TITLE_VER), Qv::Define::VERSION));
  title_ae_->Item(L::ResourceText)
      ->SetString(LoginText::Format(LoginText::Get(Id::SYSTEM_TEXT::TITLE_RES_VER), Qv::Define::RES_VERSION));
  title_ae_->Item(L::TakeOverButton)->Visible = UserData::IsUserExist();
  SetUserIdText(Platform::Preferences::GetString(Config::QV_ID_KEY));
  const SaveValue& save = SaveLoad::Data();
  // The saved volumes are applied before Play, so the title music starts at the player's own
  // level.
  Qv::Bgm::Volume = save.BgmVol;
  Qv::Se::Volume = save.SeVol;
  Qv::Voice::Volume = save.VoiceVol;
  BgmPlayer::Play(Id::Bgm::bgm_001, FADE_TIME, true);
  LoaderScreen::In(LoaderScreen::Mode::None, FADE_TIME);
  step_ = STEP::FADE_IN;
}

// The chain handles at most one tap per update, and its order is the priority: Tap comes last, so
// when a button and the Tap layer both report a touch, the button wins and no login starts.
void Title::StepMain() {
  using L = AeId::Title;
  if (Tapped(title_ae_, L::DownloadButton)) {
    ShowTouchScreen(false);
    Decision();
    Leave("FullInstall");
  } else if (Tapped(title_ae_, L::InquiryButton)) {
    Decision();
    // Unlike the other branches this one stays in MAIN and leaves the touch prompt visible.
    inquey_->Open();
  } else if (Tapped(title_ae_, L::CacheButton)) {
    ShowTouchScreen(false);
    Decision();
    // Stops StepMain from reading taps under the popup. No returns to MAIN, and yes goes on to
    // FADE_OUT through Leave.
    step_ = STEP::NONE;
    PopupWrapper::YesNoWindow(
        LoginText::Get(Id::SYSTEM_TEXT::TITLE_CACHE_CLEAR_CONFIRM),
        [this] {
          ShowTouchScreen(true);
          SePlayer::Play(Id::Se::se002_cancel, 1, 1.0f, false);
          step_ = STEP::MAIN;
        },
        [this] {
          Decision();
          Restart::DATA_CLEAR_FLG = true;
          Leave("Restart");
        },
        UserText::NO(), UserText::YES());
  } else if (title_ae_ && title_ae_->Item(L::TakeOverButton)->Visible &&
             Tapped(title_ae_, L::TakeOverButton)) {
    // Hidden without a saved login hash: a password made then would belong to no account.
    ShowTouchScreen(false);
    Decision();
    UIInheritCreateInst()->Open();
    step_ = STEP::INHERIT_CREATE;
  } else if (Tapped(title_ae_, L::Tap)) {
    ShowTouchScreen(false);
    Decision();
    login_->Open();
    step_ = STEP::LOGIN;
  }
}

// step_ stays INHERIT_CREATE until the callback given to Close runs, so the panel is still updated
// while it closes.
void Title::StepInheritCreate() {
  UIInheritCreate* ui = UIInheritCreateInst();
  ui->UpdateMain();
  if (ui->TapDecide) {
    ui->Close([this] { ChangePassword(); });
  } else if (ui->TapBack) {
    ShowTouchScreen(true);
    ui->Close([this] { step_ = STEP::MAIN; });
  }
}

// The stored user id is handed to the network system before the request is made. The password is
// copied into the reply handler, since the popup shows it together with the new id.
void Title::ChangePassword() {
  step_ = STEP::NONE;
  Network::System::SetUserId(Platform::Preferences::GetString(Config::USER_ID_KEY));
  const std::string pass = UIInheritCreateInst()->InheritPass1Str();
  auto api = Network::Api::Create<Network::ApiQvUserChangePass>(pass, false);
  WebUtility::Connect<Network::ApiQvUserChangePass>(api, [this, pass, life = life_.Take()](
                                                             Network::ApiQvUserChangePass& a) {
    // The reply can come after the scene has gone, so the token is tested before anything is
    // reached through this.
    if (!life) return;
    // A reply without an id becomes an empty string, for which SetUserIdText shows its
    // placeholder.
    const std::string qv_id = a.Result().qv_id.value_or(std::string());
    PopupWrapper::OkWindow(
        LoginText::Format(LoginText::Get(Id::SYSTEM_TEXT::INHERIT_CREATE_ID_CREATE), qv_id, pass),
        [this, qv_id] {
          ShowTouchScreen(true);
          Platform::Preferences::SetString(Config::INHERIT_ID_KEY, qv_id);
          Platform::Preferences::Save();
          SetUserIdText(qv_id);
          step_ = STEP::MAIN;
        });
  });
}

// The panel is drawn second, so it lies over the title animation.
void Title::Draw() {
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  if (title_ae_ && title_ae_->Ready()) title_ae_->Disp();
  if (ui_inherit_create_ != nullptr && ui_inherit_create_->Ready()) ui_inherit_create_->Disp();
}
