#pragma once
// Helpers on platform objects used by the layers, the sound channels and the tap effect: re-parenting
// and destruction that tolerate missing or destroyed objects, and finding children by name.

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/host/object.h"

namespace Qv {

class EngineEx {
 public:
  // Nothing for a missing or destroyed object or a destroyed parent; no parent moves the object to
  // the scene root; otherwise it becomes a child of parent.
  static void SetParent(Platform::SceneObject* object, Platform::SceneObject* parent);
  // Destroys the object when it exists and is not destroyed yet.
  static void Delete(Platform::SceneObject* object);
  // The platform's path lookup of name under the object ("a/b"), else the nested search.
  static Platform::SceneObject* FindChild(Platform::SceneObject* object, std::string_view name);
  // Depth first: each direct child in order, the child itself when its name matches, else the first
  // match in its subtree. Null when nothing matches.
  static Platform::SceneObject* FindChildNest(Platform::SceneObject* object, std::string_view name);

  // A new object named after the component type (or `name`) carrying a new T.
  template <class T>
  static T* Create() {
    return Create<T>(TypeName(typeid(T)));
  }
  template <class T>
  static T* Create(std::string name) {
    return Platform::SceneObject::Create(std::move(name))->template Attach<T>();
  }

  // The unqualified name of a type ("Qv::Sys" gives "Sys").
  static std::string TypeName(const std::type_info& type);

  static bool Usable(const Platform::SceneObject* object) {
    return object != nullptr && Platform::SceneObject::Alive(object) && !object->Destroyed();
  }
};

}  // namespace Qv
