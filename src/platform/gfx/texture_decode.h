#pragma once
// Software decoders for the compressed formats, used where the GL lacks them. Input in the layouts of
// texture_format.h; output RGBA32 rows in the same order (row 0 = v 0). Each checks the input size and
// returns false (output untouched) when it does not match.

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

bool DecodeDxt1(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba);
bool DecodeDxt5(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba);
bool DecodeEtc1(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba);
bool DecodePvrtc4(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba);
// ARGB32 to RGBA32.
bool DecodeArgb32(std::span<const uint8_t> data, int w, int h, std::vector<uint8_t>& rgba);

// Block index of PVRTC block (bx, by) in a square texture of `blocks` blocks per side (Morton order,
// y in the lower bit of each pair). Shared with the atlas writer's fixtures.
uint32_t PvrtcBlockIndex(uint32_t bx, uint32_t by, uint32_t blocks);

}  // namespace Platform
