// The master data file is gzip from the network: any bytes must give text or an error, never a
// crash, and never more output than allowed.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/util/gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kLimit = size_t{1} << 20;
  const auto out = QvUtil::GZip::DecompressBytes(std::span<const uint8_t>(data, size), kLimit);
  if (out && out->size() > kLimit) __builtin_trap();
  (void)QvUtil::GZip::Decompress(std::span<const uint8_t>(data, size), kLimit);
  return 0;
}
