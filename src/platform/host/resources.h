#pragma once
// Caches of loaded resources (textures, clips, package files) register a purge that drops every entry
// nothing references; the framework runs all of them at each scene change.

#include <functional>

namespace Platform {

class Resources {
 public:
  static int AddPurger(std::function<void()> purge);
  static void RemovePurger(int id);
  static void UnloadUnused();
  static int PurgeCount();  // how many purges ran (development and tests)
};

}  // namespace Platform
