#pragma once
// How many thread-pool jobs are queued or running, over every pool: a fixed-step run of the desktop
// command waits for none before each frame, so the frame a load lands in does not depend on the machine.

#include <cstddef>

namespace Platform {

size_t PoolJobsInFlight();

}  // namespace Platform
