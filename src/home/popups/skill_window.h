#pragma once
// The selected character's skill, from the character detail page: name, level, description and what
// the next level gives.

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

}  // namespace Popup
