#include "framework/util/gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace QvUtil {

namespace {

void SetError(std::string* error, const char* what) {
  if (error != nullptr) *error = what;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<uint8_t>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string SanitizeUtf8(std::string_view s) {
  if (IsValidUtf8(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 16);
  size_t i = 0;
  while (i < s.size()) {
    // Find the longest valid sequence starting here (1..4 bytes), else emit U+FFFD for one byte.
    size_t ok_len = 0;
    for (size_t len = 1; len <= 4 && i + len <= s.size(); ++len) {
      const auto c = static_cast<uint8_t>(s[i]);
      const size_t want = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
      if (want == len && IsValidUtf8(s.substr(i, len))) {
        ok_len = len;
        break;
      }
    }
    if (ok_len == 0) {
      out.append("\xEF\xBF\xBD");
      ++i;
    } else {
      out.append(s.substr(i, ok_len));
      i += ok_len;
    }
  }
  return out;
}

std::optional<GZip::Bytes> GZip::DecompressBytes(std::span<const uint8_t> compressed, size_t max_output,
                                                 std::string* error, size_t slack) {
  if (compressed.empty()) {
    SetError(error, "empty input");
    return std::nullopt;
  }
  // libdeflate inflates a whole member in one call, about twice as fast as zlib's stream, and checks
  // its CRC and length with a carry-less multiply. The result starts at the size the stream's trailer
  // gives (with the caller's slack, so it is allocated once) or, where that cannot be true, at a guess
  // of the ratio (texts deflate to about a fifth); a member that does not fit is inflated again into
  // twice the room. One byte of room past the limit tells a stream that would exceed it.
  const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!inflater) {
    SetError(error, "no memory for the inflater");
    return std::nullopt;
  }
  Bytes out;
  const size_t limit = max_output == SIZE_MAX ? max_output : max_output + 1;
  size_t start = std::max<size_t>(compressed.size() * 6, 4096);
  if (compressed.size() >= 18) {  // the smallest gzip member: 10 bytes of header, 8 of trailer
    const uint8_t* t = compressed.data() + compressed.size() - 4;
    const size_t stated = static_cast<size_t>(t[0]) | static_cast<size_t>(t[1]) << 8 |
                          static_cast<size_t>(t[2]) << 16 | static_cast<size_t>(t[3]) << 24;
    // Deflate cannot expand more than about 1032 to 1: a larger figure is a lie and is not believed.
    if (stated > 0 && stated / 1032 <= compressed.size()) start = stated + std::min<size_t>(slack, 4096);
  }
  out.resize(std::min(limit, start));
  size_t used = 0;
  size_t read = 0;
  while (read < compressed.size()) {  // members one after another (concatenated gzip files)
    size_t in_bytes = 0;
    size_t out_bytes = 0;
    const libdeflate_result rc =
        libdeflate_gzip_decompress_ex(inflater.get(), compressed.data() + read, compressed.size() - read,
                                      out.data() + used, out.size() - used, &in_bytes, &out_bytes);
    if (rc == LIBDEFLATE_INSUFFICIENT_SPACE) {
      if (out.size() >= limit) {
        SetError(error, "gzip output larger than allowed");
        return std::nullopt;
      }
      out.resize(std::min(limit, std::max<size_t>(out.size() * 2, 4096)));
      continue;
    }
    if (rc != LIBDEFLATE_SUCCESS || in_bytes == 0) {
      SetError(error, "corrupt or truncated gzip stream");
      return std::nullopt;
    }
    used += out_bytes;
    read += in_bytes;
    if (used > max_output) {
      SetError(error, "gzip output larger than allowed");
      return std::nullopt;
    }
  }
  if (out.size() < used + slack) out.resize(used + slack);
  out.resize(used);  // capacity keeps the slack
  return out;
}

std::optional<std::string> GZip::Decompress(std::span<const uint8_t> compressed, size_t max_output,
                                            std::string* error) {
  auto bytes = DecompressBytes(compressed, max_output, error);
  if (!bytes) return std::nullopt;
  return SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::vector<uint8_t> GZip::Compress(std::string_view text) {
  return Compress(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> GZip::Compress(std::span<const uint8_t> data) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  std::vector<uint8_t> out;
  uint8_t chunk[4096];
  const uint8_t* next = data.data();
  size_t left = data.size();
  int rc = Z_OK;
  do {
    const uInt slice = left > 0x40000000u ? 0x40000000u : static_cast<uInt>(left);
    zs.next_in = const_cast<Bytef*>(next);
    zs.avail_in = slice;
    const int flush = slice == left ? Z_FINISH : Z_NO_FLUSH;
    do {
      zs.next_out = chunk;
      zs.avail_out = sizeof chunk;
      rc = deflate(&zs, flush);
      out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    } while (zs.avail_out == 0);
    next += slice;
    left -= slice;
  } while (rc != Z_STREAM_END && rc != Z_STREAM_ERROR);
  deflateEnd(&zs);
  return out;
}

}  // namespace QvUtil
