/*
 * Keeps a single header alive across scene changes. Create makes its persistent object, and Start
 * loads the art of the header and of the windows it opens. A scene passes its list view to Open
 * and then asks Tap, which opens the name window, the help page or the options and clears done_.
 * UpdateMain runs as a task, draws the header, and sets done_ again once that window or page has
 * closed.
 */
#include "home/header/header.h"

#include <algorithm>
#include <string>

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/sound/se_player.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "home/common/amount_text.h"
#include "home/popups/home_text.h"
#include "home/icon/chara_icon.h"
#include "home/popups/option_window.h"
#include "home/popups/user_name_window.h"
#include "home/webview/dialog_web_view.h"
#include "net/user/user_data.h"

namespace {

using L = AeId::Header;

// A layer that cannot be found counts as not tapped.
bool Tapped(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
  const Qv::AeLayer* l = AeItem(ae, no);
  return l != nullptr && l->Tap();
}

void Decision() {
  SePlayer::Play(Id::Se::se001_decision, 1, 1.0f, false);
}

}  // namespace

// Limits only what is shown: -5 appears as 0, and anything above COIN_DISP_MAX as that maximum.
std::string HeaderAmountText(int64_t amount) {
  return HomeAmount::Thousands(std::clamp<int64_t>(amount, 0, Header::COIN_DISP_MAX));
}

void Header::Create() {
  // A second call keeps the existing header, so callers need not check first.
  if (instance_ != nullptr) return;
  Platform::SceneObject* obj = Platform::SceneObject::Create(OBJECT_NAME);
  obj->KeepAcrossScenes();
  Header* header = obj->Attach<Header>();
  header->game_object_ = obj;
  instance_ = header;
}

void Header::Start() {
  done_ = true;
  atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::Header);
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::Header, atlas_, false);
  atlas_username_ = Loader::Atlas::LoadAsync(Id::Atlas::ChangeUserName);
  ae_username_ = Loader::AePlayer::LoadAsync(Id::Ae::ChangeUserName, atlas_username_, false);
  atlas_title_ = Loader::Atlas::LoadAsync(Id::Atlas::QuestList);
  ae_title_ = Loader::AePlayer::LoadAsync(Id::Ae::TrophyChange, atlas_title_, false);
  atlas_option_ = Loader::Atlas::LoadAsync(Id::Atlas::Option);
  ae_option_ = Loader::AePlayer::LoadAsync(Id::Ae::Option, atlas_option_, false);
  // Three players of the same animation over one atlas, so that the music, effect and voice
  // buttons can each show their own state.
  ae_bgm_button_ = Loader::AePlayer::LoadAsync(Id::Ae::BtnOptionTap, atlas_option_, false);
  ae_se_button_ = Loader::AePlayer::LoadAsync(Id::Ae::BtnOptionTap, atlas_option_, false);
  ae_voice_button_ = Loader::AePlayer::LoadAsync(Id::Ae::BtnOptionTap, atlas_option_, false);
  // The callback captures this, which is why Destroy clears the task before anything else.
  task_.Set([this] { UpdateMain(); }, Qv::Priority::USER_SCENE_HEADER);
}

// Call it once the header animation is ready: playback is started only here, and is skipped if the
// animation has not loaded.
void Header::Open(Platform::SceneObject* scroll_view_qv_coin, AeScrollView* ae_scroll_view_qv_coin) {
  scroll_view_qv_coin_ = scroll_view_qv_coin;
  ae_scroll_view_qv_coin_ = ae_scroll_view_qv_coin;
  UpdateAeString();
  if (ae_ && ae_->Ready()) {
    ae_->Loop = true;
    ae_->Play();
  }
  state_ = State::MAIN;
}

// Returns true only if this call opened something. While a window or the help page is open the
// state is not MAIN, so a second one cannot open on top.
bool Header::Tap() {
  if (state_ != State::MAIN) return false;
  if (Tapped(ae_, L::NameButton)) {
    Decision();
    popup_window_ = Popup::System::Open<Popup::UserNameWindow>(atlas_username_, ae_username_, atlas_title_,
                                                               ae_title_, ae_scroll_view_qv_coin_,
                                                               scroll_view_qv_coin_);
    state_ = State::WAIT_POPUP_WINDOW;
  } else if (Tapped(ae_, L::PlayButton)) {
    Decision();
    DialogWebView::OpenWebView(Home::HomeText::Get(Id::SYSTEM_TEXT::URL_HELP), nullptr);
    state_ = State::WAIT_WEB_VIEW;
  } else if (Tapped(ae_, L::CustomButton)) {
    Decision();
    popup_window_ = Popup::System::Open<Popup::OptionWindow>(ae_bgm_button_, ae_se_button_, ae_voice_button_,
                                                             ae_option_);
    state_ = State::WAIT_POPUP_WINDOW;
  } else {
    return false;
  }
  done_ = false;
  return true;
}

void Header::UpdateMain() {
  if (state_ == State::WAIT_WEB_VIEW) {
    if (DialogWebView::TapClose()) {
      done_ = true;
      state_ = State::MAIN;
    }
  } else if (state_ == State::WAIT_POPUP_WINDOW) {
    // A missing window counts as closed, so the header cannot stay stuck waiting. The texts are
    // written again because the name may have been changed in the window.
    if (!popup_window_ || popup_window_->Done()) {
      popup_window_.reset();
      UpdateAeString();
      done_ = true;
      state_ = State::MAIN;
    }
  }
  // Drawn in every state, so the header stays visible behind its own windows.
  if (ae_ && ae_->Ready()) ae_->Disp();
}

void Header::UpdateAeString() {
  const PlayerData* player = UserData::Player();
  if (player == nullptr) return;
  if (Qv::AeLayer* l = AeItem(ae_, L::NameText)) l->SetString(player->UserName);
  if (Qv::AeLayer* l = AeItem(ae_, L::CoinText)) l->SetString(HeaderAmountText(player->Credit));
  if (Qv::AeLayer* l = AeItem(ae_, L::QvCoinText)) l->SetString(HeaderAmountText(player->Currency()));
}

// Runs from outside or through OnDestroy, and may run twice: pointers are reset after their
// release, so a second pass skips them.
void Header::Destroy() {
  task_.Clear();
  for (auto* ae : {&ae_bgm_button_, &ae_se_button_, &ae_voice_button_, &ae_option_, &ae_title_, &ae_username_,
                   &ae_}) {
    if (*ae) (*ae)->Delete();
    ae->reset();
  }
  // Out of the loaders' scene cache first, so nothing hands out the deleted atlases afterwards.
  for (Id::Atlas id : {Id::Atlas::Option, Id::Atlas::QuestList, Id::Atlas::ChangeUserName, Id::Atlas::Header})
    Loader::Atlas::Clear(id);
  for (auto* atlas : {&atlas_option_, &atlas_title_, &atlas_username_, &atlas_}) {
    if (*atlas) (*atlas)->Delete();
    atlas->reset();
  }
  popup_window_.reset();
  if (instance_ == this) instance_ = nullptr;
  if (!destroyed_) {
    // Set before the object is destroyed, because that can lead to OnDestroy and back into this
    // method; the flag then keeps the object from being destroyed again.
    destroyed_ = true;
    Platform::SceneObject* obj = game_object_;
    game_object_ = nullptr;
    if (obj != nullptr && Platform::SceneObject::Alive(obj)) Platform::SceneObject::Destroy(obj);
  }
}

void Header::OnDestroy() {
  // The object went by other means (a world reset): forget everything the same way.
  destroyed_ = true;
  game_object_ = nullptr;
  Destroy();
}
