/*
 * Decodes an atlas file in fixed order: header, one or two packed pixel blocks, then the sprite
 * table. The steps share one BinaryReader, whose position carries over from each to the next, so
 * they cannot be reordered. A step that fails returns false with a message in error, and its
 * output may then be partly filled. Parse runs the whole chain, while Atlas calls the steps
 * separately to put texture work between them.
 */
#include "framework/draw/atlas_file.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace Qv {

Platform::TextureFormat AtlasFile::PlatformFormat(uint8_t format) {
  switch (format) {
    case 2:
      return Platform::TextureFormat::PVRTC_RGB4;
    case 3:
      return Platform::TextureFormat::ETC1_RGB;
    case 4:
      return Platform::TextureFormat::DXT1;
    case 5:
      return Platform::TextureFormat::DXT5;
    // Takes format 1 and also any unknown byte, so callers check ValidFormat first.
    default:
      return Platform::TextureFormat::ARGB32;
  }
}

size_t AtlasFile::RawSize(const AtlasHeader& h) {
  // ReadHeader treats a size of 0 as an impossible image and refuses the file.
  if (!ValidFormat(h.format)) return 0;
  return Platform::RawDataSize(PlatformFormat(h.format), h.width, h.height);
}

bool AtlasFile::ReadHeader(BinaryReader& r, AtlasHeader& out, std::string& error) {
  out.version = r.GetStringAscii();
  out.format = r.GetByte();
  r.Skip(8);
  out.width = r.GetShort();
  out.height = r.GetShort();
  if (r.Error()) {
    error = "atlas: header cut short";
    return false;
  }
  if (!ValidFormat(out.format)) {
    error = "atlas: unknown format " + std::to_string(out.format);
    return false;
  }
  if (RawSize(out) == 0) {
    error = "atlas: size " + std::to_string(out.width) + "x" + std::to_string(out.height) +
            " impossible for format " + std::to_string(out.format);
    return false;
  }
  return true;
}

// A block is a 4-byte little-endian output size followed by signed 16-bit tokens. A token of 5
// copies the next 5 bytes; -5 is followed by a 16-bit length and copies that many bytes from 5
// back in the output. A zero token adds nothing. Unpacking stops once the stated size is reached,
// and consumed stays 0 on failure.
bool AtlasFile::UnpackBlock(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t& consumed,
                            std::string& error, size_t max_size) {
  consumed = 0;
  if (in.size() < 4) {
    error = "atlas: block size cut short";
    return false;
  }
  const int32_t n =
      static_cast<int32_t>(static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24);
  if (n < 0 || static_cast<size_t>(n) > max_size) {
    error = "atlas: block size " + std::to_string(n) + " out of range";
    return false;
  }
  const size_t total = static_cast<size_t>(n);
  // No token stream of this length can produce more (a 4-byte reference yields at most 65535 bytes):
  // refuse before reserving memory for it.
  if (total > (in.size() / 4 + 1) * 65535) {
    error = "atlas: block size " + std::to_string(n) + " beyond what its data can hold";
    return false;
  }
  out.resize(total);
  uint8_t* dst = out.data();
  size_t produced = 0;
  size_t pos = 4;
  const size_t end = in.size();
  while (produced < total) {
    // pos never passes end, so this subtraction cannot wrap; comparing the remainder also avoids
    // overflow in a sum.
    if (end - pos < 2) {
      error = "atlas: block tokens cut short";
      return false;
    }
    const int16_t t = static_cast<int16_t>(in[pos] | in[pos + 1] << 8);
    pos += 2;
    if (t > 0) {
      const size_t len = static_cast<size_t>(t);
      if (end - pos < len) {
        error = "atlas: literal run cut short";
        return false;
      }
      if (len > total - produced) {
        error = "atlas: literal run past the block size";
        return false;
      }
      std::memcpy(dst + produced, in.data() + pos, len);
      pos += len;
      produced += len;
    } else if (t < 0) {
      if (end - pos < 2) {
        error = "atlas: back-reference cut short";
        return false;
      }
      const size_t len = static_cast<size_t>(in[pos] | in[pos + 1] << 8);
      pos += 2;
      // Widened before negating, because 32768 does not fit in a signed 16-bit value.
      const size_t dist = static_cast<size_t>(-static_cast<int32_t>(t));
      if (dist > produced) {
        error = "atlas: back-reference before the start";
        return false;
      }
      if (len > total - produced) {
        error = "atlas: back-reference past the block size";
        return false;
      }
      uint8_t* d = dst + produced;
      const uint8_t* s = d - dist;
      if (dist >= len) {
        std::memcpy(d, s, len);
      } else {
        // Overlap: the byte-by-byte copy repeats the last `dist` bytes. Same result in doubling chunks:
        // the first `dist` bytes come from behind, then each chunk copies everything written so far.
        std::memcpy(d, s, dist);
        size_t done = dist;
        // With dist = 3 and len = 10 the chunks are 3, 3 and 4 bytes. A chunk is never longer than
        // what is already written, so source and target do not overlap, as memcpy requires.
        while (done < len) {
          const size_t n = std::min(done, len - done);
          std::memcpy(d + done, d, n);
          done += n;
        }
      }
      produced += len;
    }
  }
  consumed = pos;
  return true;
}

bool AtlasFile::UnpackBlock(BinaryReader& r, size_t expected, std::vector<uint8_t>& out, std::string& error) {
  std::span<const uint8_t> rest = r.Data().subspan(r.Pos());
  // With fewer than four bytes left, the call below reports the error.
  if (rest.size() >= 4) {
    const int32_t n =
        static_cast<int32_t>(static_cast<uint32_t>(rest[0]) | static_cast<uint32_t>(rest[1]) << 8 |
                             static_cast<uint32_t>(rest[2]) << 16 | static_cast<uint32_t>(rest[3]) << 24);
    // The size must match exactly here, while the span version accepts anything up to max_size.
    if (n < 0 || static_cast<size_t>(n) != expected) {
      error = "atlas: block holds " + std::to_string(n) + " bytes, texture needs " + std::to_string(expected);
      return false;
    }
  }
  size_t consumed = 0;
  if (!UnpackBlock(rest, out, consumed, error, expected)) return false;
  // The reader moves only after success, to the first byte behind the block.
  r.Skip(consumed);
  return true;
}

bool AtlasFile::ReadSprites(BinaryReader& r, std::vector<AtlasSpriteRecord>& out, std::string& error) {
  const int32_t n = r.GetInt();
  if (r.Error()) {
    error = "atlas: sprite count cut short";
    return false;
  }
  // A record is at least a terminator and ten floats.
  constexpr size_t kMinRecord = 1 + 40;
  // Limits the count by the bytes left before memory is reserved for it: 410 remaining bytes allow
  // at most 10 sprites.
  if (n < 0 || static_cast<size_t>(n) > r.Remaining() / kMinRecord) {
    error = "atlas: sprite count " + std::to_string(n) + " out of range";
    return false;
  }
  out.clear();
  out.reserve(static_cast<size_t>(n));
  std::unordered_set<std::string> seen;
  seen.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    AtlasSpriteRecord s;
    s.name = r.GetStringAscii();
    s.W = r.GetFloat();
    s.H = r.GetFloat();
    s.X0 = r.GetFloat();
    s.Y0 = r.GetFloat();
    s.X1 = r.GetFloat();
    s.Y1 = r.GetFloat();
    s.U0 = r.GetFloat();
    s.V0 = r.GetFloat();
    s.U1 = r.GetFloat();
    s.V1 = r.GetFloat();
    if (r.Error()) {
      error = "atlas: sprite table cut short";
      return false;
    }
    // Names must be unique because the lookup map keeps one index per name.
    if (!seen.insert(s.name).second) {
      error = "atlas: duplicate sprite name " + s.name;
      return false;
    }
    out.push_back(std::move(s));
  }
  return true;
}

bool AtlasFile::Parse(std::span<const uint8_t> bytes, Parsed& out, std::string& error) {
  BinaryReader r(bytes);
  if (!ReadHeader(r, out.header, error)) return false;
  const size_t raw = RawSize(out.header);
  if (!UnpackBlock(r, raw, out.color, error)) return false;
  // The alpha block unpacks to the same size as the colour block. For other formats out.alpha is
  // not touched.
  if (HasAlphaBlock(out.header.format) && !UnpackBlock(r, raw, out.alpha, error)) return false;
  return ReadSprites(r, out.sprites, error);
}

}  // namespace Qv
