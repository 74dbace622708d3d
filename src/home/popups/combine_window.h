#pragma once
// Placeholder until the menus' popups land: no window is shown; it sends the combine of the given
// materials into the selected character at once and reports success when the reply is in (the owned
// base record replaced by the reply's).

#include <cstdint>
#include <memory>
#include <vector>

#include "data/ui/popup_system.h"

namespace Qv {
class AePlayer;
}
class CharaIcon;

namespace Popup {

class CombineWindow : public BaseWindow {
 public:
  CombineWindow(Token t, std::vector<std::shared_ptr<CharaIcon>> tiles, std::shared_ptr<Qv::AePlayer> ae,
                int32_t plus_kp, int32_t skill_lv_up_probability, std::shared_ptr<Qv::AePlayer> ae_mix);
  void Update() override;
  bool Result() const { return result_; }

 private:
  struct Outcome {
    bool ended = false;
  };
  std::vector<int32_t> materials_;
  std::shared_ptr<Outcome> outcome_;  // shared with the reply callback, which may outlive the window
  bool result_ = false;
};

}  // namespace Popup
