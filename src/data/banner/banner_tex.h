#pragma once
// BannerTex: one banner image as a sprite record (the whole PNG, no trimming). Handed out empty by
// Loader::Banner and filled when the image has been read; a banner that cannot be had is Failed.

#include <cstdint>
#include <span>
#include <vector>

#include "framework/draw/atlas.h"

class BannerTex {
 public:
  // Largest banner accepted, in pixels per side.
  static constexpr int MAX_SIDE = 4096;

  bool Ready() const { return ready_; }
  bool Failed() const { return failed_; }
  const Qv::Atlas::Texture& Tex() const { return tex_; }

  // From PNG bytes (decoded here). False, and not Ready, when they are not a PNG of a sane size.
  bool Init(std::span<const uint8_t> data);
  // From pixels already decoded on a worker (RGBA8, rows top first).
  bool Init(std::vector<uint8_t> rgba, int w, int h);
  void Fail() { failed_ = true; }
  // Forgets the texture.
  void Delete();

  // Width and height from the PNG header (IHDR), without decoding; false when the bytes are not a
  // PNG or the size is 0 or above MAX_SIDE.
  static bool HeaderSize(std::span<const uint8_t> data, int& w, int& h);
  // Decodes on any thread; false unless the picture matches its header and is within MAX_SIDE.
  static bool Decode(std::span<const uint8_t> data, std::vector<uint8_t>& rgba, int& w, int& h);

 private:
  Qv::Atlas::Texture tex_;
  bool ready_ = false;
  bool failed_ = false;
};
