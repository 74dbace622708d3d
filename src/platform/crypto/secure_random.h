#pragma once
// Randomness from the operating system (getrandom), for values a peer must not predict (request ivs).

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

class SecureRandom {
 public:
  // Fills the whole buffer; false if the OS source failed (the buffer is then zeroed).
  static bool Fill(std::span<uint8_t> out);
  // Uniform in [0, bound) without modulo bias; bound must be > 0. False if the OS source failed.
  static bool UniformBelow(uint32_t bound, uint32_t& out);
};

}  // namespace Platform
