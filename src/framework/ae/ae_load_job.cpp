/*
 * Carries one load from the worker thread to the player. Start queues the parse and a routine that
 * polls the done flag each frame; Work fills in either the model or the error and sets the flag;
 * Finish then installs the result or reports the failure on the player.
 */
#include "framework/ae/ae_load_job.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "framework/ae/ae_player.h"
#include "framework/ae/ae_reader.h"
#include "framework/core/sys.h"
#include "platform/host/package.h"
#include "platform/host/routine.h"

namespace Qv {

namespace {

// The first look is at the next frame, so a load never completes inside the call that started it.
Platform::Routine WaitRoutine(std::shared_ptr<AeLoadJob> job) {
  do {
    co_await Platform::NextFrame{};
  } while (!job->done.IsSet());
  job->Finish();
}

}  // namespace

std::shared_ptr<AeLoadJob> AeLoadJob::Start(AePlayer* owner, std::vector<uint8_t> bytes,
                                            std::vector<std::shared_ptr<Atlas>> atlases, bool autoplay,
                                            std::string package_name) {
  auto job = std::make_shared<AeLoadJob>();
  job->owner = owner;
  job->bytes = std::move(bytes);
  job->atlases = std::move(atlases);
  job->autoplay = autoplay;
  job->package_name = std::move(package_name);
  // The worker holds the job, not the player; the job outlives whichever side finishes last.
  if (!Platform::ThreadPool::Shared().Submit([job] { job->Work(); }, "ae load")) {
    // A refused job is marked done with an error, so the routine reports it through Finish like
    // any other failure.
    job->error = "thread pool is shut down";
    job->done.Set();
  }
  Platform::StartRoutine(Sys::Instance, WaitRoutine(job), "ae load");
  return job;
}

void AeLoadJob::Work() noexcept {
  try {
    if (!package_name.empty() && !Platform::Package::Read(package_name, bytes))
      throw std::runtime_error("no package resource " + package_name);
    AeReadResult r = AeReader::Read(bytes, atlases);
    if (r.Ok()) {
      r.model->atlases = atlases;
      model = std::move(r.model);
    } else {
      error = std::move(r.error);
    }
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown failure";
  }
  // Has to stay last: once the flag is set, the main thread may read model and error.
  done.Set();
}

void AeLoadJob::Finish() {
  AePlayer* player = owner;
  if (!player) return;
  // This can drop the player's reference to the job; the waiting routine still holds one, so the
  // members used below stay valid.
  if (player->job_.get() == this) player->job_.reset();
  if (!model) {
    std::fprintf(stderr, "[Ae] asynchronous load failed: %s\n", error.c_str());
    player->Fail(error);
    return;
  }
  player->Install(std::move(model));
  // Play comes after Install because Install stops playback and is what makes the player ready.
  if (autoplay) player->Play(QV_AE_DISP);
}

}  // namespace Qv
