#pragma once
// Shadows carried off by the hunter: screen-placed copies that follow it in a line, each one frame
// behind the one before, until it leaves the screen.

#include <array>

#include "framework/draw/atlas.h"
#include "platform/host/types.h"
#include "run/status/main_game_player_data.h"

class SnatchShadow {
 public:
  static constexpr int SHADOW_BUF_MAX = 32;
  using TYPE = MainGamePlayerData::TYPE;

  struct ShadowBuf {
    bool isActive = false;
    float screen_x = 0.0f, screen_y = 0.0f;
  };

  void Create(TYPE type);
  void Delete() { Clear(); }
  void AddShadow(float x, float y);
  void Update(bool pause, Platform::Vector2 pos_);
  void Disp(const Qv::Atlas* atlas_) const;
  void Clear();

  int Count() const;
  const ShadowBuf& Item(int no) const { return shadowbuf_[static_cast<size_t>(no)]; }

 private:
  TYPE type_ = TYPE::NONE;
  std::array<ShadowBuf, SHADOW_BUF_MAX> shadowbuf_{};
};
