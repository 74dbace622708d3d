/*
 * Moves the runner's body for one frame and answers collisions against it. Update first saves the
 * old position, then works out rolling speed, vertical speed and the new position; HitCheck
 * depends on that saved position to tell which side of a box was met. Jumps set the vertical speed
 * that the next Update applies. Movement is scaled by MainGame's slowed time, and y grows upward.
 */
#include "run/player/obj_player.h"

#include "net/user/stage_data.h"
#include "platform/host/clock.h"
#include "run/scene/main_game.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_sound.h"
#include "run/scene/run_trace.h"
#include "run/status/player_status.h"

ObjPlayer::ObjPlayer() {
  se_jump_tbl = {Id::Se::se005_jump_a, Id::Se::se005_jump_a, Id::Se::se006_jump_b, Id::Se::se007_jump_c};
}

void ObjPlayer::init(TYPE type) {
  _state = PLAYER_STATE::ALIVE;
  type_ = type;
  _hp = 1;
  xx = 0;
  x = 0;
  // Start on the top lane: with SLane 3 that is y = 2560.
  y = static_cast<float>(StageData::SLane - 1) * 1280.0f;
  height = 256;
  width = type == TYPE::AXE ? 256.0f : 128.0f;
  rotation = 0;
  _rot = 1;
  _vup = 0;
  _vel = {_rot_length, 0};
  _b_vel = {_rot * _rot_length, 0};
  _b_pos = {x, y};
  _b_rotation = rotation;
  is_jump = is_ground = is_sacrifice = false;
  water_effect_time_ = 0;
  UpdateNimba(_rot);
  for (auto& p : shadow_pos_) p = {x, y};
}

void ObjPlayer::SetCharaAtlasCount(int count) {
  chara_atlas_count_ = count;
  UpdateNimba(_rot);
}

void ObjPlayer::Update(int countShadow, float boost_rate, float flight_rate, bool gravityReversal) {
  if (_state != PLAYER_STATE::ALIVE) return;
  const float dt = MainGame::GetDeltaTime();
  const float f = MainGame::GetFrame();
  if (_jump_on && _jump_cnt < JUMP_CNT_MAX) ++_jump_cnt;

  // Copying from the tail keeps older points from being overwritten; slot 0 then takes the
  // position before this step.
  for (int i = PLAYER_BUF_MAX - 2; i >= 0; --i) shadow_pos_[i + 1] = shadow_pos_[i];
  shadow_pos_[0] = {x, y};
  _b_pos = {x, y};
  _b_rotation = rotation;
  _b_vel = _vel;

  // With no shadows and boost_rate 1 the top speed is 3 turns a second; AddSpeed comes on top per
  // shadow.
  _rot_max = (static_cast<float>(countShadow) * PlayerStatus::AddSpeed + 3.0f) * boost_rate;
  if (is_ground && is_reduce_block) {
    // Running into a box's left side brakes by 0.1 per call, whatever the frame time, down to
    // ROT_MIN.
    _rot -= 0.1f;
    if (_rot < ROT_MIN) _rot = ROT_MIN;
  }
  if (_rot < _rot_max) {
    const float s = water_effect_time_ > 0.0f ? dt * 0.5f : dt;
    _rot += s * boost_rate;
  } else {
    _rot = _rot_max;
  }
  if (water_effect_time_ > 0.0f) water_effect_time_ -= Platform::GetClock().DeltaTime();

  _vel.x = _rot * _rot_length;
  rotation += dt * _rot * 360.0f;
  if (rotation > 360.0f) rotation -= 360.0f;

  // Rising loses _acc per 60 Hz frame; falling uses the flight values instead, with a further
  // tenth applied when flight_rate is below 1.
  if (_vup >= 0.0f) {
    _vup -= _acc * f;
  } else {
    const float g = PlayerStatus::FlightValue * flight_rate * f;
    _vup -= flight_rate < 1.0f ? g / 10.0f : g;
  }
  if (_vup < G_ACC_MAX) _vup = G_ACC_MAX;

  // Reversal mirrors only the movement; _vup keeps its sign, so a jump still starts with a
  // positive value.
  if (gravityReversal) {
    y -= _vup * f;
  } else {
    y += _vup * f;
  }
  _vel.y = _vup;
  x += dt * _vel.x;
  UpdateNimba(_rot);
}

void ObjPlayer::UpdateShadowPos() { UpdateShadowPos(Platform::GetClock().DeltaTime()); }

void ObjPlayer::UpdateShadowPos(float frame_time) {
  // A zero-length frame would make the factor infinite and the whole trail NaN: skip the correction.
  if (!(frame_time > 0.0f)) return;
  // Rescales the trail to 60 Hz spacing: at 1/30 s k is 0.5, which puts point 0 halfway to the
  // body; at 1/60 s the trail stays as it is.
  const float k = 0.016666668f / frame_time;
  shadow_pos_[0].x = x + k * (shadow_pos_[0].x - x);
  shadow_pos_[0].y = y + k * (shadow_pos_[0].y - y);
  for (int i = 1; i < PLAYER_BUF_MAX; ++i) {
    shadow_pos_[i].x = shadow_pos_[i - 1].x + k * (shadow_pos_[i].x - shadow_pos_[i - 1].x);
    shadow_pos_[i].y = shadow_pos_[i - 1].y + k * (shadow_pos_[i].y - shadow_pos_[i - 1].y);
  }
}

void ObjPlayer::UpdateNimba(float speed) {
  if (type_ == TYPE::AXE) return;
  rotation = static_cast<float>(anime_no_);
  if (!is_ground) {
    if (chara_atlas_count_ == 8) {
      anime_no_ = _vup >= 0.0f ? 6 : 7;
    } else if (chara_atlas_count_ == 7) {
      anime_no_ = 6;
    } else {
      anime_no_ = static_cast<int>(anime_count_) % 6 > 2 ? 5 : 2;
    }
    return;
  }
  if (_state != PLAYER_STATE::DEAD) {
    float s = speed < 0.0f ? 0.0f : speed > 12.6f ? 12.6f : speed;
    // Speeds of 12.6 or more advance one animation frame per call, 6.3 half a frame.
    anime_count_ += s / 12.6f;
    if (anime_count_ >= 6.0f) anime_count_ -= 6.0f;
  }
  anime_no_ = static_cast<int>(anime_count_) % 6;
}

void ObjPlayer::PataPataSprite(const Qv::Atlas& atlas_, float x_, float y_, float w, float h, bool invincible) {
  if (anime_no_ < 0 || anime_no_ >= atlas_.Length()) return;
  RunDraw::Sprite(atlas_.Item(anime_no_), x_, y_, w, h, Qv::ColorEx::White,
                  invincible ? Qv::Attribute::PLUS : Qv::Attribute::NORMAL);
}

bool ObjPlayer::HitCheck(const Qv::Rect& prect, const Qv::Rect& box, bool gravityReversal) {
  if (!(prect.X + prect.W > box.X && prect.X < box.X + box.W && prect.Y + prect.H > box.Y &&
        prect.Y < box.Y + box.H)) {
    HitType = HITTYPE::NONE;
    return false;
  }
  // sx and sy are the offsets from the hit rectangle's centre to the body, so the limits below are
  // body positions. With the body at x = 0, a centred rectangle 100 wide and a box at X 40, 200
  // wide, give xmin -10 and xmax 290.
  const float sx = -(prect.X - x + prect.W / 2.0f);
  const float sy = -(prect.Y - y + prect.H / 2.0f);
  const float xmin = box.X - prect.W / 2.0f + sx;
  const float xmax = box.X - prect.W / 2.0f + box.W + prect.W + sx;
  const float ymin = box.Y - prect.H / 2.0f + sy;
  const float ymax = box.Y - prect.H / 2.0f + box.H + prect.H + sy;

  HitType = HITTYPE::ETC;
  const bool l = _b_pos.x <= xmin;
  const bool rt = !l && _b_pos.x >= xmax;
  const bool bt = _b_pos.y <= ymin;
  const bool tp = !bt && _b_pos.y >= ymax;
  bool landing = false;
  // The saved position decides the side, and vertical sides win at a corner, so a landing there
  // isn't taken for a wall. If the body was already between the limits on both axes, the type
  // stays ETC and nothing is pushed.
  if (tp) {
    HitType = HITTYPE::TOP;
    _vup = 0;
    y = ymax + 0.1f;
    landing = !gravityReversal;
  } else if (bt) {
    HitType = HITTYPE::BOTTOM;
    _vup = 0;
    y = ymin - 0.1f;
    landing = gravityReversal;
  } else if (l) {
    HitType = HITTYPE::LEFT;
    x = xmin - 0.1f;
    is_reduce_block = true;
  } else if (rt) {
    HitType = HITTYPE::RIGHT;
    x = xmax + 0.1f;
  }
  if (landing) {
    is_jump = false;
    is_ground = true;
    _jump_on = false;
  }
  return true;
}

float ObjPlayer::JumpSpeed() const {
  // Rolling speed helps the jump only up to 3: _rot 1 gives 32 * JumpValue, 3 and above give 36 *
  // JumpValue.
  const float r = _rot < 3.0f ? _rot : 3.0f;
  return (r + 15.0f) * 2.0f * PlayerStatus::JumpValue;
}

void ObjPlayer::PlayJumpSe() const { RunSound::Se(se_jump_tbl[static_cast<size_t>(type_) & 3u]); }

bool ObjPlayer::jump() {
  if (is_jump || !is_ground) return false;
  is_jump = true;
  _vup = JumpSpeed();
  PlayJumpSe();
  if (RunTrace::On()) RunTrace::Event("jump ground vup=%.6g", static_cast<double>(_vup));
  return true;
}

void ObjPlayer::exJump() {
  _vup = JumpSpeed();
  PlayJumpSe();
  if (RunTrace::On()) RunTrace::Event("jump air vup=%.6g", static_cast<double>(_vup));
}

void ObjPlayer::SuperJump(float jumpSpeed) {
  is_jump = true;
  _vup = jumpSpeed;
  PlayJumpSe();
  if (RunTrace::On()) RunTrace::Event("jump super vup=%.6g", static_cast<double>(_vup));
}

void ObjPlayer::jumpStop2() {
  _jump_on = false;
  // Cuts a rise short by capping it at 10; a slower rise or a fall is left alone.
  if (_vup > 10.0f) _vup = 10.0f;
}

void ObjPlayer::chkDead() {
  if (_hp <= 0 || y < DEAD_LINE) _state = PLAYER_STATE::DEAD;
}

void ObjPlayer::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, const Qv::Atlas::Texture* arrow_,
                     bool invincible, bool gravityReversal) {
  const float sx = x - camera.x;
  const float sy = y - camera.y;
  if (atlas_ != nullptr && atlas_->Ready() && atlas_->Length() > 0) {
    if (type_ == TYPE::AXE) {
      const float h = gravityReversal ? -height : height;
      const float r = gravityReversal ? -rotation : rotation;
      RunDraw::RotateSprite(atlas_->Item(0), sx, sy, width, h, r, Qv::ColorEx::White, invincible);
    } else {
      PataPataSprite(*atlas_, sx, sy, 256.0f, gravityReversal ? -256.0f : 256.0f, invincible);
    }
  }
  // Once the runner is high in the view, an arrow marks its x at a fixed height.
  if (arrow_ != nullptr && sy > 540.0f)
    RunDraw::Sprite(*arrow_, sx, 476.0f, 128.0f, 128.0f, Qv::ColorEx(255, 255, 255, 128), Qv::Attribute::NORMAL);
}
