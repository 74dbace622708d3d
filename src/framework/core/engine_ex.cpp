/*
 * Wraps the platform's object calls behind the Usable check, so null, dead or already destroyed
 * objects are passed over quietly. Lookup tries the platform's own search first and falls back to
 * a recursive walk. The type names made here become the default object names in Create.
 */
#include "framework/core/engine_ex.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Qv {

void EngineEx::SetParent(Platform::SceneObject* object, Platform::SceneObject* parent) {
  if (!Usable(object)) return;
  // Null is tested before Usable, which would reject it too: null means the scene root, while a
  // destroyed parent leaves the object where it is.
  if (parent == nullptr) {
    object->SetParent(nullptr);
    return;
  }
  if (!Usable(parent)) return;
  object->SetParent(parent);
}

void EngineEx::Delete(Platform::SceneObject* object) {
  if (Usable(object)) Platform::SceneObject::Destroy(object);
}

Platform::SceneObject* EngineEx::FindChild(Platform::SceneObject* object, std::string_view name) {
  if (!Usable(object)) return nullptr;
  if (Platform::SceneObject* found = object->Find(name)) return found;
  return FindChildNest(object, name);
}

Platform::SceneObject* EngineEx::FindChildNest(Platform::SceneObject* object, std::string_view name) {
  if (!Usable(object)) return nullptr;
  for (Platform::SceneObject* child : object->Children()) {
    if (child->Name() == name) return child;
    if (Platform::SceneObject* found = FindChildNest(child, name)) return found;
  }
  return nullptr;
}

std::string EngineEx::TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so the deleter must be std::free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const size_t colon = name.rfind("::");
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace Qv
