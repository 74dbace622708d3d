// Touches and jumps: a touch anywhere jumps (a mid-air touch spends a shadow), the HUD's skill and pause
// buttons act on their own. The finger that started a jump and the one on the skill button are
// remembered so two fingers act independently.

#include "framework/input/touch.h"
#include "run/course/box.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/scene/run_trace.h"
#include "run/shadow/shadow.h"
#include "run/skills/player_skill.h"
#include "run/ui/in_game_ui.h"

namespace {
constexpr int kPauseButton = 2;
constexpr int kSkillButton = 3;
}  // namespace

bool MainGame::EdgePauseButton() const {
  if (mStep != STEP::GAME) return false;
  for (int f = 0; f < Qv::Touch::Count(); ++f) {
    if (ingameui_->Edge(kPauseButton, f)) return true;
  }
  return false;
}

// The finger number is returned, not just a yes, because IsSkillStart() stores it to follow that
// finger's release; -1 means no finger pressed the button this frame or the step is not GAME.
int MainGame::EdgeSkillButton() const {
  if (mStep != STEP::GAME) return -1;
  for (int f = 0; f < Qv::Touch::Count(); ++f) {
    if (ingameui_->Edge(kSkillButton, f)) return f;
  }
  return -1;
}

// Asks the skill whether it could start now. The room left in the shadow chain and the ground flag
// are passed in because adding a shadow and gliding depend on them.
bool MainGame::UseAdPower() const {
  if (!player_skill_ || !_shadow || !_player) return false;
  return player_skill_->IsUse(_shadow->IsAdd(), _player->is_ground);
}

// The use flag is tested first, so a press on an unusable skill leaves touchid_skill_ alone;
// IsJumpStart() still refuses to treat that press as a jump.
bool MainGame::IsSkillStart(bool use) {
  if (!use) return false;
  const int f = EdgeSkillButton();
  if (f < 0) return false;
  touchid_skill_ = f;
  return true;
}

// Reports the release once, since the stored finger is cleared with it. Either End or the mere
// absence of Push counts as a release.
bool MainGame::IsSkillEnd() {
  if (mStep != STEP::GAME || touchid_skill_ < 0) return false;
  if (!Qv::Touch::End(touchid_skill_) && Qv::Touch::Push(touchid_skill_)) return false;
  touchid_skill_ = -1;
  return true;
}

// While one finger owns a jump no other can start one. A button press blocks jumps from all
// fingers for that frame.
bool MainGame::IsJumpStart() {
  if (mStep != STEP::GAME || touchid_jump_ >= 0) return false;
  if (EdgePauseButton() || EdgeSkillButton() >= 0) return false;
  for (int f = 0; f < Qv::Touch::Count(); ++f) {
    if (Qv::Touch::Edge(f)) {
      touchid_jump_ = f;
      return true;
    }
  }
  return false;
}

bool MainGame::IsJumpEnd() {
  if (mStep != STEP::GAME || touchid_jump_ < 0) return false;
  if (!Qv::Touch::End(touchid_jump_) && Qv::Touch::Push(touchid_jump_)) return false;
  touchid_jump_ = -1;
  return true;
}

void MainGame::TouchClear() {
  touchid_skill_ = -1;
  touchid_jump_ = -1;
}

// Start comes before end, so a touch that begins and ends within one call still jumps and is then
// cut short.
void MainGame::JumpProc() {
  if (IsJumpStart()) {
    _player->jumpCntStart();
    if (!_player->jump()) exJumpSet();
  }
  if (IsJumpEnd()) {
    _player->_jump_on = false;
    // Only a fast rise is capped: 18 becomes 10, while 6 or a falling speed stays as it is.
    if (_player->_vup > 10.0f) _player->_vup = 10.0f;  // a short tap gives a low jump
  }
}

void MainGame::exJumpSet() {
  if (checkExJump() && _shadow->countShadow() > 0) _player->sacrifice_on();
}

// Tests the point half a width left of and half a height below the player's position against
// active boxes. With a box top at 100, a point at 120 gives above = 20 and refuses; at 130 it is
// allowed.
bool MainGame::checkExJump() const {
  const float cx = _player->x - _player->width / 2.0f;
  const float cy = _player->y - _player->height / 2.0f;
  for (const auto& b : box_->boxbuf_) {
    if (!b.isActive) continue;
    const Qv::Rect r = b.colRect(0);
    const float above = cy - (r.Y + r.H);
    // Just above a floor a touch is a late ground jump, not a mid-air one.
    if (cx > r.X && cx < r.X + r.W && above > 0.0f && above < 30.0f) return false;
  }
  return true;
}

// Trades the chain's tail for a clone, which starts from the body's place and motion rather than
// the shadow's, then makes the mid-air jump.
void MainGame::sacrifice() {
  if (_shadow->countShadow() == 0) return;
  if (_shadow->SetSacrifice() >= 0) {
    const int sh = _sacrifice->AddSacrifice();
    if (sh >= 0)
      _sacrifice->SetSacrificePos(sh, _player->x, _player->y, _player->_rot, _player->_rot_max, _player->_vup,
                                  _player->_vel);
  }
  _player->sacrifice_off();
  _player->exJump();
}

// Leaves a clone at the body without taking a shadow from the chain.
void MainGame::AddSacrifice0() {
  const int sh = _sacrifice->AddSacrifice();
  if (sh >= 0)
    _sacrifice->SetSacrificePos(sh, _player->x, _player->y, _player->_rot, _player->_rot_max, _player->_vup,
                                _player->_vel);
}

void MainGame::AddSacrifice() { sacrifice_count_ += 1; }

// Falls back to the mid-air jump at no shadow cost.
void MainGame::WindJump() {
  _player->jumpCntStart();
  if (!_player->jump()) _player->exJump();
}

void MainGame::SuperJump() {
  _player->jumpCntStart();
  _player->SuperJump(player_skill_->DurationTime);
  // Moving the status on from START makes IsSuperJumpStart() false, so the start is not reported
  // again.
  player_skill_->SetSuperJumpStatus(PlayerSkill::SuperJumpStatus::JUMP);
}
