#pragma once
// What the home scene needs of the first-run tutorial, which lives in the application layer above it:
// that layer registers these at start-up. Unregistered (tools, tests of the home alone), the first run
// counts as finished and no script is started.

#include <functional>

#include "data/ids/resource_id.h"

namespace Home {

struct TutorialHooks {
  // The first-run tutorial is over.
  static inline std::function<bool()> FirstEnd;
  // The script of the current first-run step.
  static inline std::function<Id::Bytes()> CurrentScript;
  // Starts a tutorial script (no end callback) and stops the running one.
  static inline std::function<void(Id::Bytes)> StartScript;
  static inline std::function<void()> EndScript;

  static bool IsFirstEnd() { return !FirstEnd || FirstEnd(); }
  static void Start(Id::Bytes id) {
    if (StartScript) StartScript(id);
  }
  static void End() {
    if (EndScript) EndScript();
  }
  static void Reset() {
    FirstEnd = nullptr;
    CurrentScript = nullptr;
    StartScript = nullptr;
    EndScript = nullptr;
  }
};

}  // namespace Home
