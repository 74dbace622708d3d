#pragma once
// The shadow hunter and the shadows it carries off. Starts as the least the run scene needs (the hunter
// never appears); its path and snatches are built in this file pair.

#include <array>
#include <cstdint>

#include "framework/draw/atlas.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"
#include "run/status/main_game_player_data.h"

class Shadow;

class SnatchShadow {
 public:
  void Create(MainGamePlayerData::TYPE type) { type_ = type; }
  void Delete() {}
  void AddShadow(float x, float y) {}
  void Update(bool pause, Platform::Vector2 pos_) {}
  void Disp(const Qv::Atlas* atlas_) {}
  void Clear() {}

 private:
  MainGamePlayerData::TYPE type_ = MainGamePlayerData::TYPE::NONE;
};

class OptionHunter {
 public:
  void Create() {}
  void Delete() {}
  void Update(bool pause, float px, float py, SnatchShadow& snatchshadow, uint64_t dist) {}
  void Disp(Platform::Vector2 camera) {}
  int IsHit(const Shadow& shadow, Platform::Vector2 camera, const Qv::Rect& colRect) { return 0; }
  void Clear() {}
  void Retry() {}

  Platform::Vector2 pos_{};
};
