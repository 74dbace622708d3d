/*
 * A PCG32 generator with one static state, from which the float and integer draws both take their
 * bits through Next.
 */
#include "platform/host/random.h"

namespace Platform {

namespace {
constexpr uint64_t kMul = 6364136223846793005ull;
constexpr uint64_t kInc = 1442695040888963407ull;
}  // namespace

void Random::Seed(uint64_t seed) {
  // The reference seeding: state 0, one step, add the seed, one step.
  state_ = 0;
  Next();
  state_ += seed;
  Next();
  draws_ = 0;
}

uint32_t Random::Next() {
  const uint64_t old = state_;
  state_ = old * kMul + kInc;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  ++draws_;
  // Rotates right by rot; the mask keeps the left shift at 0 rather than 32, which is undefined,
  // when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() { return static_cast<float>(Next() >> 8) / 16777215.0f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  const uint32_t u = Next();
  if (max <= min) return min;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Scales without a modulo: u = 0x80000000 with span 10 gives 5.
  return min + static_cast<int>((static_cast<uint64_t>(u) * span) >> 32);
}

}  // namespace Platform
