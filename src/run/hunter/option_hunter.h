#pragma once
// The hunter: at fixed steps of run distance it flies in, hovers, leaves left, comes back mirrored down
// to the runner's height, bobs for a few seconds and charges right; the first shadow it touches in the
// charge is carried off with every shadow behind it. It works in screen coordinates (relative to the
// camera), so it stays in view while the world scrolls.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "framework/draw/rect.h"
#include "platform/host/types.h"
#include "run/hunter/snatch_shadow.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
class Shadow;

class OptionHunter {
 public:
  enum class STATUS : int32_t { NONE = -1, IN = 0, WAIT = 1, MOVE_BACK = 2, DOWN = 3, UPDOWN = 4, GO = 5, OUT = 6 };

  struct Target {
    float start_x, start_y, end_x, end_y, time;
  };

  OptionHunter();
  void Create();
  void Delete();
  void Update(bool pause, float px, float py, SnatchShadow& snatchshadow, uint64_t dist);
  void Add(uint64_t dist);
  STATUS PosUpdate(STATUS num);
  void Clear();
  void Retry();
  void Disp(Platform::Vector2 camera);
  int IsHit(const Shadow& shadow, Platform::Vector2 camera, const Qv::Rect& colRect);

  // Distance between appearances; the scene start reads it from the master constants.
  void SetTiming(uint64_t timing) { timing_ = timing; }
  void SetRect(const Qv::Rect& rect) { srect_ = rect; }
  // Tests: a ready animation instead of the loaded one.
  void SetAnimation(std::shared_ptr<Qv::AePlayer> ae) { ae_ = std::move(ae); }

  Platform::Vector2 pos_;
  STATUS Status = STATUS::NONE;

  bool Hit() const { return hit_; }
  uint64_t LastAddDist() const { return last_add_dist_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  bool Ready() const;

 private:
  Qv::Rect srect_;
  std::array<Target, 3> target_tbl_;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  float tmp_y_ = 0.0f;
  float time_ = 0.0f;
  float time_max_ = 0.0f;
  bool hit_ = false;
  uint64_t last_add_dist_ = 0;
  uint64_t timing_ = 1000;
};
