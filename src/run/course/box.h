#pragma once
// The floor boxes in play: four slots, each drawn tile by tile on every lane copy.

#include <array>

#include "framework/draw/atlas.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"

class Box {
 public:
  static constexpr int BOX_BUF_MAX = 4;

  struct BoxBuf {
    bool isActive = false;
    float x = 0, y = 0;          // lower-left corner on lane 0
    float w = 0, h = 0;          // tiles
    float width = 0, height = 0;  // pixels

    void Init(float x, float y, float w, float h);
    Qv::Rect colRect(int floor) const { return {x, y + static_cast<float>(floor) * 1280.0f, width, height}; }
    void Disp(Platform::Vector2 camera, const Qv::Atlas& atlas) const;
  };

  void Create();
  void Delete() {}
  int getBuf();
  void Init(float x, float y, float w, float h, int i);
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const;
  void removeInvisibleBuf(float px);
  void Clear();

  std::array<BoxBuf, BOX_BUF_MAX> boxbuf_{};
  int lastbox = -1;
};
