/*
 * Frees memory by having the platform unload its unused resources.
 */
#include "framework/memory.h"

#include "platform/resources.h"

namespace Qv {

void Memory::Clear() { Platform::Resources::UnloadUnused(); }

}  // namespace Qv
