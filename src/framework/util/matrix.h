#pragma once
// Rotation matrices from the sine table and quaternion conversions. Kept for completeness; the
// game itself rotates with Math::Sin/Cos directly.

#include "platform/host/types.h"

namespace Qv {

class Matrix {
 public:
  static Platform::Matrix4x4 GetRotX(int r);
  static Platform::Matrix4x4 GetRotY(int r);
  static Platform::Matrix4x4 GetRotZ(int r);
  // Largest-component method.
  static Platform::Quaternion ToQuaternion(const Platform::Matrix4x4& m);
  // Takes its matrix by value, so scaling it changes nothing the caller sees.
  static void SetScale(Platform::Matrix4x4 /*m*/, float /*a*/) {}
};

class Quat {
 public:
  static Platform::Matrix4x4 ToMatrix4x4(const Platform::Quaternion& q);
};

class VectorEx {
 public:
  static void Spline() {}
  // Both transform a copy of their vector (as a point, and as a direction), so the caller sees no change.
  static void Apply(const Platform::Matrix4x4& /*m*/, Platform::Vector3 /*v*/) {}
  static void Apply0(const Platform::Matrix4x4& /*m*/, Platform::Vector3 /*v*/) {}
};

}  // namespace Qv
