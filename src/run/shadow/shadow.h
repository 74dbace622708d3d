#pragma once
// The chain of translucent copies the runner drags behind it. Live shadows occupy slots 0..n-1 (slot 0
// nearest the body), each linked to its neighbours; adding takes the first free slot, removing always
// takes the tail. At most PlayerStatus::ShadowLevel live (never more than the 32 slots).

#include <array>
#include <cstdint>
#include <span>

#include "framework/draw/atlas.h"
#include "framework/draw/color_ex.h"
#include "platform/host/types.h"
#include "run/shadow/shadow_state.h"
#include "run/status/main_game_player_data.h"

class Shadow {
 public:
  static constexpr int SHADOW_BUF_MAX = 32;
  using TYPE = MainGamePlayerData::TYPE;

  struct ShadowBuf {
    float x = 0.0f, y = 0.0f;
    bool isActive = false;
    float rotation = 0.0f;  // AXE: angle in degrees; other types: the animation sprite number
    int32_t _p_prev = -1;
    int32_t _p_nxt = -1;
    RunBodyState _state = RunBodyState::SHADOW;
  };

  void Create(TYPE type);
  void Delete() { Clear(); }
  void AddShadow();
  int countShadow() const;
  bool IsAdd() const;
  void RemoveShadow();
  int SetSacrifice();
  // pos_ is the body's trail (entry k about k/60 s old), at least SHADOW_BUF_MAX entries.
  void NewUpdate(std::span<const Platform::Vector2> pos_, float root_rotation);
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, bool gravityReversal) const;
  static void PataPataSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, Qv::ColorEx col);
  void Clear();

  // The world shift moves every record, live or not.
  void ShiftX(float dx);

  const ShadowBuf& Item(int no) const { return shadowbuf_[static_cast<size_t>(no)]; }
  TYPE Type() const { return type_; }

  // The run scene's world shift and hit rules read and move the records in place.
  std::array<ShadowBuf, SHADOW_BUF_MAX> shadowbuf_{};

 private:
  static void Reset(ShadowBuf& s);
  // The tail's slot after unlinking it, or -1.
  int ReleaseTail();

  TYPE type_ = TYPE::NONE;
};

#include "run/shadow/sacrifice.h"  // the clones live beside the chain
