#pragma once
// The ripple at every touch: four players of the package animation "PkgAe/TouchEffect" over
// everything else, in every scene, also while popups hold the input. A fifth touch while four still
// play restarts the oldest.

#include <array>
#include <memory>

#include "platform/host/object.h"

namespace Qv {
class AePlayer;
class Atlas;
class Task;
}  // namespace Qv

class TouchEffect {
 public:
  // The engine component on the persistent object (the per-frame touch check).
  class Behaviour : public Platform::Component {
   public:
    void Update() override;
  };

  static constexpr int SIZE = 4;
  static constexpr const char* OBJECT_NAME = "TouchEffect";

  // The persistent object, the atlas and the four players, and the drawing task.
  static void Create();
  // Safe twice and before Create.
  static void OnDestroy();
  // The drawing task.
  static void Disp();

  // Per engine frame: starts a ripple where finger 0 went down.
  static void Update();

  static const std::shared_ptr<Qv::AePlayer>& Player(int i) { return ae_.at(static_cast<size_t>(i)); }
  static int Index() { return index_; }
  static Platform::SceneObject* Object() { return object_; }

 private:
  static Qv::Task& DispTask();

  static inline std::array<std::shared_ptr<Qv::AePlayer>, SIZE> ae_{};
  static inline std::shared_ptr<Qv::Atlas> atlas_;
  static inline int index_ = 0;
  static inline Platform::SceneObject* object_ = nullptr;
};
