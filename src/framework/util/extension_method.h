#pragma once
// Small helpers the rest of the game leans on: null-safe deletion, screen/virtual conversions,
// add-or-overwrite for maps, object helpers and a few conversions.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/types.h"

namespace Platform {
class Camera;
class SceneObject;
}  // namespace Platform

namespace QvUtil {

// Data the game tears down explicitly (user data lists, the call helper).
class ISafeDelete {
 public:
  virtual ~ISafeDelete() = default;
  virtual void Delete() = 0;
};

class ExtensionMethod {
 public:
  // Delete() when the object exists: Qv::AePlayer, Qv::Atlas, ISafeDelete and anything else with a
  // Delete member.
  template <class T>
  static void SafeDelete(T* obj) {
    if (obj != nullptr) obj->Delete();
  }
  template <class T>
  static void SafeDelete(const std::shared_ptr<T>& obj) {
    if (obj) obj->Delete();
  }
  template <class T>
  static void SafeDelete(const std::unique_ptr<T>& obj) {
    if (obj) obj->Delete();
  }

  static bool IsNullOrEmpty(const char* str) { return str == nullptr || str[0] == '\0'; }
  static bool IsNullOrEmpty(const std::string& str) { return str.empty(); }
  static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }
  static bool IsNullOrEmpty(const std::optional<std::string>& str) { return !str || str->empty(); }

  // Screen pixels to virtual coordinates and back (z is dropped).
  static Platform::Vector2 ScreenToQvPos(Platform::Vector2 pos);
  static Platform::Vector2 ScreenToQvPos(Platform::Vector3 pos);
  static Platform::Vector2 QvToScreenPos(Platform::Vector2 pos);
  static Platform::Vector2 QvToScreenPos(Platform::Vector3 pos);

  // Sets the value when the key exists, else adds the pair.
  template <class Map, class K, class V>
  static void AddOw(Map& map, K&& key, V&& value) {
    map.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
  }

  // Nothing for a missing or destroyed object or a destroyed parent; no parent detaches it to the
  // scene root; otherwise it becomes a child of parent.
  static void SetParentOrigin(Platform::SceneObject* obj, Platform::SceneObject* parent);
  // Removes every "(Clone)" from the object's name.
  static void RemoveClone(Platform::SceneObject* obj);
  // The framework's perspective layer geometry for a camera.
  static void Resize(Platform::Camera* camera);

  static int ToInt(bool b) { return b ? 1 : 0; }
  static bool ToBool(int n) { return n == 1; }
  static bool Even(int n) { return n % 2 == 0; }
  static bool Odd(int n) { return n % 2 != 0; }
};

}  // namespace QvUtil
