#pragma once
// Short hit effects (fire, plain, water) at world positions, four of each kind at once; a fifth of a
// kind while four play is not shown.

#include <array>
#include <memory>

#include "platform/host/types.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

class InGameEF {
 public:
  static constexpr int EF_MAX = 4;
  enum class Kind { FIRE = 0, NORMAL = 1, WATER = 2 };

  void Create();
  bool Ready() const;
  void AddFire(float x, float y) { Add(Kind::FIRE, x, y); }
  void AddWater(float x, float y) { Add(Kind::WATER, x, y); }
  void AddNormal(float x, float y) { Add(Kind::NORMAL, x, y); }
  void Update(bool pause);
  void Disp(Platform::Vector2 camera);
  void DistanceLimiter(float distance_limit);
  void Delete();

  int ActiveCount(Kind kind) const;
  Platform::Vector2 Position(Kind kind, int slot) const;
  // Tests: ready animations instead of the loaded ones (four per kind).
  void SetAnimation(Kind kind, int slot, std::shared_ptr<Qv::AePlayer> ae);

 private:
  using Players = std::array<std::shared_ptr<Qv::AePlayer>, EF_MAX>;
  using Positions = std::array<Platform::Vector2, EF_MAX>;
  void Add(Kind kind, float x, float y);
  Players& PlayersOf(Kind kind);
  const Players& PlayersOf(Kind kind) const;
  Positions& PositionsOf(Kind kind);
  const Positions& PositionsOf(Kind kind) const;

  std::shared_ptr<Qv::Atlas> atlas_;
  Players fire_ae_, normal_ae_, water_ae_;
  Positions fire_pos_{}, normal_pos_{}, water_pos_{};
};
