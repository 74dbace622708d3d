#pragma once
// Stakes: 12 slots of five kinds, drawn on every lane. Wooden and iron stakes are atlas sprites; fire,
// water and wind stakes are looping Ae players taken from per-element pools filled at scene start.
// KuiAnime is the fly-off of a broken wooden stake.

#include <array>
#include <memory>

#include "framework/draw/atlas.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"

namespace Qv {
class AePlayer;
}

class Kui {
 public:
  enum class KuiType : int32_t { WOOD = 0, IRON = 1, FIRE = 2, WATER = 3, WIND = 4 };

  static constexpr int KUI_BUF_MAX = 12;
  static constexpr float KUI_W = 32.0f;
  static constexpr float KUI_H = 128.0f;
  static constexpr int KUI_AE_MAX = 24;

  struct KuiBuf {
    KuiType type = KuiType::WOOD;
    bool Hit = false;
    float x = 0, y = 0;
    bool isActive = false;
    bool lo_pos = false;
    Qv::AePlayer* ae0_ = nullptr;
    Qv::AePlayer* ae1_ = nullptr;
    Qv::AePlayer* ae2_ = nullptr;
    Qv::AePlayer* ae3_ = nullptr;

    void Set(float x, float y, bool lo_pos, bool tutorial);
    void Clear();
    void destroy() { Clear(); }
    Qv::Rect getBoundingBox(int floor) const {
      return {x - KUI_W, y - KUI_H + static_cast<float>(floor) * 1280.0f, 64.0f, 256.0f};
    }
    Qv::AePlayer*& Lane(int k) { return k == 0 ? ae0_ : k == 1 ? ae1_ : k == 2 ? ae2_ : ae3_; }
  };

  Kui();
  void Create(const std::shared_ptr<Qv::Atlas>& atlas);
  void Delete();
  void Update(bool pause);
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas);
  void AddKui(float x, float y, bool lo_pos, bool tutorial);
  void removeInvisibleBuf(float px);
  void Clear();
  int GetKuiPattern(KuiType type) const { return pattern_tbl_[static_cast<int>(type)]; }
  Qv::AePlayer* GetAe(KuiType type, bool lo_pos);

  std::array<KuiBuf, KUI_BUF_MAX> kuibuf_{};

 private:
  using Pool = std::array<std::shared_ptr<Qv::AePlayer>, KUI_AE_MAX>;
  std::array<int, 5> pattern_tbl_{};
  Pool fire_ae_, fire_half_ae_, water_ae_, water_half_ae_, wind_ae_, wind_half_ae_;
};

class KuiAnime {
 public:
  static constexpr int KUI_BUF_MAX = 4;
  static constexpr float ADD_X0 = 1000.0f;
  static constexpr float ADD_Y0 = 400.0f;
  static constexpr float KUI_W = 32.0f;
  static constexpr float KUI_H = 128.0f;
  static constexpr int LIFE = 75;  // calls a fly-off is shown

  struct KuiAnimeBuf {
    float x = 0, y = 0;
    bool isActive = false;
    float start_x = 0, start_y = 0;
    float end_x = 0, end_y = 0;
    int t = 0;
    int alpha = 0;
    float rotate = 0;
    bool Sacrifice = false;
  };

  void Create(int type);
  void Delete() {}
  void AddKuiAnime(float x, float y, bool sacrifice);
  // Advances (unless paused) and draws every fly-off.
  void Disp(Platform::Vector2 camera, bool pause, const Qv::Atlas* atlas, const Qv::Atlas* chara_atlas);
  void Clear();
  // The motion of one slot for one call, without drawing (tests read it).
  static void Step(KuiAnimeBuf& k, bool pause);

  std::array<KuiAnimeBuf, KUI_BUF_MAX> kuibuf_{};

 private:
  int type_ = 0;
};
