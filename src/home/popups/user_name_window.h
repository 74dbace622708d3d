#pragma once
// The player's profile from the header's name button: name, title, transfer id, play time, gold earned
// and best distance; renames through the text entry and opens the title popup.

#include <memory>
#include <string>

#include "data/ui/popup_system.h"
#include "net/endpoints/api_home.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Platform {
class SceneObject;
}
class AeScrollView;

namespace Popup {

class UserNameWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2, INPUT_TEXT = 3, SAVE_WAIT = 4, WAIT_POPUP_WINDOW = 5 };

  UserNameWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                 std::shared_ptr<Qv::Atlas> atlas_title, std::shared_ptr<Qv::AePlayer> ae_title,
                 AeScrollView* ae_scroll_view_title, Platform::SceneObject* scroll_view);

  void Update() override;
  void Disp() override;
  void Delete() override;
  State GetState() const { return state_; }

  static std::string GetPlayTime(int seconds);

 protected:
  void Opened() override;

 private:
  void Init();
  void UpdateName(const std::string& name);
  void UpdateTitle();

  State state_ = State::START;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::Atlas> atlas_title_;
  std::shared_ptr<Qv::AePlayer> ae_title_;
  AeScrollView* ae_scroll_view_title_ = nullptr;
  Platform::SceneObject* scroll_view_ = nullptr;
  Network::ApiUserTitleList::ResultData user_title_list_;
  std::shared_ptr<BaseWindow> popup_window_;
  Qv::LifeToken life_;  // the server replies check it
};

}  // namespace Popup
