/*
 * Shows one skill in a popup driven by a small state machine. Update waits in START until the
 * animation is ready, writes the texts into its layers once and starts the loop, then stays in
 * MAIN until the close button ends it. After that the state is NONE and further updates do
 * nothing.
 */
#include "home/popups/skill_window.h"

#include <cstdio>

#include "data/ids/ae_id.h"
#include "data/master/master_data.h"
#include "data/master/master_skill.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"

namespace Popup {

SkillWindow::SkillWindow(Token t, int skill_id, int skill_lv, std::shared_ptr<Qv::AePlayer> ae)
    : BaseWindow(t), ae_(std::move(ae)), skill_id_(skill_id), skill_lv_(skill_lv) {}

std::string SkillWindow::FloatText(float v) {
  char buf[32];
  // %g drops trailing zeros and keeps six significant digits, so 12.50 gives "12.5" but 1234567
  // gives "1.23457e+06".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string SkillWindow::NextLevelText(int skill_id, int skill_lv) {
  if (skill_lv >= 4) return "－";
  const MasterSkill* table = MasterData::Skill();
  if (table == nullptr) return {};
  const MasterSkill::Items& row = table->Item(skill_id);
  // Level 2 reads level_3: a value of 1.5 there reaches level_up_text as "1.5". Levels of 1 and
  // below all read level_2.
  const float next = skill_lv <= 1 ? row.level_2 : skill_lv == 2 ? row.level_3 : row.level_4;
  return Home::HomeText::Format(row.level_up_text, {FloatText(next)});
}

void SkillWindow::Update() {
  using L = AeId::Skill;
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      if (const MasterSkill* table = MasterData::Skill()) {
        const MasterSkill::Items& row = table->Item(skill_id_);
        ae_->Item(L::SkillNameText)->SetString(row.name);
        ae_->Item(L::SkillText)->SetString(row.text);
      }
      // The level texts are set even without a skill table; NextLevelText then gives an empty
      // string.
      ae_->Item(L::LvText)->SetString(std::to_string(skill_lv_));
      ae_->Item(L::NextLvText)->SetString(NextLevelText(skill_id_, skill_lv_));
      PlayLooping(ae_);
      state_ = State::MAIN;
      break;
    }
    case State::MAIN:
      if (ClosedBy(ae_, L::ButtonClose)) {
        SetDone(true);
        state_ = State::NONE;
      }
      break;
    case State::NONE:
      break;
  }
}

void SkillWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

void SkillWindow::Delete() {
  ae_.reset();
}

}  // namespace Popup
