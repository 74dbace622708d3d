#pragma once
// The framework's own generator (minimal standard, multiplier 48271), so that course generation
// gives the same sequences on every platform. Main thread only.

#include <cstdint>

namespace Qv {

class Rand {
 public:
  static constexpr int32_t MOD = 2147483647;  // 2^31 - 1
  static constexpr int32_t MUL = 48271;
  static constexpr int32_t QUO = 44488;  // MOD / MUL
  static constexpr int32_t REM = 3399;   // MOD % MUL

  // Advances the state; its low 16 bits, 0..65535.
  static int Get();
  // 0..size-1 for size 1..65536.
  static int Get(int size);
  // min..max while max - min + 1 <= 65536 and max <= 65535 (the result is masked to 16 bits).
  static int Get(int min, int max);

  // Tests only: the game never reseeds.
  static void SetStateForTest(int32_t state);
  static int32_t StateForTest();

  // The seed for a local time in 100 ns ticks since 0001-01-01.
  static int32_t SeedFromTicks(int64_t ticks);
  // The local time now in 100 ns ticks since 0001-01-01.
  static int64_t LocalTicksNow();

 private:
  static int32_t& State();
};

}  // namespace Qv
