#pragma once
// Root of the running game: the one persistent system object, the framework's wake-up in a fixed
// order, and the per-frame update.

#include <functional>

#include "platform/host/object.h"

namespace Qv {

class Sys : public Platform::Component {
 public:
  // The application's entry points. The framework cannot see the application layer, so the
  // application hands them over before the start hook runs.
  struct Entry {
    std::function<void()> init;
    std::function<void()> on_destroy;
  };
  static void SetEntry(Entry entry);

  // The start hook: creates the system object once; the wake-up runs at once.
  static void Create();

  static inline Sys* Instance = nullptr;
  static inline Platform::SceneObject* Object = nullptr;
  static inline int DeltaFrame = 0;
  static inline int UnscaledDeltaFrame = 0;
  static constexpr const char* PlatformName = "Android";
  static constexpr const char* OBJECT_NAME = "kelmo2-ver1.0";

  // 60 Hz frames in one frame of `delta` seconds, rounded half up (single precision, as the game counts).
  static int FramesOf(float delta);

  void OnAttach() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CountFrames();
  float time_ = 0.0f;  // scaled time carried over while the time scale is not 1
};

// Marks the object that hears the game's sound (the system object).
class AudioListener : public Platform::Component {};

}  // namespace Qv
