/*
 * Passes each SDL event to the registered handlers in order of registration, with ids for removing
 * them.
 */
#include "platform/host/sdl_events.h"

#include <utility>
#include <vector>

namespace Platform {
namespace {
struct Handler {
  int id;
  SdlEventHandler fn;
};
std::vector<Handler>& Handlers() {
  static std::vector<Handler> h;
  return h;
}
int next_id = 1;
}  // namespace

int AddSdlEventHandler(SdlEventHandler handler) {
  Handlers().push_back({next_id, std::move(handler)});
  return next_id++;
}

void RemoveSdlEventHandler(int id) {
  std::erase_if(Handlers(), [id](const Handler& h) { return h.id == id; });
}

void DispatchSdlEvent(const SDL_Event& event) {
  auto& handlers = Handlers();
  for (size_t i = 0; i < handlers.size(); ++i) {
    // Copied because a handler that adds another may move the vector's storage; the added one gets
    // this same event.
    auto fn = handlers[i].fn;
    if (fn) fn(event);
  }
}

}  // namespace Platform
