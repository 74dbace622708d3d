#pragma once
// The question of the character detail page whether to spend power points on one power-up place: the
// place's name, the cost and the character's points; the detail page sends the power-up on yes.

#include <memory>

#include "data/ui/popup_system.h"

namespace Qv {
class AePlayer;
}

namespace Popup {

class UpStatusWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2 };

  UpStatusWindow(Token t, int chara_uid, int place_id, std::shared_ptr<Qv::AePlayer> ae);

  void Update() override;
  void Disp() override;
  void Delete() override;
  bool Result() const { return result_; }
  State GetState() const { return state_; }

 private:
  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  int place_id_ = 0;
  int chara_uid_ = 0;
  bool result_ = false;
};

}  // namespace Popup
