/*
 * Keeps one shared set of hooks, empty until Set() replaces it whole.
 */
#include "run/scene/run_tutorial.h"

namespace RunTutorial {

namespace {
Hooks& The() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

void Set(Hooks hooks) { The() = std::move(hooks); }
const Hooks& Get() { return The(); }

}  // namespace RunTutorial
