#pragma once
// PNG read and write (libpng). Pixels are RGBA8, rows top first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Turns RGBA8 rows upside down in place (GL rows run bottom first, images top first).
void FlipRows(std::vector<uint8_t>& rgba, int w, int h);

bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba);
// Bounded: images larger than max_pixels are refused.
bool DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& w, int& h,
               size_t max_pixels = size_t(8192) * 8192);

}  // namespace Platform
