#pragma once
// CharaDisp: the main page of the home scene. The selected character as a large tile with a change
// button, the ranking number and the present and quest badges, and the buttons that lead out of it
// (ranking page, presents, quests, gacha, combine page, and through the tile the select page and the
// character profile). Its animation also carries the banner strip.

#include <cstdint>
#include <memory>

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Popup {
class BaseWindow;
}
class CharaIcon;

namespace Home {

class Home;

class CharaDisp {
 public:
  enum class State : int32_t {
    NONE = 0,
    IN = 1,
    MAIN = 2,
    CHANGE_SUB_STATE = 3,
    WAIT_POPUP_WINDOW = 4,
    WAIT_NOTICE_WINDOW = 5,
    WAIT_QUEST_WINDOW = 6,
    WAIT_POPUP_WINDOW2 = 7,
  };

  explicit CharaDisp(Home* home);
  ~CharaDisp();

  void Open();
  void In(bool is_anime);
  bool Tap();
  void Update();
  void UpdateBadge();
  void Disp();
  void Close();
  void Destroy();

  bool Done() const { return done_; }
  int Result() const { return result_; }
  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  const std::shared_ptr<CharaIcon>& Tile() const { return chara_icon_; }

 private:
  bool done_ = true;
  int result_ = 0;
  Home* home_ = nullptr;
  State state_ = State::NONE;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Popup::BaseWindow> popup_window_;
  std::shared_ptr<Qv::Atlas> atlas_list_dialog_;
  std::shared_ptr<Qv::AePlayer> ae_list_dialog_;
  std::shared_ptr<CharaIcon> chara_icon_;
  std::shared_ptr<Qv::AePlayer> ae_chara_icon_;
  std::shared_ptr<Qv::Atlas> atlas_reward_;
  std::shared_ptr<Qv::AePlayer> ae_reward_;
  std::shared_ptr<Qv::AePlayer> ae_reward_get_;
};

}  // namespace Home
