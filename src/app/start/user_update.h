#pragma once
// UserUpdate: the persistent object whose per-frame callback keeps the system bars and the back key
// served (Util::AndroidSupport), in every frame in which no load runs.

#include "platform/host/object.h"

class UserUpdate : public Platform::Component {
 public:
  static constexpr const char* OBJECT_NAME = "UserUpdate";

  // Makes the object "UserUpdate" (kept across scene loads) with the component; nothing when one exists.
  static void Create();
  // Destroys the object and forgets it. Safe twice and before Create.
  static void Destroy();
  static UserUpdate* Instance() { return instance_; }
  // Debug switch; nothing to switch yet.
  static void DebugOn() {}

  // Requests hidden bars.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline UserUpdate* instance_ = nullptr;
};
