#pragma once
// What the tutorial tells the install-attribution service. The service lives in the platform layer
// and is wired in by whoever brings it up; until then the event goes nowhere.

#include <functional>

namespace TutorialEvents {

// Sent once when the server has recorded the end of the first-run tutorial ("tutorial_clear").
inline std::function<void()> ClearTutorial;

inline void SendClearTutorial() {
  if (ClearTutorial) ClearTutorial();
}

}  // namespace TutorialEvents
