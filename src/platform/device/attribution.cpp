/*
 * Records attribution calls in memory and logs them. All methods share two function-local statics,
 * created on first use: the record that Recorded exposes, and the developer key, which shows up
 * there only as a flag and a count.
 */
#include "platform/device/attribution.h"

#include <SDL2/SDL_log.h>

namespace Platform {
namespace {
Attribution::Record& R() {
  static Attribution::Record record;
  return record;
}
std::string& Key() {
  static std::string key;
  return key;
}
}  // namespace

void Attribution::SetDeveloperKey(std::string_view key) {
  Key() = std::string(key);
  // Counts calls, so an empty key adds one too while the flag turns false.
  ++R().developer_key_sets;
  R().developer_key_set = !key.empty();
  SDL_Log("attribution: developer key %s", key.empty() ? "missing" : "set");
}

void Attribution::SetAppId(std::string_view app_id) {
  R().app_id = std::string(app_id);
  SDL_Log("attribution: app id %.*s", static_cast<int>(app_id.size()), app_id.data());
}

void Attribution::Init(std::string_view developer_key, std::string_view callback_object) {
  // The key given here replaces the earlier one even when empty, and developer_key_sets does not
  // change.
  if (developer_key != Key()) Key() = std::string(developer_key);
  R().developer_key_set = !Key().empty();
  R().callback_object = std::string(callback_object);
  ++R().init_count;
  SDL_Log("attribution: init (callback object %.*s)", static_cast<int>(callback_object.size()),
          callback_object.data());
}

void Attribution::TrackRichEvent(std::string_view name, const std::map<std::string, std::string>& values) {
  // Keeps only the name; the values are just counted in the log.
  R().events.emplace_back(name);
  SDL_Log("attribution: event %.*s (%zu values)", static_cast<int>(name.size()), name.data(), values.size());
}

void Attribution::UpdateUninstallToken(std::string_view token) {
  R().uninstall_tokens.emplace_back(token);
  SDL_Log("attribution: uninstall token %.*s", static_cast<int>(token.size()), token.data());
}

// Refers to the live record, so later calls show through it.
const Attribution::Record& Attribution::Recorded() {
  return R();
}

bool Attribution::DeveloperKeyIs(std::string_view key) {
  return Key() == key;
}

void Attribution::ResetForTest() {
  R() = Record{};
  // The key lives outside the record and needs its own reset.
  Key().clear();
}

}  // namespace Platform
