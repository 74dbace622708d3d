#pragma once
// Every sound effect of the run: priority 1, volume 1, no loop; also an event line for the traces.

#include "data/ids/resource_id.h"

namespace RunSound {

void Se(Id::Se id);

}  // namespace RunSound
