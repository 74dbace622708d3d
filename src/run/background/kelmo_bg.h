#pragma once
// The scrolling background. Starts as the least the run scene needs (nothing drawn); the three-layer
// background is built in this file pair.

#include <cstdint>

class KelmoBg {
 public:
  void Create() {}
  void Delete() {}
  void NextBgCreate(uint64_t dist) {}
  void Update(bool scroll) {}
  void Clear() {}
};
