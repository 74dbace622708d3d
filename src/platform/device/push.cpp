/*
 * Holds the token subscribers and the recorded service calls in two process-wide states. A token
 * request travels through MainQueue and comes back in DeliverToken, which runs the subscribed
 * handlers. The states have no locks, so subscribing, delivering and recording must not overlap
 * across threads. A generation number ties a queued answer to the service state that asked for it.
 */
#include "platform/device/push.h"

#include <SDL2/SDL_log.h>

#include <algorithm>

#include "platform/host/main_queue.h"

namespace Platform {
namespace {
struct Subscriber {
  int id;
  PushMessaging::TokenHandler handler;
};
struct MessagingState {
  std::vector<Subscriber> subscribers;
  int next_id = 1;
};
// The function-local static is built on first use, so a subscription made during static
// initialisation still finds a constructed list.
MessagingState& M() {
  static MessagingState state;
  return state;
}
struct ServiceState {
  PushService::Record record;
  std::string application_id;
  std::string credential_id;
  uint64_t generation = 0;  // a token answer posted before a reset is dropped
};
ServiceState& S() {
  static ServiceState state;
  return state;
}
}  // namespace

int PushMessaging::SubscribeTokenReceived(TokenHandler handler) {
  // An empty handler would throw when called. Ids start at 1, so 0 can mean "not subscribed", and
  // unsubscribing 0 removes nothing.
  if (!handler) return 0;
  const int id = M().next_id++;
  M().subscribers.push_back({id, std::move(handler)});
  return id;
}

void PushMessaging::UnsubscribeTokenReceived(int id) {
  std::erase_if(M().subscribers, [id](const Subscriber& s) { return s.id == id; });
}

int PushMessaging::Subscribers() {
  return static_cast<int>(M().subscribers.size());
}

void PushMessaging::DeliverToken(std::string_view sender, std::string_view token) {
  SDL_Log("push: token received %.*s", static_cast<int>(token.size()), token.data());
  // A handler may unsubscribe (itself or others) while it runs: walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& s : M().subscribers) ids.push_back(s.id);
  for (const int id : ids) {
    // The lookup is repeated for each id because an earlier handler may have removed this one.
    // Subscribers added during delivery are not in the copied ids and wait for the next token.
    auto it = std::find_if(M().subscribers.begin(), M().subscribers.end(), [id](const Subscriber& s) { return s.id == id; });
    if (it == M().subscribers.end()) continue;
    // Runs a copy: a handler that unsubscribes itself would otherwise destroy the function being
    // executed.
    TokenHandler handler = it->handler;
    handler(sender, token);
  }
}

void PushMessaging::ResetForTest() {
  // next_id is kept, so an id from before the reset cannot remove a later subscriber.
  M().subscribers.clear();
}

void PushService::Initialize(std::string_view application_id, std::string_view credential_id, Environment environment,
                             bool advertising_info, std::string_view channel_id) {
  ServiceState& s = S();
  s.application_id = std::string(application_id);
  s.credential_id = std::string(credential_id);
  ++s.record.init_count;
  s.record.application_id_set = !application_id.empty();
  s.record.credential_id_set = !credential_id.empty();
  s.record.environment = environment;
  s.record.advertising_info = advertising_info;
  s.record.channel_id = std::string(channel_id);
  SDL_Log("push: init (application id %s, credential id %s, environment %d)",
          application_id.empty() ? "missing" : "set", credential_id.empty() ? "missing" : "set",
          static_cast<int>(environment));
}

void PushService::RequestDeviceToken() {
  ++S().record.token_requests;
  SDL_Log("push: device token requested");
  // Captured by value: a request made at generation 0 is ignored if a reset has moved the state to
  // 1 before the answer runs.
  const uint64_t generation = S().generation;
  MainQueue::Post([generation] {
    if (generation != S().generation) return;
    PushMessaging::DeliverToken(DESKTOP_SENDER, DESKTOP_TOKEN);
  });
}

void PushService::TrackEvent(std::string_view name) {
  S().record.events.emplace_back(name);
  SDL_Log("push: event %.*s", static_cast<int>(name.size()), name.data());
}

void PushService::SetTag(std::string_view name, std::string_view value) {
  // Tags are appended, not replaced, so setting one name twice leaves two entries.
  S().record.tags.emplace_back(std::string(name), std::string(value));
  SDL_Log("push: tag %.*s = %.*s", static_cast<int>(name.size()), name.data(), static_cast<int>(value.size()),
          value.data());
}

const PushService::Record& PushService::Recorded() {
  return S().record;
}

bool PushService::IdsAre(std::string_view application_id, std::string_view credential_id) {
  return S().application_id == application_id && S().credential_id == credential_id;
}

void PushService::ResetForTest() {
  // Read before the state is replaced; a fresh state starts at 0 again and could match an answer
  // still queued.
  const uint64_t generation = S().generation + 1;
  S() = ServiceState{};
  S().generation = generation;
}

}  // namespace Platform
