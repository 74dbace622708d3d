#pragma once
// The confirmation of one gacha button: the cost and the balance before and after; on "draw" it plays
// the advert first for an advert button, sends the draw, hands the reply to the scene, refreshes the
// list and plays the treasure box, whose chest shows the best rarity drawn.

#include <memory>

#include "data/ui/popup_system.h"
#include "framework/core/task.h"
#include "net/endpoints/api_gacha.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

namespace Popup {

class GachaCheckWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2, WAIT_BOX_BEFORE = 3, WAIT_BOX = 4, WAIT_AD = 5, WAIT_YES_NO_WINDOW = 6 };
  using Gacha = Network::ApiGachaList::GachaResultData;
  using Button = Network::ApiGachaList::GachaButtonResultData;

  GachaCheckWindow(Token t, Gacha res, Button button_data, std::shared_ptr<Qv::AePlayer> ae,
                   std::shared_ptr<Qv::Atlas> atlas_box, std::shared_ptr<Qv::AePlayer> ae_box);
  ~GachaCheckWindow() override;

  void Update() override;
  void Disp() override;
  void Delete() override;

  bool Result() const { return result_; }
  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

  // Sprites of the box's Shine, Box1 and Box2 layers for the best rarity drawn.
  struct BoxLook {
    int shine, box1, box2;
  };
  static BoxLook LookFor(int rarity);

 protected:
  void Opened() override;

 private:
  void Fill();
  void SendDraw();
  void Refresh(const std::vector<Network::Api::CommonCharaResultData>& drawn);
  void End();
  void BoxStep();

  bool result_ = false;
  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  Gacha res_;
  Button button_data_;
  std::shared_ptr<Qv::Atlas> atlas_box_;
  std::shared_ptr<Qv::AePlayer> ae_box_;
  std::shared_ptr<BaseWindow> popup_window_;
  bool clear_box_ = false;
  Qv::Task box_task_;
  Qv::LifeToken life_;  // the server replies check it
};

}  // namespace Popup
