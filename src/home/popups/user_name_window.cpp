/*
 * Shows the player's profile and serves as the base for two edits, the name and the title. Opening
 * fetches the owned titles first; the reply fills the layers and lets MAIN begin. From MAIN the
 * window goes to the text entry or to the title popup and comes back when that ends. While a
 * server call runs the state is NONE, so taps are ignored until the reply sets the next state.
 * Each reply checks the life token before it touches the window.
 */
#include "home/popups/user_name_window.h"

#include <cstdio>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/master/master_data.h"
#include "data/master/master_titles.h"
#include "data/settings/config.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/popup_window.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/input/input_text.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"
#include "home/popups/title_window.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_account.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"
#include "platform/host/object.h"
#include "run/ui/retry.h"

namespace Popup {

using L = AeId::ChangeUserName;

namespace {

QvUtil::InputText* Entry() {
  // The text entry is a single shared object, created on first use and found through Instance
  // afterwards.
  if (QvUtil::InputText::Instance == nullptr)
    Platform::SceneObject::Create("InputText")->Attach<QvUtil::InputText>();
  return QvUtil::InputText::Instance;
}

}  // namespace

UserNameWindow::UserNameWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                               std::shared_ptr<Qv::Atlas> atlas_title, std::shared_ptr<Qv::AePlayer> ae_title,
                               AeScrollView* ae_scroll_view_title, Platform::SceneObject* scroll_view)
    : BaseWindow(t),
      atlas_(std::move(atlas)),
      ae_(std::move(ae)),
      atlas_title_(std::move(atlas_title)),
      ae_title_(std::move(ae_title)),
      ae_scroll_view_title_(ae_scroll_view_title),
      scroll_view_(scroll_view) {}

void UserNameWindow::Opened() {
  // Switched on for as long as this window is open; the close branch in Update switches it off
  // again.
  System::SetLIFO(true);
  state_ = State::START;
}

std::string UserNameWindow::GetPlayTime(int seconds) {
  // A negative time counts as 0. 3725 seconds give hours "1", minutes "02" and seconds "05"; hours
  // are not padded and may pass 24.
  if (seconds < 0) seconds = 0;
  char mm[8], ss[8];
  std::snprintf(mm, sizeof mm, "%02d", seconds / 60 % 60);
  std::snprintf(ss, sizeof ss, "%02d", seconds % 60);
  return Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::POPUP_TIME),
                                {std::to_string(seconds / 3600), mm, ss});
}

void UserNameWindow::UpdateName(const std::string& name) {
  ae_->Item(L::UserName)->SetString(name);
}

void UserNameWindow::UpdateTitle() {
  const PlayerData* p = UserData::Player();
  const int id = p != nullptr ? p->TitleId : 0;
  const MasterTitles* titles = MasterData::Titles();
  // Id 0 stands for no title and clears the text, as does a missing table.
  ae_->Item(L::title)->SetString(id != 0 && titles != nullptr ? titles->Item(id).text : std::string());
}

void UserNameWindow::Init() {
  // The shared entry may still hold text from an earlier use, so it is emptied before the profile
  // is filled.
  Entry()->Clear();
  const PlayerData* p = UserData::Player();
  if (p == nullptr) return;
  UpdateName(p->UserName);
  UpdateTitle();
  ae_->Item(L::QVID)->SetString(p->QvID);
  ae_->Item(L::PlayTime)->SetString(GetPlayTime(p->PlayTime));
  ae_->Item(L::Coin)->SetString(
      Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::POPUP_COIN), {std::to_string(p->TotalMoney)}));
  ae_->Item(L::Distance)->SetString(
      Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::POPUP_DISTANCE), {Retry::GetDistString(p->MaxDistance)}));
  // The title button is rebuilt on each opening: a normal atlas layer when titles are owned,
  // otherwise an AeLayerMono that is also inactive. It needs user_title_list_, so the reply stores
  // the list before calling Init.
  const bool owns = !user_title_list_.title_ids.empty();
  Qv::AeTexture change = ae_->Item(L::Trophy_change_Botton)->Texture();
  // The atlas part is used only if the atlas has that index; otherwise the layer's present texture
  // is kept.
  if (atlas_ && atlas_->Length() > AtlasId::ChangeUserName::Change) change = Qv::AeTexture(atlas_, AtlasId::ChangeUserName::Change);
  std::shared_ptr<Qv::AeLayer> button;
  if (owns)
    button = std::make_shared<Qv::AeLayerAtlas>(change);
  else
    button = std::make_shared<AeLayerMono>(change);
  button->Active = owns;
  ae_->SetItem(L::Trophy_change_Botton, button);
}

void UserNameWindow::Update() {
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      // The state changes before the request goes out, so the next update can't start a second
      // one.
      state_ = State::NONE;
      auto api = Network::Api::Create<Network::ApiUserTitleList>(false);
      WebUtility::Connect<Network::ApiUserTitleList>(
          api, [this, life = life_.Take()](Network::ApiUserTitleList& a) {
            if (!life) return;
            user_title_list_ = a.Result();
            Init();
            ae_->Loop = true;
            ae_->Play();
            state_ = State::MAIN;
          });
      break;
    }
    case State::MAIN:
      if (ae_->Item(L::user_close_Botton)->Tap()) {
        PlayDecision();
        ae_->Stop();
        SetDone(true);
        System::SetLIFO(false);
        state_ = State::NONE;
      } else if (ae_->Item(L::User_change_Botton)->Tap()) {
        PlayDecision();
        const PlayerData* p = UserData::Player();
        // The present name is offered for editing, with the configured length as its limit.
        Entry()->Open(p != nullptr ? p->UserName : std::string(), Config::USERNAME_LENGTH(),
                      Platform::KeyboardType::DEFAULT, QvUtil::InputText::NONE, true, false, false, false, "");
        state_ = State::INPUT_TEXT;
      } else if (ae_->Item(L::Trophy_change_Botton)->Tap()) {
        PlayDecision();
        // The popup gets the list fetched at opening; it is not requested again.
        popup_window_ =
            System::Open<TitleWindow>(atlas_title_, ae_title_, ae_scroll_view_title_, scroll_view_, user_title_list_);
        state_ = State::WAIT_POPUP_WINDOW;
      }
      break;
    case State::INPUT_TEXT: {
      QvUtil::InputText* entry = Entry();
      if (!entry->IsDone()) {
        // An error or cancel goes back to MAIN with the name untouched; otherwise the entry is
        // still open and is asked again next update.
        if (entry->IsError || entry->IsCancel) state_ = State::MAIN;
        return;
      }
      // An empty confirmed text counts as no change and sends nothing.
      if (entry->Text.empty()) {
        state_ = State::MAIN;
        return;
      }
      // The name is copied, since the reply needs it later and the shared entry may have been
      // cleared or reopened by then.
      const std::string name = entry->Text;
      state_ = State::NONE;
      auto api = Network::Api::Create<Network::ApiUserNameChange>(name, false);
      WebUtility::Connect<Network::ApiUserNameChange>(
          api, [this, name, life = life_.Take()](Network::ApiUserNameChange& a) {
            if (!life) return;
            if (a.Result().success) {
              if (PlayerData* p = UserData::Player()) {
                // The player data changes only after the server has accepted the name, and the
                // layer is then written from that data.
                p->ChangeUserName(name);
                UpdateName(p->UserName);
              }
              state_ = State::MAIN;
            } else {
              // A refused name leaves the old one in place and shows a message, which is waited
              // for like the title popup.
              popup_window_ =
                  System::Open<OkWindow>(Home::HomeText::Get(Id::SYSTEM_TEXT::USER_CREATE_INPUT_EMPTY_NG));
              state_ = State::WAIT_POPUP_WINDOW;
            }
          });
      break;
    }
    case State::WAIT_POPUP_WINDOW:
      if (!popup_window_ || !popup_window_->Done()) return;
      popup_window_.reset();
      // The title popup may have changed the player's title. After the refusal message this just
      // writes the same text again.
      UpdateTitle();
      state_ = State::MAIN;
      break;
    case State::SAVE_WAIT:
    case State::NONE:
      break;
  }
}

void UserNameWindow::Disp() {
  if (ae_) ae_->Disp();
}

void UserNameWindow::Delete() {
  atlas_.reset();
  ae_.reset();
}

}  // namespace Popup
