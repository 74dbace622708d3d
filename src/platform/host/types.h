#pragma once
// Plain value types shared between the platform services and the framework. No behaviour beyond
// construction, so both sides can include this without pulling in SDL or GL.

#include <cstdint>

namespace Platform {

// Colour with float channels in 0..1 (what the renderer and shaders take).
struct ColorF {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  constexpr bool operator==(const ColorF&) const = default;
};

// Colour with byte channels (texture texels, vertex colours).
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

// Axis-aligned rectangle: (x, y) is the corner with the smallest coordinates.
struct RectF {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  constexpr bool operator==(const RectF&) const = default;
};

struct Vector2 {
  float x = 0.0f, y = 0.0f;
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  constexpr bool operator==(const Vector3&) const = default;
};

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
  constexpr bool operator==(const Quaternion&) const = default;
};

// 4x4 matrix, m[row][column]; vectors are columns (v' = M v), as in the usual maths texts.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static constexpr Matrix4x4 Identity() { return Matrix4x4{}; }
  constexpr float& At(int row, int col) { return m[row][col]; }
  constexpr float At(int row, int col) const { return m[row][col]; }
  constexpr bool operator==(const Matrix4x4&) const = default;
};

}  // namespace Platform
