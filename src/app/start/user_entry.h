#pragma once
// The application's entry: the long-lived services made at the end of the framework's wake-up and torn
// down at quit, and the restartable half of start-up that a restart tears down and builds again.

#include <cstdint>
#include <optional>

#include "platform/host/routine.h"

namespace UserEntry {

// Called once, last in the system wake-up: the long-lived services in their fixed order, the random
// seed, the record serializer's default resolver, and (outside the boot scene) the start-up sequence.
void Init();
// Called at quit, after the system object has been cleared: the restartable services, then the
// long-lived ones in the reverse order of Init. Safe to call twice.
void OnDestroy();

// The restartable start-up: sets Ready false and starts InitRestartCoroutine on Qv::Sys::Instance, so it
// survives the scene loads it causes. Ready turns true when its last step has run.
void InitRestart();
// The routine InitRestart hosts (a fresh one at its first step on every call).
Platform::Routine InitRestartCoroutine();
// Tears the restartable services down (header bar first, asset registry last) and empties the popup
// queue. Called by OnDestroy and by the restart scene.
void OnDestroyRestart();

// False from Init and from every InitRestart until the restartable routine has finished.
inline bool Ready = false;

// Hands Init and OnDestroy to the framework's system object (before its start hook runs).
void Install();

// The seed Init gives the platform's random generator for a local time in 100 ns ticks since
// 0001-01-01: its low 32 bits.
uint32_t SeedFromTicks(int64_t ticks);

// A run that must repeat itself (the desktop command's fixed step) sets one seed before Init: Init then
// seeds both generators from it instead of the time of day (nullopt: the time of day again).
void UseFixedSeed(std::optional<uint32_t> seed);

// Long-lived services are up (from Init until OnDestroy).
bool Initialized();

// The advert gacha's hooks in the home layer: its video is the rewarded-video flow's gacha advert and its
// draws' attribution events go to the tracker. Init connects them and OnDestroy removes them; tests of
// the gacha through the real flow connect them the same way.
void ConnectGachaServices();
void DisconnectGachaServices();

}  // namespace UserEntry
