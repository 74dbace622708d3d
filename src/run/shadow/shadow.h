#pragma once
// The shadow chain behind the runner and the clones that leave it. Starts as the least the run scene
// needs: the chain's count and links; placement and drawing are built in this file pair.

#include <array>
#include <cstdint>

#include "framework/draw/atlas.h"
#include "framework/draw/color_ex.h"
#include "platform/host/types.h"
#include "run/status/main_game_player_data.h"

class Shadow {
 public:
  static constexpr int SHADOW_BUF_MAX = 32;
  using TYPE = MainGamePlayerData::TYPE;

  struct ShadowBuf {
    float x = 0, y = 0;
    bool isActive = false;
    float rotation = 0;
    int32_t _p_prev = -1, _p_nxt = -1;
  };

  void Create(TYPE type);
  void Delete() {}
  void AddShadow();
  int countShadow() const;
  bool IsAdd() const;
  void RemoveShadow() { SetSacrifice(); }
  int SetSacrifice();
  void NewUpdate(const std::array<Platform::Vector2, 32>& pos_, float root_rotation);
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, bool gravityReversal) {}
  void Clear();

  std::array<ShadowBuf, SHADOW_BUF_MAX> shadowbuf_{};

 private:
  TYPE type_ = TYPE::NONE;
};

class Sacrifice {
 public:
  static constexpr int SACRIFICE_BUF_MAX = 32;

  struct SacrificeBuf {
    float x = 0, y = 0;
    bool isActive = false;
    float rotation = 0;
    float _rot = 0, _rot_max = 0, _vup = 0;
    Platform::Vector2 _vel{}, _b_pos{};
  };

  void Create() { sacrificebuf_ = {}; }
  void Delete() {}
  int AddSacrifice();
  void SetSacrificePos(int sh, float x, float y, float rot, float rot_max, float vup, Platform::Vector2 vel);
  void updateAll(float player_y) {}
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, MainGamePlayerData::TYPE type) {}
  void Clear() { sacrificebuf_ = {}; }
  int countSacrifice() const;
  static void RotateSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, float r,
                           Qv::ColorEx col, bool invincible);

  std::array<SacrificeBuf, SACRIFICE_BUF_MAX> sacrificebuf_{};
};
