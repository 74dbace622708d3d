#pragma once
// Two small popups of the character detail page: the skill's description (SkillWindow) and the
// question whether to spend power points on one power-up place (UpStatusWindow).

#include <memory>
#include <string>

#include "data/ui/popup_system.h"

namespace Qv {
class AePlayer;
}

namespace Popup {

class SkillWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2 };

  SkillWindow(Token t, int skill_id, int skill_lv, std::shared_ptr<Qv::AePlayer> ae);

  void Update() override;
  void Disp() override;
  void Delete() override;
  State GetState() const { return state_; }

  // What the next level gives: "－" at level 4 (or above), else the row's text with the next level's value.
  static std::string NextLevelText(int skill_id, int skill_lv);
  // The float's default short text form (1.5 -> "1.5", 2 -> "2").
  static std::string FloatText(float v);

 private:
  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  int skill_id_ = 0;
  int skill_lv_ = 1;
};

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
