/*
 * Builds rotation matrices about one axis from the sine table and converts between matrices and
 * quaternions. Both conversions use the same sign layout, so ToQuaternion undoes ToMatrix4x4 up to
 * the sign of the whole quaternion.
 */
#include "framework/util/matrix.h"

#include <cmath>

#include "framework/util/math.h"

namespace Qv {

namespace {
float S(int r) {
  return Math::Sin(r);
}
float C(int r) {
  return Math::Cos(r);
}
}  // namespace

// Only the four entries of the turning plane are written; the others keep what the default
// constructor gives them, and the rotation relies on that being the identity.
Platform::Matrix4x4 Matrix::GetRotX(int r) {
  Platform::Matrix4x4 m;
  m.m[1][1] = C(r);
  m.m[1][2] = -S(r);
  m.m[2][1] = S(r);
  m.m[2][2] = C(r);
  return m;
}

Platform::Matrix4x4 Matrix::GetRotY(int r) {
  Platform::Matrix4x4 m;
  m.m[0][0] = C(r);
  m.m[0][2] = S(r);
  m.m[2][0] = -S(r);
  m.m[2][2] = C(r);
  return m;
}

Platform::Matrix4x4 Matrix::GetRotZ(int r) {
  Platform::Matrix4x4 m;
  m.m[0][0] = C(r);
  m.m[0][1] = -S(r);
  m.m[1][0] = S(r);
  m.m[1][1] = C(r);
  return m;
}

Platform::Quaternion Matrix::ToQuaternion(const Platform::Matrix4x4& mat) {
  const auto& m = mat.m;
  const float cand[4] = {
      m[0][0] - m[1][1] - m[2][2],  // 4x^2 - 1
      m[1][1] - m[0][0] - m[2][2],  // 4y^2 - 1
      m[2][2] - m[0][0] - m[1][1],  // 4z^2 - 1
      m[0][0] + m[1][1] + m[2][2],  // 4w^2 - 1
  };
  int big = 0;
  for (int i = 1; i < 4; ++i) {
    if (cand[i] > cand[big]) big = i;
  }
  // For a pure rotation the four squares sum to 1, so the largest component is at least 0.5 and
  // the division below stays well conditioned. The identity gives candidates -1, -1, -1, 3, hence
  // w = 1.
  const float q = std::sqrt(cand[big] + 1.0f) * 0.5f;
  const float k = 0.25f / q;
  Platform::Quaternion out;
  switch (big) {
    case 0:
      out = {q, k * (m[1][0] + m[0][1]), k * (m[0][2] + m[2][0]), k * (m[2][1] - m[1][2])};
      break;
    case 1:
      out = {k * (m[1][0] + m[0][1]), q, k * (m[2][1] + m[1][2]), k * (m[0][2] - m[2][0])};
      break;
    case 2:
      out = {k * (m[0][2] + m[2][0]), k * (m[2][1] + m[1][2]), q, k * (m[1][0] - m[0][1])};
      break;
    default:
      out = {k * (m[2][1] - m[1][2]), k * (m[0][2] - m[2][0]), k * (m[1][0] - m[0][1]), q};
      break;
  }
  return out;
}

// Expects a unit quaternion; nothing here normalizes it.
Platform::Matrix4x4 Quat::ToMatrix4x4(const Platform::Quaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Platform::Matrix4x4 m;
  m.m[0][0] = 1 - 2 * (y * y + z * z);
  m.m[0][1] = 2 * (x * y - z * w);
  m.m[0][2] = 2 * (x * z + y * w);
  m.m[1][0] = 2 * (x * y + z * w);
  m.m[1][1] = 1 - 2 * (x * x + z * z);
  m.m[1][2] = 2 * (y * z - x * w);
  m.m[2][0] = 2 * (x * z - y * w);
  m.m[2][1] = 2 * (y * z + x * w);
  m.m[2][2] = 1 - 2 * (x * x + y * y);
  return m;
}

}  // namespace Qv
