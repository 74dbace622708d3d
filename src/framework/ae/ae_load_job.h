#pragma once
// One asynchronous Ae load: the worker parses the bytes into a model on the thread pool; a routine on the
// system object waits for it once per frame and installs the model into the player on the main thread.
// The worker never touches the player, and a player that goes away first just drops the result.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/ae/ae_model.h"
#include "platform/io/thread_pool.h"

namespace Qv {

class AePlayer;
class Atlas;

struct AeLoadJob {
  AePlayer* owner = nullptr;  // main thread only; cleared when the player goes or starts another load
  std::vector<uint8_t> bytes;
  std::vector<std::shared_ptr<Atlas>> atlases;
  bool autoplay = false;
  std::string package_name;  // when set, the worker reads the bytes from this package resource

  // Set by the worker after model/error are written (release); polled by the routine (acquire).
  Platform::CompletionFlag done;
  std::shared_ptr<AeModel> model;
  std::string error;

  static std::shared_ptr<AeLoadJob> Start(AePlayer* owner, std::vector<uint8_t> bytes,
                                          std::vector<std::shared_ptr<Atlas>> atlases, bool autoplay,
                                          std::string package_name = {});
  // The worker body (exposed so tests can run it inline). Never throws.
  void Work() noexcept;
  // Main thread, once the worker is done: hand the result to the owner.
  void Finish();
};

}  // namespace Qv
