#pragma once
// Detail: the status panel beside every home page. It shows the character whose uid is the scene's
// SelectCharaUid (name, KP, skill with its four-step gauge, four status gauges of 32 steps) and offers a
// power-up button per status, the skill button, and the page's action button: start (main page), decide
// (select page) or combine (combine page).

#include <array>
#include <cstdint>
#include <memory>

#include "framework/util/life_token.h"
#include "net/endpoints/endpoint_ids.h"

namespace Qv {
class AeLayer;
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Popup {
class BaseWindow;
}
class AeLayerMono;

namespace Home {

class Home;

class Detail {
 public:
  enum class State : int32_t { NONE = 0, MAIN = 1, WAIT_UP_STATUS_WINDOW = 2, WAIT_SKILL_WINDOW = 3 };
  static constexpr int PLACE_MAX = 4;  // the layout holds four places

  explicit Detail(Home* home);
  ~Detail();

  void Start();
  void Change(bool decisive_button_change, bool decisive_button_enable);
  bool Tap();
  void Update();
  void EndPopup();
  void Disp();
  void Destroy();

  bool Done() const { return done_; }
  int Result() const { return result_; }
  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  const std::shared_ptr<Qv::AePlayer>& Gauge(int i) const { return ae_gauge_[static_cast<size_t>(i)]; }
  const std::shared_ptr<Qv::AePlayer>& SkillGauge() const { return ae_skill_gauge_; }
  int PlaceCount() const { return place_count_; }
  // The players lent to the popups (tests tap their buttons).
  const std::shared_ptr<Qv::AePlayer>& UpStatusAe() const { return ae_up_status_window_; }

 private:
  void SendPowerUp();

  bool done_ = true;
  int result_ = 0;
  Home* home_ = nullptr;
  State state_ = State::NONE;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::array<std::shared_ptr<Qv::AePlayer>, PLACE_MAX> ae_gauge_{};
  int place_count_ = 0;
  std::shared_ptr<Qv::AePlayer> ae_skill_gauge_;
  std::shared_ptr<Qv::AeLayer> ae_layer_normal_ok_;
  std::shared_ptr<Qv::AeLayer> ae_layer_normal_combine_ok_;
  std::shared_ptr<AeLayerMono> ae_layer_mono_ok_;
  std::shared_ptr<AeLayerMono> ae_layer_mono_combine_ok_;
  std::array<std::shared_ptr<Qv::AeLayer>, PLACE_MAX> ae_layer_normal_places_{};
  std::array<std::shared_ptr<AeLayerMono>, PLACE_MAX> ae_layer_mono_places_{};
  std::shared_ptr<Popup::BaseWindow> popup_window_;
  std::shared_ptr<Qv::Atlas> atlas_up_status_window_;
  std::shared_ptr<Qv::AePlayer> ae_up_status_window_;
  Id::POWER_UP_PLACES places_id_ = Id::POWER_UP_PLACES::UNDEFINE;
  std::shared_ptr<Qv::AePlayer> ae_skill_window_;
  Qv::LifeToken life_;  // reply callbacks check it
};

}  // namespace Home
