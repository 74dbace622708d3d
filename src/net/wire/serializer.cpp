#include "net/wire/serializer.h"

#include "net/wire/resolvers.h"

namespace Network::Wire {

std::atomic<const IFormatterResolver*> MessagePackSerializer::default_resolver_{nullptr};

void MessagePackSerializer::SetDefaultResolver(const IFormatterResolver* resolver) {
  default_resolver_.store(resolver, std::memory_order_release);
}

const IFormatterResolver& MessagePackSerializer::DefaultResolver() {
  // Before the application entry registers one, the game's chain serves (tests, tools).
  const IFormatterResolver* r = default_resolver_.load(std::memory_order_acquire);
  return r ? *r : GameResolver();
}

void RegisterDefaultResolver() {
  MessagePackSerializer::SetDefaultResolver(&GameResolver());
}

}  // namespace Network::Wire
