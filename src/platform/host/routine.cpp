#include "platform/host/routine.h"

#include <SDL2/SDL_log.h>

#include <vector>

#include "platform/host/task_name.h"

namespace Platform {

std::string Routine::Error() const {
  if (!Failed()) return {};
  try {
    std::rethrow_exception(handle_.promise().error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

namespace {
struct Hosted {
  Component* host;
  Routine routine;
  const char* name = nullptr;
  Platform::SourcePlace where;
  bool stopped = false;
};

// True when the routine has ended; a routine ended by an exception is logged.
bool Ended(const Routine& r, const char* name, const Platform::SourcePlace& where) {
  if (!r.Done()) return false;
  if (r.Failed()) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "routine %s failed: %s", TaskName(name, where).c_str(),
                 r.Error().c_str());
  }
  return true;
}
std::vector<Hosted>& Live() {
  static std::vector<Hosted> live;
  return live;
}
bool resuming = false;
}  // namespace

void StartRoutine(Component* host, Routine routine, const char* name, Platform::SourcePlace where) {
  if (routine.Done()) return;
  // First leg at once, as the caller expects; later legs in the routine pass.
  routine.Resume();
  if (Ended(routine, name, where)) return;
  Live().push_back({host, std::move(routine), name, where});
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
    Ended(r, live[i].name, live[i].where);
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
