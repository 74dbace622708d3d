#include "framework/util/extension_method.h"

#include <cmath>

#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"
#include "platform/host/object.h"

namespace QvUtil {

namespace {
// Distance of the perspective camera from the z = 0 plane at which one unit is one virtual pixel.
constexpr float kCameraDistance = 2666.5027f;
constexpr float kFarClip = 10667.011f;
}  // namespace

Platform::Vector2 ExtensionMethod::ScreenToQvPos(Platform::Vector2 pos) {
  Qv::Graphic::ChangePositionOrginalToVirtual(pos.x, pos.y);
  return pos;
}

Platform::Vector2 ExtensionMethod::ScreenToQvPos(Platform::Vector3 pos) {
  return ScreenToQvPos(Platform::Vector2{pos.x, pos.y});
}

Platform::Vector2 ExtensionMethod::QvToScreenPos(Platform::Vector2 pos) {
  Qv::Graphic::ChangePositionVirtualToOrginal(pos.x, pos.y);
  return pos;
}

Platform::Vector2 ExtensionMethod::QvToScreenPos(Platform::Vector3 pos) {
  return QvToScreenPos(Platform::Vector2{pos.x, pos.y});
}

void ExtensionMethod::SetParentOrigin(Platform::SceneObject* obj, Platform::SceneObject* parent) {
  if (!Platform::SceneObject::Alive(obj) || obj->Destroyed()) return;
  if (parent == nullptr) {
    obj->SetParent(nullptr);
    return;
  }
  if (!Platform::SceneObject::Alive(parent) || parent->Destroyed()) return;
  // Objects carry no transform of their own here, so "at the parent's origin" is just the re-parent.
  obj->SetParent(parent);
}

void ExtensionMethod::RemoveClone(Platform::SceneObject* obj) {
  if (!Platform::SceneObject::Alive(obj)) return;
  std::string name = obj->Name();
  constexpr std::string_view kClone = "(Clone)";
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at)) {
    name.erase(at, kClone.size());
  }
  obj->SetName(std::move(name));
}

void ExtensionMethod::Resize(Platform::Camera* camera) {
  if (camera == nullptr) return;
  const float half_h = Qv::Graphic::ScreenH / 2.0f;
  const float fov = static_cast<float>(std::atan2(half_h, kCameraDistance) * 360.0 / 3.141592653589793);
  // Orthographic first only to record its size (ScreenH / 2); the camera ends up perspective.
  camera->SetOrthographic(half_h, 1.0f, kFarClip);
  camera->SetPerspective(fov, 1.0f, kFarClip);
  camera->SetPosition({0.0f, 0.0f, -kCameraDistance});
}

}  // namespace QvUtil
