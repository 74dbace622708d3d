#pragma once
// A colour packed in one word, 0xRRGGBBAA. Every draw request carries one.

#include <cmath>
#include <cstdint>

#include "platform/host/types.h"

namespace Qv {

struct ColorEx {
  uint32_t v = 0;

  constexpr ColorEx() = default;
  // Implicit on purpose: colours are written as 0xRRGGBBAA literals all over the game.
  constexpr ColorEx(uint32_t value) : v(value) {}
  constexpr ColorEx(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
      : v(static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(b) << 8 |
          static_cast<uint32_t>(a)) {}
  // Ints take their low 8 bits, so ColorEx(255, 0, 0, 255) needs no casts.
  constexpr ColorEx(int r, int g, int b, int a)
      : ColorEx(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                static_cast<uint8_t>(a)) {}
  // Each channel x 255, truncated; the low 8 bits are kept.
  ColorEx(float r, float g, float b, float a)
      : ColorEx(FloatByte(r), FloatByte(g), FloatByte(b), FloatByte(a)) {}
  ColorEx(double r, double g, double b, double a)
      : ColorEx(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) {}
  constexpr ColorEx(Platform::Color32 c) : ColorEx(c.r, c.g, c.b, c.a) {}
  ColorEx(const Platform::ColorF& c) : ColorEx(c.r, c.g, c.b, c.a) {}

  static const ColorEx White;
  static const ColorEx Black;

  constexpr uint8_t R() const { return static_cast<uint8_t>(v >> 24); }
  constexpr uint8_t G() const { return static_cast<uint8_t>(v >> 16); }
  constexpr uint8_t B() const { return static_cast<uint8_t>(v >> 8); }
  constexpr uint8_t A() const { return static_cast<uint8_t>(v); }
  constexpr void SetR(uint8_t x) { v = (v & 0x00FFFFFFu) | static_cast<uint32_t>(x) << 24; }
  constexpr void SetG(uint8_t x) { v = (v & 0xFF00FFFFu) | static_cast<uint32_t>(x) << 16; }
  constexpr void SetB(uint8_t x) { v = (v & 0xFFFF00FFu) | static_cast<uint32_t>(x) << 8; }
  constexpr void SetA(uint8_t x) { v = (v & 0xFFFFFF00u) | x; }

  constexpr explicit operator uint32_t() const { return v; }
  constexpr operator Platform::Color32() const { return Platform::Color32{R(), G(), B(), A()}; }
  constexpr operator Platform::ColorF() const {
    constexpr float k = 0.003921569f;  // 1 / 255
    return Platform::ColorF{R() * k, G() * k, B() * k, A() * k};
  }
  constexpr Platform::ColorF ToColorF() const { return static_cast<Platform::ColorF>(*this); }
  constexpr Platform::Color32 ToColor32() const { return static_cast<Platform::Color32>(*this); }

  // White with the given alpha.
  static ColorEx Alpha(float a) { return ColorEx(0xFFFFFF00u | FloatByte(a)); }
  static ColorEx Alpha(double a) { return Alpha(static_cast<float>(a)); }
  static constexpr ColorEx Alpha(uint8_t a) { return ColorEx(0xFFFFFF00u | a); }
  static constexpr ColorEx Alpha(int a) { return Alpha(static_cast<uint8_t>(a)); }

  // Tint: per channel (x * (y + 1)) >> 8, so White leaves a colour unchanged.
  friend constexpr ColorEx operator*(ColorEx c1, ColorEx c2) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t x = (c1.v >> shift) & 0xFFu;
      const uint32_t y = (c2.v >> shift) & 0xFFu;
      out |= ((x * (y + 1)) >> 8) << shift;
    }
    return ColorEx(out);
  }
  constexpr ColorEx& operator*=(ColorEx o) { return *this = *this * o; }
  constexpr bool operator==(const ColorEx&) const = default;

  // f x 255 truncated toward zero, low 8 bits. Out-of-range input wraps instead of being undefined.
  static uint8_t FloatByte(float f) {
    const float scaled = f * 255.0f;
    if (!(scaled == scaled)) return 0;  // NaN
    if (scaled >= 4294967296.0f || scaled <= -4294967296.0f) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
  }
};

inline constexpr ColorEx ColorEx::White{0xFFFFFFFFu};
inline constexpr ColorEx ColorEx::Black{0x000000FFu};

}  // namespace Qv
