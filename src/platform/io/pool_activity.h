#pragma once
// Thread-pool activity over every pool, for a fixed-step run of the desktop command: between frames it
// waits until no job is queued or running, and during a frame it holds new jobs back, so a job runs
// only between frames and what it writes lands at one known point, whatever the machine's speed or the
// number of its cores.

#include <cstddef>

namespace Platform {

// Jobs queued, held or running.
size_t PoolJobsInFlight();

// While held, a job submitted to any pool waits, queued, until the hold ends (ending it hands the
// held jobs to their workers in the order they came).
void HoldPoolJobs(bool hold);
bool PoolJobsHeld();
// Jobs submitted during the hold that have not gone to a worker yet.
size_t PoolJobsHeldBack();

// For a thread about to block on a job's completion (CompletionFlag::Wait does this): the held jobs go
// to their workers now, so the wait cannot deadlock. Off a worker, the caller then also waits until
// what was handed over has run, so a wait inside a held frame still lands every job at one point.
void ReleaseHeldPoolJobs();
void WaitForReleasedPoolJobs();

}  // namespace Platform
