/*
 * Maps scene names to builders and replaces the scene's objects when a load is due. LoadAsync only
 * notes the name, and ProcessPending later carries it out; LoadNow switches within the call. Both
 * end in Switch, which destroys the old scene objects, runs the builder and then tells the
 * subscribers.
 */
#include "platform/host/scenes.h"

#include <SDL2/SDL_log.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/host/object.h"

namespace Platform {
namespace {
struct State {
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, SceneBuilder, std::less<>> builders;
  std::vector<std::pair<int, SceneChangedHandler>> handlers;
  std::optional<std::string> pending;
  std::string active;
  int next_id = 1;
};
State& S() {
  static State s;
  return s;
}

void Switch(const std::string& name) {
  State& s = S();
  auto it = s.builders.find(name);
  if (it == s.builders.end()) return;
  const std::string previous = s.active;
  // Old objects go while active still holds the old name; the builder below already sees the new
  // one.
  ObjectWorld::DestroySceneObjects();
  s.active = name;
  // Copy: a builder may register scenes.
  SceneBuilder build = it->second;
  if (build) build();
  // Handlers may subscribe or unsubscribe during the calls, so a copy is walked; one removed
  // meanwhile is still called this time.
  auto handlers = s.handlers;
  for (auto& [id, fn] : handlers) {
    if (fn) fn(previous, name);
  }
}
}  // namespace

void Scenes::Register(std::string name, SceneBuilder builder) { S().builders[std::move(name)] = std::move(builder); }

bool Scenes::Exists(std::string_view name) { return S().builders.find(name) != S().builders.end(); }

void Scenes::LoadAsync(std::string_view name) {
  if (!Exists(name)) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "unknown scene '%.*s'", static_cast<int>(name.size()), name.data());
    return;
  }
  // One slot: a later request replaces an earlier one that has not run yet.
  S().pending = std::string(name);
}

void Scenes::LoadDirect(std::string_view name) { LoadAsync(name); }

void Scenes::LoadNow(std::string_view name) {
  if (!Exists(name)) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "unknown scene '%.*s'", static_cast<int>(name.size()), name.data());
    return;
  }
  S().pending.reset();
  Switch(std::string(name));
}

const std::string& Scenes::ActiveName() { return S().active; }

int Scenes::SubscribeActiveSceneChanged(SceneChangedHandler handler) {
  State& s = S();
  s.handlers.emplace_back(s.next_id, std::move(handler));
  return s.next_id++;
}

void Scenes::Unsubscribe(int id) {
  std::erase_if(S().handlers, [id](const auto& h) { return h.first == id; });
}

bool Scenes::ProcessPending() {
  State& s = S();
  if (!s.pending) return false;
  std::string name = std::move(*s.pending);
  // Cleared before the switch, so a load asked for by the builder or a handler stays pending for
  // the next call.
  s.pending.reset();
  Switch(name);
  return true;
}

// next_id is not reset, so an id from before cannot match a later handler.
void Scenes::Reset() {
  State& s = S();
  s.builders.clear();
  s.handlers.clear();
  s.pending.reset();
  s.active.clear();
}

}  // namespace Platform
