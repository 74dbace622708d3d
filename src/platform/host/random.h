#pragma once
// The engine's uniform random generator, beside the framework's own Qv::Rand. The run draws from both
// in a fixed order, so a seed fixes a whole course.
//
// Algorithm: PCG32 (XSH RR), 64-bit state, increment 1442695040888963407, multiplier
// 6364136223846793005. Every draw takes exactly one 32-bit output u:
//   Value()           float in [0, 1]:        float(u >> 8) / 16777215.0f  (24 bits, both ends reachable)
//   Range(fmin, fmax) float in [fmin, fmax]:  fmin + (fmax - fmin) * Value()
//   Range(imin, imax) int in [imin, imax):    imin + int((uint64(u) * uint32(imax - imin)) >> 32);
//                                             imin when imax <= imin (one output is still taken)
// Main thread only.

#include <cstdint>

namespace Platform {

class Random {
 public:
  static constexpr uint64_t DEFAULT_SEED = 0x853C49E6748FEA9Bull;

  static void Seed(uint64_t seed);
  static uint32_t Next();
  static float Value();
  static float Range(float min, float max);
  static int Range(int min, int max);

  // Draws taken since the last Seed (tests and traces).
  static uint64_t Draws() { return draws_; }

 private:
  static inline uint64_t state_ = DEFAULT_SEED;
  static inline uint64_t draws_ = 0;
};

}  // namespace Platform
