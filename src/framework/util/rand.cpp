/*
 * Steps one shared state, seeded from the local clock on first use, and scales its low 16 bits
 * into the requested range.
 */
#include "framework/util/rand.h"

#include <chrono>
#include <ctime>

namespace Qv {

int32_t& Rand::State() {
  static int32_t state = SeedFromTicks(LocalTicksNow());
  return state;
}

int32_t Rand::SeedFromTicks(int64_t ticks) {
  // The remainder takes the sign of ticks, so a negative one is lifted by MOD: -5 becomes
  // 2147483642.
  int64_t s = ticks % MOD;
  if (s <= 0) s += MOD;
  return static_cast<int32_t>(s);
}

int64_t Rand::LocalTicksNow() {
  constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
  const auto now = std::chrono::system_clock::now();
  const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  int64_t offset = 0;
  // If the local time cannot be found, the offset stays 0 and the ticks are in UTC.
  if (localtime_r(&secs, &local) != nullptr) offset = local.tm_gmtoff;
  return kUnixEpochTicks + ns / 100 + offset * 10000000;
}

int Rand::Get() {
  int32_t& s = State();
  // Schrage's method keeps every step inside signed 32 bits.
  s = (s % QUO) * MUL - (s / QUO) * REM;
  if (s <= 0) s += MOD;
  return s & 0xFFFF;
}

// Scales the draw instead of taking a remainder: a draw of 32768 with size 6 gives 196608 >> 16 =
// 3.
int Rand::Get(int size) {
  // Unsigned product: wraps instead of overflowing for sizes the game never passes.
  const uint32_t product = static_cast<uint32_t>(Get()) * static_cast<uint32_t>(size);
  return static_cast<int>(product >> 16);
}

int Rand::Get(int min, int max) {
  // Both ends count: min 3 and max 8 give size 6. Unsigned arithmetic keeps extreme bounds from
  // overflowing.
  const uint32_t size = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
  const uint32_t r = static_cast<uint32_t>(Get(static_cast<int>(size))) + static_cast<uint32_t>(min);
  return static_cast<int>(r & 0xFFFFu);
}

void Rand::SetStateForTest(int32_t state) {
  State() = state;
}
int32_t Rand::StateForTest() {
  return State();
}

}  // namespace Qv
