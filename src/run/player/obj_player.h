/*
 * Holds the runner's state in public fields that MainGame reads and shifts. Update has to come
 * before HitCheck in a frame, since the box test reads the position Update saved. Only a body in
 * the ALIVE state is moved by Update.
 */
#pragma once
// The runner's body: position, rolling speed, vertical speed, hit points, the answer against one floor
// box, the position trail the shadows follow, and its drawing. Input and hit rules live in MainGame.

#include <array>
#include <cstdint>

#include "data/ids/resource_id.h"
#include "framework/draw/atlas.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"
#include "run/status/main_game_player_data.h"

class ObjPlayer {
 public:
  enum class PLAYER_STATE : int32_t { ALIVE = 0, DEAD = 1, SHADOW = 2, SACRIFICE = 3 };
  enum class HITTYPE : int32_t { NONE = 0, TOP = 1, BOTTOM = 2, LEFT = 3, RIGHT = 4, ETC = 5 };
  using TYPE = MainGamePlayerData::TYPE;

  // Fastest fall, per 60 Hz frame.
  static constexpr float G_ACC_MAX = -18.0f;
  // Distance covered by one full turn, so _rot counts turns per second.
  static constexpr float _rot_length = 402.12387f;
  static constexpr float _acc = 1.4f;
  static constexpr float ROT_MIN = 1.0f;
  static constexpr int PLAYER_BUF_MAX = 32;
  // _jump_cnt stops here; it counts Update calls since jumpCntStart.
  static constexpr int JUMP_CNT_MAX = 15;
  static constexpr float DEAD_LINE = -1620.0f;

  ObjPlayer();
  void init(TYPE type);
  void SetCharaAtlasCount(int count);
  void Update(int countShadow, float boost_rate, float flight_rate, bool gravityReversal);
  void UpdateShadowPos();
  // The same with an explicit engine frame time (the correction is pinned in tests by it).
  void UpdateShadowPos(float frame_time);
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, const Qv::Atlas::Texture* arrow_, bool invincible,
            bool gravityReversal);
  void UpdateNimba(float speed);
  void PataPataSprite(const Qv::Atlas& atlas_, float x, float y, float w, float h, bool invincible);
  bool HitCheck(const Qv::Rect& prect, const Qv::Rect& box, bool gravityReversal);
  float getVelSubX() const { return _vel.x - _b_vel.x; }
  float getVelY() const { return _vel.y; }
  void jumpCntStart() {
    _jump_on = true;
    _jump_cnt = 0;
  }
  bool jump();
  void exJump();
  void SuperJump(float jumpSpeed);
  void jumpStop2();
  void sacrifice_on() { is_sacrifice = true; }
  void sacrifice_off() { is_sacrifice = false; }
  void chkDead();
  bool IsDead() const { return _state == PLAYER_STATE::DEAD; }
  bool IsHp0() const { return _hp <= 0; }

  int32_t _hp = 1;
  bool _jump_on = false;
  int32_t _jump_cnt = 0;
  bool is_jump = false;
  bool is_ground = false;
  // Set on a LEFT hit; makes Update brake while on the ground.
  bool is_reduce_block = false;
  bool is_sacrifice = false;
  // Distance already folded out of x by world shifts, in GetDist units rather than pixels.
  uint64_t xx = 0;
  float anime_count_ = 0;
  int32_t anime_no_ = 0;
  // Seconds of real time left during which speeding up is halved.
  float water_effect_time_ = 0;
  // Newest first; slot 0 starts as the position before the latest Update.
  std::array<Platform::Vector2, PLAYER_BUF_MAX> shadow_pos_{};
  float x = 0, y = 0;
  float width = 128, height = 256;
  float rotation = 0;
  float _rot = 1, _rot_max = 1;
  float _vup = 0;
  Platform::Vector2 _vel{};
  // Values from before the latest Update; _b_pos has to be shifted together with x.
  Platform::Vector2 _b_vel{}, _b_pos{};
  float _b_rotation = 0;
  PLAYER_STATE _state = PLAYER_STATE::ALIVE;
  TYPE type_ = TYPE::NONE;
  int32_t chara_atlas_count_ = 1;
  std::array<Id::Se, 4> se_jump_tbl{};
  // Result of the latest HitCheck only; a miss sets it back to NONE.
  HITTYPE HitType = HITTYPE::NONE;

 private:
  float JumpSpeed() const;
  void PlayJumpSe() const;
};
