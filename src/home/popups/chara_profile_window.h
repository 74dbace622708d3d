#pragma once
// One owned character: its tile, name, profile page placed inside the window, a lock toggle and, for
// characters with a voice, a speaker. Closing clears the new mark on the server if it was set and then
// sends the lock if the player changed it. The page view is this popup's own and goes with it.

#include <cstdint>
#include <memory>

#include "data/ui/popup_system.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
class CharaIcon;

namespace Popup {

class CharaProfileWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, START2 = 2, START3 = 3, MAIN = 4 };

  CharaProfileWindow(Token t, int32_t chara_uid, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                     std::shared_ptr<Qv::Atlas> atlas_chara_icon, std::shared_ptr<Qv::AePlayer> ae_chara_icon,
                     std::shared_ptr<Qv::Atlas> atlas_chara);
  ~CharaProfileWindow() override;

  void Update() override;
  void Disp() override;
  void Delete() override;
  State GetState() const { return state_; }
  bool LockNow() const { return lock_now_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

 private:
  void SetVoiceButton();
  void ChangeLock();
  void ChaeckLock();
  void End();

  State state_ = State::START;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::Atlas> atlas_chara_icon_;
  std::shared_ptr<Qv::AePlayer> ae_chara_icon_;
  std::shared_ptr<Qv::Atlas> atlas_chara_;
  std::shared_ptr<CharaIcon> icon_;
  int32_t chara_uid_ = 0;
  bool lock_backup_ = false;
  bool lock_now_ = false;
  bool voice_existence_ = false;
  bool view_open_ = false;
  Qv::LifeToken life_;  // the server replies check it
};

}  // namespace Popup
