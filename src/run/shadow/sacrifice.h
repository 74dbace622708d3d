#pragma once
// Copies that leave the shadow chain (a mid-air jump, a hit, the body itself at death): they fly on with
// the body's motion, tumble and fall out of sight. Also the rotated-sprite routine the body, the
// shadows and the snatched shadows draw with.

#include <array>
#include <cstdint>

#include "framework/draw/atlas.h"
#include "framework/draw/color_ex.h"
#include "platform/host/types.h"
#include "run/shadow/shadow_state.h"
#include "run/status/main_game_player_data.h"

class Sacrifice {
 public:
  static constexpr int SACRIFICE_BUF_MAX = 32;
  using TYPE = MainGamePlayerData::TYPE;

  struct SacrificeBuf {
    float x = 0.0f, y = 0.0f;
    bool isActive = false;
    float rotation = 0.0f;  // drawing angle, degrees
    float _rot = 0.0f;      // spin rate copied from the body
    float _rot_max = 0.0f;  // the body's target speed at the start (kept, not used)
    float _vup = 0.0f;      // px per step
    Platform::Vector2 _vel;  // x px/s; y mirrors _vup
    Platform::Vector2 _b_pos;
    int32_t _p_prev = -1;
    int32_t _p_nxt = -1;
    RunBodyState _state = RunBodyState::SACRIFICE;
  };

  void Create();
  void Delete() { Clear(); }
  int AddSacrifice();
  void SetSacrificePos(int sh, float x, float y, float rot, float rot_max, float vup, Platform::Vector2 vel);
  void updateAll(float player_y);
  void Update(SacrificeBuf& slot) const;
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, TYPE type) const;
  int countSacrifice() const;
  void Clear();
  // The world shift: x and _b_pos.x of the live clones.
  void ShiftX(float dx);

  static void RotateSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, float r,
                           Qv::ColorEx col, bool invincible);

  const SacrificeBuf& Item(int no) const { return sacrificebuf_[static_cast<size_t>(no)]; }

  std::array<SacrificeBuf, SACRIFICE_BUF_MAX> sacrificebuf_{};

 private:
  float player_y_ = 0.0f;
};
