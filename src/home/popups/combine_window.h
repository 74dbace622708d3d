#pragma once
// The end of the combine flow: CombineWindow confirms the materials, the points the base character
// gains, the chance of a skill level-up and a warning for valuable materials, and sends the mix;
// MixWindow shows the total points and skill level before and after.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/ui/popup_system.h"
#include "framework/draw/color_ex.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
}
class CharaIcon;

namespace Popup {

class CombineWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2, WAIT_WINDOW = 3 };
  static constexpr int MAX_MATERIALS = 10;

  CombineWindow(Token t, std::vector<std::shared_ptr<CharaIcon>> chara_icons, std::shared_ptr<Qv::AePlayer> ae,
                int32_t plus_kp, int32_t skill_lv_up_probability, std::shared_ptr<Qv::AePlayer> ae_common);
  ~CombineWindow() override;

  void Update() override;
  void Disp() override;
  void Delete() override;
  bool Result() const { return result_; }
  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

 protected:
  void Opened() override;

 private:
  void Close();

  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::vector<std::shared_ptr<CharaIcon>> chara_icons_;
  int32_t plus_kp_ = 0;
  int32_t skill_lv_up_probability_ = 0;
  std::shared_ptr<BaseWindow> popup_window_;
  std::shared_ptr<Qv::AePlayer> ae_common_;
  bool result_ = false;
  Qv::LifeToken life_;  // the server replies check it
};

class MixWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2 };
  enum class Color { WHITE = 0, GREEN = 1, RED = 2 };

  MixWindow(Token t, std::shared_ptr<Qv::AePlayer> ae, int old_kp, Color old_kp_color, int new_kp, Color new_kp_color,
            int old_lv, Color old_lv_color, int new_lv, Color new_lv_color);

  void Update() override;
  void Disp() override;
  void Delete() override;
  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

  // Text and outline colours.
  static Qv::ColorEx TextColor(Color c);
  static Qv::ColorEx EdgeColor(Color c);
  // The colours of the four values (the combine popup's rule).
  static void Colours(int old_kp, int new_kp, int cap, int old_lv, int new_lv, Color& old_kp_c, Color& new_kp_c,
                      Color& old_lv_c, Color& new_lv_c);

 private:
  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  int old_kp_, new_kp_, old_lv_, new_lv_;
  Color old_kp_color_, new_kp_color_, old_lv_color_, new_lv_color_;
};

}  // namespace Popup
