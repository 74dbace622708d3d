#pragma once
// Hit, jump and skill effects. Start as the least the run scene needs (nothing is shown); the effects
// are built in this folder.

#include "platform/host/types.h"

class InGameEF {
 public:
  void Create() {}
  void Delete() {}
  void AddFire(float x, float y) {}
  void AddWater(float x, float y) {}
  void AddNormal(float x, float y) {}
  void Update(bool pause) {}
  void Disp(Platform::Vector2 camera) {}
  void DistanceLimiter(float distance_limit) {}
};

class JumpEFBase {
 public:
  void AddStart(float x, float y) {}
};

class JumpEF {
 public:
  void Create() {}
  void Delete() {}
  void Update(bool pause) {}
  void Disp(Platform::Vector2 camera) {}
  void DistanceLimiter(float distance_limit) {}
  void Clear() {}

  JumpEFBase superjump_;
  JumpEFBase sj_landing_;
};

class SkillEF {
 public:
  void Create() {}
  void Delete() {}
  void Update(bool pause) {}
  void Disp(Platform::Vector2 camera, float px, float py) {}
  void Clear() {}
  void AddShadowAdd() {}
  void AddBarrier(bool on) {}
  void AddBoost(bool on) {}
  void AddGravity(bool on) {}
  void AddInvincible(bool on) {}
  void AddCoinUp(bool on) {}
  void AddGliding(bool on, float xoffset, float yoffset) {}
  void AddSlow(bool on) {}
};
