#pragma once
// Slimes: one row of 36 pooled slimes per row of the master enemy table. A slime patrols its box and,
// touched, costs shadows or a hit point, dies, slows the body or throws it up, by its element.

#include <memory>
#include <vector>

#include "data/master/id_master.h"
#include "framework/draw/atlas.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"

namespace Qv {
class AePlayer;
}

class SlimeBase {
 public:
  enum class STATUS : int32_t { NONE = 0, ALIVE = 1, DEAD = 2 };

  void Create(int index);
  void Delete();
  bool Add(float x, float y, float bb_xmin, float bb_xmax, float speed);
  void Update(bool pause);
  void Disp(Platform::Vector2 camera);
  void DispDead(Platform::Vector2 camera);
  void Dead();
  void Clear();
  bool IsHit(const Qv::Rect& rect);
  int HitAction(int shadow, bool barrier, bool muteki);
  void removeInvisibleBuf(float px);
  void DistanceLimiter(float d);

  STATUS Status = STATUS::NONE;
  bool wind_action_ = false;
  bool aqua_action_ = false;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_, die_ae_;
  Platform::Vector2 pos_{};
  bool hit_ = false;
  float speed_ = -1.0f;
  float bb_xMin = 0, bb_xMax = 0;
  Id::EnemyType type_ = Id::EnemyType::UNDEFINE;
  Qv::Rect srect_{};
};

class Slime {
 public:
  static constexpr int SLIME_MAX = 36;

  void Create();
  void Delete();
  void Update(bool pause);
  void Disp(Platform::Vector2 camera);
  void DispDead(Platform::Vector2 camera);
  void Clear();
  void Add(float x, float y, float bb_xMin, float bb_xMax);
  static int GetSlimeType();
  int HitCheck(const Qv::Rect& prect, int shadow, bool barrier, bool muteki);
  bool WindAction() const { return wind_action_; }
  bool AquaAction() const { return aqua_action_; }
  void removeInvisibleBuf(float px);
  void DistanceLimiter(float distance_limit);

  int Rows() const { return rows_; }
  SlimeBase& At(int row, int slot) { return slime_[static_cast<size_t>(row * SLIME_MAX + slot)]; }
  // Slimes not free (tests, traces).
  int CountActive() const;

 private:
  std::vector<SlimeBase> slime_;  // rows x SLIME_MAX, made once per scene
  int rows_ = 0;
  bool wind_action_ = false;
  bool aqua_action_ = false;
};
