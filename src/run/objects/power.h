/*
 * Declares a fixed pool of items whose isActive flag marks a slot as taken, with powerbuf_ public
 * so that MainGame can shift positions.
 */
#pragma once
// Power items: a shadow item (type 0) or a bonus skill-power item (type 1), 64 slots.

#include <array>

#include "framework/draw/atlas.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"

class Power {
 public:
  static constexpr int POWER_BUF_MAX = 64;

  struct PowerBuf {
    float x = 0, y = 0;
    bool isActive = false;
    int Type = 0;

    void Set(float x, float y, bool tutorial);
    // x and y are the centre; floor moves the box up by lanes, so y = 100 on floor 1 gives Y = 100
    // - 64 + 1280 = 1316.
    Qv::Rect getBoundingBox(int floor) const {
      return {x - 64.0f, y - 64.0f + static_cast<float>(floor) * 1280.0f, 128.0f, 128.0f};
    }
    void destroy();
  };

  Power();
  void Create() { powerbuf_ = {}; }
  void Delete() {}
  void AddPower(float x, float y, bool tutorial);
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const;
  void removeInvisibleBuf(float px);
  void Clear();

  std::array<PowerBuf, POWER_BUF_MAX> powerbuf_{};

 private:
  std::array<int, 3> type_tbl_{};
};
