/*
 * Builds an atlas file as a byte vector. Write emits the header fields in file order, packs the
 * colour data and, for formats that have one, the alpha data through PackBlock, then appends the
 * sprite records. PackBlock finds repeats through a hash table of earlier positions and hands
 * whatever lies between matches to PutLiterals. Numbers go out low byte first through the Put
 * helpers.
 */
#include "framework/draw/atlas_writer.h"

#include <algorithm>
#include <cstring>

namespace Qv {
namespace {

// Keeps the low 16 bits, so it serves both signed tokens and unsigned match lengths: 65535 goes
// out as FF FF.
void PutI16(std::vector<uint8_t>& o, int v) {
  o.push_back(static_cast<uint8_t>(v & 0xFF));
  o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void PutI32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& o, float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, 4);
  PutI32(o, v);
}

void PutLiterals(std::vector<uint8_t>& o, const uint8_t* p, size_t n) {
  while (n > 0) {
    // 32767 is the largest positive i16; a run of 32768 would read back as a back-reference. 40000
    // bytes become runs of 32767 and 7233.
    const size_t run = std::min<size_t>(n, 32767);
    PutI16(o, static_cast<int>(run));
    o.insert(o.end(), p, p + run);
    p += run;
    n -= run;
  }
}

// The farthest distance whose negative still fits an i16 token.
constexpr size_t kWindow = 32768;
constexpr size_t kMaxMatch = 65535;
constexpr size_t kMinMatch = 12;  // shorter matches cost more to unpack than they save
constexpr int kHashBits = 15;

uint32_t Hash4(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, 4);
  // The top 15 bits of the product index the 32768 entries of head in PackBlock.
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::vector<uint8_t> AtlasWriter::PackBlockLiteral(std::span<const uint8_t> raw) {
  std::vector<uint8_t> o;
  o.reserve(raw.size() + raw.size() / 32767 * 2 + 8);
  PutI32(o, static_cast<uint32_t>(raw.size()));
  PutLiterals(o, raw.data(), raw.size());
  return o;
}

std::vector<uint8_t> AtlasWriter::PackBlock(std::span<const uint8_t> raw) {
  std::vector<uint8_t> o;
  o.reserve(raw.size() / 2 + 16);
  PutI32(o, static_cast<uint32_t>(raw.size()));
  const size_t n = raw.size();
  const uint8_t* src = raw.data();
  std::vector<int64_t> head(size_t{1} << kHashBits, -1);
  size_t lit_start = 0;
  size_t i = 0;
  while (i + 4 <= n) {
    const uint32_t h = Hash4(src + i);
    const int64_t cand = head[h];
    head[h] = static_cast<int64_t>(i);
    size_t best = 0;
    if (cand >= 0 && i - static_cast<size_t>(cand) <= kWindow) {
      const size_t c = static_cast<size_t>(cand);
      // The match may run past i into the bytes it is producing, because the reader copies byte by
      // byte. Twenty equal bytes become one literal and a match of distance 1 and length 19.
      const size_t limit = std::min(kMaxMatch, n - i);
      while (best < limit && src[c + best] == src[i + best]) ++best;
    }
    if (best >= kMinMatch) {
      PutLiterals(o, src + lit_start, i - lit_start);
      PutI16(o, -static_cast<int>(i - static_cast<size_t>(cand)));
      PutI16(o, static_cast<int>(best));
      // Index a few positions inside the match so later data can refer to it.
      const size_t stop = std::min(i + best, n >= 4 ? n - 3 : 0);
      // k stays below n - 3 because Hash4 reads four bytes.
      for (size_t k = i + 1; k < stop; k += 4) head[Hash4(src + k)] = static_cast<int64_t>(k);
      i += best;
      lit_start = i;
    } else {
      ++i;
    }
  }
  // Sends the bytes behind the last match, including the final three, where no match can start.
  PutLiterals(o, src + lit_start, n - lit_start);
  return o;
}

// Frame and texture sizes are divisors and must not be zero. With fw 100, left 10 and w 40, X0 is
// 0.1 and X1 is 0.5.
AtlasSpriteRecord AtlasWriter::MakeSprite(std::string name, float fw, float fh, float left, float bottom,
                                          float w, float h, float tx, float ty, int tex_w, int tex_h) {
  AtlasSpriteRecord s;
  s.name = std::move(name);
  s.W = fw;
  s.H = fh;
  s.X0 = left / fw;
  s.X1 = (left + w) / fw;
  s.Y0 = bottom / fh;
  s.Y1 = (bottom + h) / fh;
  s.U0 = tx / static_cast<float>(tex_w);
  s.U1 = (tx + w) / static_cast<float>(tex_w);
  s.V0 = ty / static_cast<float>(tex_h);
  s.V1 = (ty + h) / static_cast<float>(tex_h);
  return s;
}

std::vector<uint8_t> AtlasWriter::Write(uint8_t format, int width, int height, std::span<const uint8_t> color,
                                        std::span<const uint8_t> alpha,
                                        const std::vector<AtlasSpriteRecord>& sprites,
                                        std::string_view version) {
  std::vector<uint8_t> o;
  o.insert(o.end(), version.begin(), version.end());
  o.push_back(0);
  o.push_back(format);
  o.insert(o.end(), 8, 0);
  PutI16(o, width);
  PutI16(o, height);
  const std::vector<uint8_t> cb = PackBlock(color);
  o.insert(o.end(), cb.begin(), cb.end());
  if (AtlasFile::HasAlphaBlock(format)) {
    const std::vector<uint8_t> ab = PackBlock(alpha);
    o.insert(o.end(), ab.begin(), ab.end());
  }
  PutI32(o, static_cast<uint32_t>(sprites.size()));
  for (const AtlasSpriteRecord& s : sprites) {
    o.insert(o.end(), s.name.begin(), s.name.end());
    o.push_back(0);
    for (float f : {s.W, s.H, s.X0, s.Y0, s.X1, s.Y1, s.U0, s.V0, s.U1, s.V1}) PutF32(o, f);
  }
  return o;
}

}  // namespace Qv
