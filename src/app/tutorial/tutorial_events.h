#pragma once
// What the tutorial tells the install-attribution service. The application entry wires it to
// EventTracker::ClearTutorial; unwired (tests of the tutorial alone) the event goes nowhere.

#include <functional>

namespace TutorialEvents {

// Sent once when the server has recorded the end of the first-run tutorial ("tutorial_clear").
inline std::function<void()> ClearTutorial;

inline void SendClearTutorial() {
  if (ClearTutorial) ClearTutorial();
}

}  // namespace TutorialEvents
