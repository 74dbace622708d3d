#include "app/user_entry.h"

#include "framework/sys.h"
#include "net/wire/serializer.h"

namespace UserEntry {

void Init() {
  Ready = false;
  // The record serializer's default: generated, built-in, attribute, then primitive-object resolvers.
  Network::Wire::RegisterDefaultResolver();
}

void OnDestroy() { Ready = false; }

void Install() { Qv::Sys::SetEntry({&Init, &OnDestroy}); }

}  // namespace UserEntry
