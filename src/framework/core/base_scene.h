#pragma once

#include "platform/host/object.h"

namespace Qv {

// Base of every scene component. A scene sets itself up in Start, puts its per-frame logic in
// UpdateMain (called by the scene manager inside the task walk) and releases what it owns in OnDestroy.
class BaseScene : public Platform::Component {
 public:
  virtual void UpdateMain() {}

  // The platform's own update of the scene object only marks the scene as having had its first frame;
  // the scene's logic never runs here.
  void Update() final { Running = true; }

  bool Running = false;
};

}  // namespace Qv
