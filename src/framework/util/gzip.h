#pragma once
// gzip (RFC 1952) for the master data file. Decompression is bounded: the caller says how much
// output it accepts, so a small hostile file cannot expand into gigabytes. Safe on any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QvUtil {

// An allocator whose new elements are left as they are instead of zeroed: for a buffer that an
// inflater fills anyway, so growing it to the stated size is not a pass over memory of its own.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

class GZip {
 public:
  // Inflated bytes; bytes past its size (the slack) are not set.
  using Bytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;
  static constexpr size_t kDefaultMaxOutput = size_t{256} << 20;  // 256 MB

  // The whole stream decoded as UTF-8 text (invalid sequences become U+FFFD). nullopt for a corrupt
  // or truncated stream or one that inflates past max_output; `error` then says why.
  static std::optional<std::string> Decompress(std::span<const uint8_t> compressed,
                                               size_t max_output = kDefaultMaxOutput,
                                               std::string* error = nullptr);
  // The raw bytes, same rules. The vector's capacity leaves at least `slack` readable bytes after them
  // (for readers that look ahead past the end, such as a SIMD parser); their values are not set.
  static std::optional<Bytes> DecompressBytes(std::span<const uint8_t> compressed,
                                              size_t max_output = kDefaultMaxOutput,
                                              std::string* error = nullptr, size_t slack = 0);
  static std::vector<uint8_t> Compress(std::string_view text);
  static std::vector<uint8_t> Compress(std::span<const uint8_t> data);
};

// Replaces invalid UTF-8 with U+FFFD (what a UTF-8 decoder of the platform hands back).
std::string SanitizeUtf8(std::string_view s);

}  // namespace QvUtil
