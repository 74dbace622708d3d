#pragma once
// Scenes by name. A scene is a builder that makes the scene's root objects; loading replaces every
// object not marked to survive scene loads.

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

using SceneBuilder = std::function<void()>;
using SceneChangedHandler = std::function<void(const std::string& previous, const std::string& next)>;

class Scenes {
 public:
  // The game registers each of its scenes once at start.
  static void Register(std::string name, SceneBuilder builder);
  static bool Exists(std::string_view name);

  // Asynchronous load in single mode: the switch happens at the start of the next frame.
  // An unknown name is logged and ignored.
  static void LoadAsync(std::string_view name);
  // Direct load that the game uses to bypass its own scene manager; also switches at the next frame.
  static void LoadDirect(std::string_view name);
  // Switches to a scene at once (start-up, tests).
  static void LoadNow(std::string_view name);

  static const std::string& ActiveName();
  // Handlers run on the main thread right after the new scene's objects exist.
  static int SubscribeActiveSceneChanged(SceneChangedHandler handler);
  static void Unsubscribe(int id);

  // Host side: performs a pending load. True when the scene changed.
  static bool ProcessPending();
  // Forget every registration and handler (tests).
  static void Reset();
};

}  // namespace Platform
