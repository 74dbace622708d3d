/*
 * Moves RGBA8 images between memory and PNG through libpng's simplified API. Reading and writing
 * keep the row order they are given, so a caller whose pixels run bottom first flips them
 * separately, after decoding or before writing. No state is kept between calls.
 */
#include "platform/gfx/png.h"

#include <png.h>

#include <cstring>

namespace Platform {

void FlipRows(std::vector<uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const size_t row = static_cast<size_t>(w) * 4;
  if (rgba.size() < row * static_cast<size_t>(h)) return;
  std::vector<uint8_t> tmp(row);
  // Half the height is enough, as each step swaps a pair: with h = 5, rows 0/4 and 1/3 trade
  // places and row 2 stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
    uint8_t* b = rgba.data() + row * static_cast<size_t>(h - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba) {
  if (w <= 0 || h <= 0 || rgba == nullptr) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& w, int& h,
               size_t max_pixels) {
  if (data == nullptr || size == 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // Only the header has been read here, so an oversized image is refused before its pixel buffer
  // is allocated.
  if (image.width == 0 || image.height == 0 || size_t(image.width) * image.height > max_pixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    rgba.clear();
    return false;
  }
  // The size is handed out only on success; a failed decode leaves the caller's w and h untouched.
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return true;
}

}  // namespace Platform
