/*
 * Runs the account flow as a state machine that UpdateMain advances by one state per call, after
 * Open has read the saved id and set the first state. A saved id leads straight to the login
 * request, while an empty one leads through the select, name and transfer panels. Panels report
 * taps through flags, and the next state is set in the callbacks of their closing, of popups and
 * of server replies. Both ways of getting an account store the returned hash and then meet in
 * State::Login, after which Done is raised.
 */
#include "app/title/login.h"

#include <memory>
#include <utility>

#include "app/title/login_panels.h"
#include "data/settings/config.h"
#include "data/ui/popup_wrapper.h"
#include "data/sound/se_player.h"
#include "framework/draw/graphic.h"
#include "net/client/api.h"
#include "net/client/call_api.h"
#include "net/endpoints/api_account.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"
#include "net/client/web_utility.h"
#include "platform/io/preferences.h"

namespace {

void Decision() {
  SePlayer::Play(Id::Se::se001_decision, 1, 1.0f, false);
}
void Cancel() {
  SePlayer::Play(Id::Se::se002_cancel, 1, 1.0f, false);
}

}  // namespace

Login* Login::Create() {
  return Platform::SceneObject::Create("Login")->Attach<Login>();
}

UISelectCreateMenu* Login::UISelectCreateMenuInst() {
  if (ui_select_ == nullptr) ui_select_ = UIBase::Create<UISelectCreateMenu>();
  return ui_select_;
}

UIUserCreate* Login::UIUserCreateInst() {
  if (ui_user_create_ == nullptr) ui_user_create_ = UIBase::Create<UIUserCreate>();
  return ui_user_create_;
}

// The check, the transfer and the new-account request read the typed id and password back through
// this call, so it has to keep returning the same panel.
UIInherit* Login::UIInheritInst() {
  if (ui_inherit_ == nullptr) ui_inherit_ = UIBase::Create<UIInherit>();
  return ui_inherit_;
}

// Only prepares the flow: the choice between login and account set-up is made by the next
// UpdateMain from the id read here.
void Login::Open() {
  Done = false;
  user_id_ = Platform::Preferences::GetString(Config::USER_ID_KEY);
  state_ = State::CheckNewUser;
}

// `next` decides what the name is for: SignUp makes a plain account, InheritNewUserName one bound
// to the typed transfer id. It also decides where Back leads, to the select panel or to the
// transfer panel.
void Login::OpenNamePanel(State next) {
  UIUserCreateInst()->Open();
  state_ = next;
}

void Login::OpenInheritPanel() {
  UIInheritInst()->Open();
  state_ = State::Inherit;
}

void Login::OpenSelectPanel() {
  UISelectCreateMenuInst()->Open();
  state_ = State::UserCreate;
}

// Handles one state per call and then draws, whatever the state. None does nothing by itself:
// while a popup or a server reply is pending, its callback sets the state that continues the flow.
void Login::UpdateMain() {
  switch (state_) {
    case State::CheckNewUser:
      if (user_id_.empty()) {
        // These two panels start loading while the player is still choosing on the select panel,
        // so that less waiting is left when one of them opens.
        UIUserCreateInst()->Load();
        UIInheritInst()->Load();
        OpenSelectPanel();
      } else {
        state_ = State::Login;
      }
      break;

    case State::UserCreate: {
      UISelectCreateMenu* ui = UISelectCreateMenuInst();
      ui->UpdateMain();
      if (ui->TapNew) {
        // The state changes only inside the close callback, so until that runs this panel goes on
        // being stepped here.
        ui->Close([this] { OpenNamePanel(State::SignUp); });
      } else if (ui->TapInherit) {
        ui->Close([this] { OpenInheritPanel(); });
      }
      break;
    }

    case State::SignUp: {
      UIUserCreate* ui = UIUserCreateInst();
      ui->UpdateMain();
      if (ui->TapDecide) {
        // A plain sign-up has no transfer id or password to bind, hence the two empty optionals.
        ui->Close([this] { OpenConfirmPopup(State::SignUp, std::nullopt, std::nullopt); });
      } else if (ui->TapBack) {
        ui->Close([this] { OpenSelectPanel(); });
      }
      break;
    }

    case State::Inherit: {
      UIInherit* ui = UIInheritInst();
      ui->UpdateMain();
      if (ui->TapDecide) {
        Decision();
        ui->Close([this] {
          // None keeps the closed panel from being stepped while the check is under way. Its
          // fields can still be read, because they are emptied when the panel is next shown, not
          // when it closes.
          state_ = State::None;
          UIInherit* panel = UIInheritInst();
          auto api = Network::Api::Create<Network::ApiUserTransferCheck>(panel->InheritIdStr(),
                                                                         panel->InheritPassStr(), false);
          WebUtility::Connect<Network::ApiUserTransferCheck>(
              api, [this, life = life_.Take()](Network::ApiUserTransferCheck& a) {
                // The reply can arrive after this component is gone, so the token is tested before
                // any member is touched.
                if (!life) return;
                const auto& r = a.Result();
                using S = Network::ApiUserTransferCheck::QvLoginState;
                // An account that exists goes on to the confirmation with its name, or with an
                // empty one if the reply has none. An id without a user asks for a new name, and
                // any other state shows the error.
                if (r.state == S::SUCCESS) {
                  inherit_username_ = r.name.value_or(std::string());
                  state_ = State::InheritConfirm;
                } else if (r.state == S::USER_NOT_EXIST) {
                  OpenNamePanel(State::InheritNewUserName);
                } else {
                  state_ = State::InheritError;
                }
              });
        });
      } else if (ui->TapBack) {
        Cancel();
        ui->Close([this] { OpenSelectPanel(); });
      }
      break;
    }

    case State::InheritError:
      // The state is left before the popup opens; staying in InheritError would open another popup
      // on the next step.
      state_ = State::None;
      PopupWrapper::OkWindow(LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INHERIT_USER_NOTFOUND),
                             [this] { OpenInheritPanel(); });
      break;

    case State::InheritConfirm:
      state_ = State::None;
      // The first callback belongs to the back label and the second to the confirm label. Only the
      // second sends the transfer request, with the same id and password that were checked before.
      PopupWrapper::YesNoWindow(
          LoginText::Format(LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INHERIT_CONFIRM), inherit_username_),
          [this] {
            Cancel();
            OpenInheritPanel();
          },
          [this] {
            Decision();
            UIInherit* panel = UIInheritInst();
            auto api = Network::Api::Create<Network::ApiUserTransfer>(panel->InheritIdStr(),
                                                                      panel->InheritPassStr(), false);
            WebUtility::Connect<Network::ApiUserTransfer>(
                api, [this, life = life_.Take()](Network::ApiUserTransfer& a) {
                  if (!life) return;
                  const auto& r = a.Result();
                  if (!r.hash || r.hash->empty()) {
                    // No account came back: nothing is stored and the player is told as for a failed check.
                    state_ = State::InheritError;
                    return;
                  }
                  if (UserData::Player() != nullptr) UserData::Player()->SetData(r);
                  user_id_ = *r.hash;
                  // Written before State::Login is entered, so that a later start finds the hash
                  // and skips the account set-up.
                  Platform::Preferences::SetString(Config::USER_ID_KEY, user_id_);
                  Platform::Preferences::Save();
                  state_ = State::Login;
                });
          },
          LoginText::Get(Id::SYSTEM_TEXT::COMMON_BACK), LoginText::Get(Id::SYSTEM_TEXT::COMMON_CONFIRM));
      break;

    case State::InheritNewUserName: {
      UIUserCreate* ui = UIUserCreateInst();
      ui->UpdateMain();
      if (ui->TapDecide) {
        ui->Close([this] {
          UIInherit* panel = UIInheritInst();
          // Passing the id and password makes this request differ from a plain sign-up; they are
          // still held by the closed transfer panel.
          OpenConfirmPopup(State::InheritNewUserName, panel->InheritIdStr(), panel->InheritPassStr());
        });
      } else if (ui->TapBack) {
        ui->Close([this] { OpenInheritPanel(); });
      }
      break;
    }

    case State::Login:
      // Set before the call for two reasons: the next step must not send a second request, and a
      // later assignment would overwrite End if the callback ran at once.
      state_ = State::None;
      CallApi::Login(
          [this, life = life_.Take()] {
            if (life) state_ = State::End;
          },
          nullptr);
      break;

    case State::End:
      // Done is raised by the step after the login reply, and from then on the state rests at None
      // until Open starts the flow again.
      Done = true;
      state_ = State::None;
      break;

    case State::None:
      break;
  }
  Draw();
}

void Login::OpenConfirmPopup(State ret, std::optional<std::string> qv_id, std::optional<std::string> pass) {
  state_ = State::None;
  // The name is copied into the callback, so the account is created with exactly the name the
  // popup showed, whatever happens to the panel's field meanwhile.
  const std::string name = UIUserCreateInst()->UsernameStr();
  PopupWrapper::YesNoWindow(
      LoginText::Format(LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_USERNAME_CONFIRM), name),
      [this, ret] { OpenNamePanel(ret); },
      [this, ret, name, qv_id = std::move(qv_id), pass = std::move(pass)] {
        auto api = Network::Api::Create<Network::ApiCreate>(name, qv_id, pass, false);
        WebUtility::Connect<Network::ApiCreate>(api, [this, ret, life = life_.Take()](Network::ApiCreate& a) {
          if (!life) return;
          const auto& r = a.Result();
          // A success without a hash would leave nothing to log in with: refused like a bad name.
          if (r.state != Network::ApiCreate::State::SUCCESS || !r.hash || r.hash->empty()) {
            state_ = State::None;
            PopupWrapper::OkWindow(LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INPUT_EMPTY_NG),
                                   [this, ret] { OpenNamePanel(ret); });
            return;
          }
          if (UserData::Player() != nullptr) UserData::Player()->SetData(r);
          user_id_ = *r.hash;
          Platform::Preferences::SetString(Config::USER_ID_KEY, user_id_);
          // A reply without a transfer id stores an empty string, replacing a value left from
          // before.
          Platform::Preferences::SetString(Config::QV_ID_KEY, r.qv_id.value_or(std::string()));
          Platform::Preferences::Save();
          state_ = State::Login;
        });
      },
      LoginText::Get(Id::SYSTEM_TEXT::COMMON_BACK), LoginText::Get(Id::SYSTEM_TEXT::COMMON_CONFIRM));
}

// Uses the pointers instead of the Inst methods, which would create panels nobody has asked for
// yet. The layer goes back to MAIN at the end so that later drawing does not land in front.
void Login::Draw() {
  Qv::Graphic::SetLayer(Qv::Layer::FRONT);
  if (ui_user_create_ != nullptr && ui_user_create_->Ready()) ui_user_create_->Disp();
  if (ui_select_ != nullptr && ui_select_->Ready()) ui_select_->Disp();
  if (ui_inherit_ != nullptr && ui_inherit_->Ready()) ui_inherit_->Disp();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}
