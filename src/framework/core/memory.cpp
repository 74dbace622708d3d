/*
 * Passes the purge on to the platform and keeps no state.
 */
#include "framework/core/memory.h"

#include "platform/host/resources.h"

namespace Qv {

void Memory::Clear() { Platform::Resources::UnloadUnused(); }

}  // namespace Qv
