#include "platform/host/routine.h"

#include <vector>

namespace Platform {
namespace {
struct Hosted {
  Component* host;
  Routine routine;
  bool stopped = false;
};
std::vector<Hosted>& Live() {
  static std::vector<Hosted> live;
  return live;
}
bool resuming = false;
}  // namespace

void StartRoutine(Component* host, Routine routine) {
  if (routine.Done()) return;
  // First leg at once, as the caller expects; later legs in the routine pass.
  if (!routine.Resume()) return;
  Live().push_back({host, std::move(routine)});
}

void StopRoutines(Component* host) {
  auto& live = Live();
  for (auto& h : live) {
    if (h.host == host) {
      h.host = nullptr;
      h.stopped = true;
      h.routine = Routine();  // frees the frame (empty while that routine itself is running)
    }
  }
  if (!resuming) {
    std::erase_if(live, [](const Hosted& h) { return h.stopped || h.routine.Done(); });
  }
}

void ResumeRoutines() {
  auto& live = Live();
  resuming = true;
  // Routines started during the pass wait for the next one.
  const size_t n = live.size();
  for (size_t i = 0; i < n && i < live.size(); ++i) {
    // Move out while it runs: the routine may start others (growing the vector).
    Routine r = std::move(live[i].routine);
    r.Resume();
    // Stopped while it ran (its host went): drop it now that it is suspended.
    if (!live[i].stopped) live[i].routine = std::move(r);
  }
  resuming = false;
  std::erase_if(live, [](const Hosted& h) { return h.stopped || h.routine.Done(); });
}

int LiveRoutineCount() {
  int n = 0;
  for (const auto& h : Live()) n += h.routine.Done() ? 0 : 1;
  return n;
}

}  // namespace Platform
