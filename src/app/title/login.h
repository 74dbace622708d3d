#pragma once
// Login: the account flow started by a tap on the title screen. A saved login hash logs in at once; a
// phone without one first goes through the account set-up: a new game (user name, "user/create") or a
// transfer from another phone (transfer id and password, "qv_user/transfer_check", then
// "qv_user/transfer", or a new account bound to that id). The login hash is stored only once the server
// has confirmed an account. A component on its own scene object "Login", stepped by the title.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/object.h"
#include "framework/util/life_token.h"

class UISelectCreateMenu;
class UIUserCreate;
class UIInherit;

class Login : public Platform::Component {
 public:
  enum class State : int32_t {
    None = 0,
    CheckNewUser = 1,
    UserCreate = 2,
    SignUp = 3,
    Inherit = 4,
    InheritError = 5,
    InheritConfirm = 6,
    InheritNewUserName = 7,
    Login = 8,
    End = 10,
  };

  static Login* Create();

  void Open();
  void UpdateMain();

  bool Done = false;
  State GetState() const { return state_; }

  // The panels, made on first access (objects of the current scene).
  UISelectCreateMenu* UISelectCreateMenuInst();
  UIUserCreate* UIUserCreateInst();
  UIInherit* UIInheritInst();

 private:
  // The name confirmation; back to `ret` after a no or a refused name.
  void OpenConfirmPopup(State ret, std::optional<std::string> qv_id, std::optional<std::string> pass);
  void OpenNamePanel(State next);
  void OpenInheritPanel();
  void OpenSelectPanel();
  void Draw();

  State state_ = State::None;
  std::string user_id_;
  std::string inherit_username_;
  UISelectCreateMenu* ui_select_ = nullptr;
  UIUserCreate* ui_user_create_ = nullptr;
  UIInherit* ui_inherit_ = nullptr;
  Qv::LifeToken life_;  // the server replies check it
};
