// Sound clips come from downloaded asset packs: any bytes must give a clip or an error, never a
// crash, and a clip's samples must stay readable to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
  }();
  (void)quiet;
  auto clip = Platform::AudioClip::FromMemory(data, size);
  if (!clip) return 0;
  std::vector<float> tail(64);
  clip->GetData(tail, clip->Samples() > 16 ? clip->Samples() - 16 : 0);
  for (float v : tail) {
    if (!(v >= -1.0f && v <= 1.0f)) __builtin_trap();
  }
  return 0;
}
