// Banner pictures come from the server and package pictures from disk: any bytes must decode into a
// picture of the size its header gives, within the pixel limit, or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMaxPixels = size_t{1} << 20;
  std::vector<uint8_t> rgba;
  int w = 0;
  int h = 0;
  if (Platform::DecodePng(data, size, rgba, w, h, kMaxPixels)) {
    if (w <= 0 || h <= 0 || static_cast<size_t>(w) * static_cast<size_t>(h) > kMaxPixels) __builtin_trap();
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) __builtin_trap();
  }
  return 0;
}
