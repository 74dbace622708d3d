#pragma once
// Loader::System: the engine under every load by resource id. Load calls queue a Request and return
// their target at once; once per frame (USER_LOADER_UPDATE, after the scene, popup and screen tasks)
// the queue is served in arrival order. A request is admitted when it first gets one of the four
// pooled asset readers; a request that finds the pool empty stops the walk for the frame, so
// admission is strictly first come, first served. Readers go back to the pool as soon as a read is
// done (or at once when a request needs none).
//
// The system also renews the per-scene caches (atlases, Ae bytes, banners) whenever the platform
// changes scene; objects already handed out stay with their screens. Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "framework/core/define.h"

namespace Asset {
class Reader;
}
namespace Qv {
class Task;
}

namespace Loader {

class System {
 public:
  // Base of every load request. Requests are made with `new` by the load calls; the queue owns them
  // from then on and frees them once they have ended.
  class Request {
   public:
    virtual ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // One step of the request; runs once per frame after admission. Ends itself with End().
    virtual void Update() {}

    // Admitted: got a pooled reader once. Never cleared.
    bool Start() const { return start_; }
    bool Ended() const { return ended_; }
    // The borrowed reader, or null.
    Asset::Reader* Reader() const { return reader_.get(); }
    bool HasReader() const { return reader_ != nullptr; }

    // Takes the reader in the highest occupied pool slot; false when the pool is empty. True at once
    // when one is already held.
    bool GetReader();
    // Puts the held reader back; nothing when none is held.
    void ReturnReader();
    // Unlinks and counts the request off; the queue frees it at the end of the walk.
    void End();
    // Returns the reader if held, then End.
    void Delete();

   protected:
    // Links the request at the tail of the queue.
    Request();

   private:
    friend class System;
    explicit Request(bool sentinel);

    Request* prev_ = nullptr;
    Request* next_ = nullptr;
    Request* after_end_ = nullptr;  // the successor at End, for the walk
    std::unique_ptr<Asset::Reader> reader_;
    bool start_ = false;
    bool ended_ = false;
    bool linked_ = false;
  };

  static constexpr int READER_MAX = Qv::Define::LOADER_READER_MAX;

  // New caches, the per-frame task, the reader pool (the asset registry must be active) and the
  // scene-change hook. Nothing when already up.
  static void Init();
  // Unhooks, removes the task, drops the caches, deletes every queued request (readers go back to the
  // pool first) and then the pool. Safe to call twice and before Init.
  static void OnDestroy();
  // Fresh per-scene caches; what was handed out is left to its owners.
  static void ChangeScene();
  // Some request is queued.
  static bool Loading() { return request_count_ > 0; }
  // The queue walk (the task body; public for tests that step it directly).
  static void Update();

  static bool Initialized() { return initialized_; }
  // Readers now in the pool (tests, debug overlay).
  static int PoolCount() { return reader_now_; }
  static int RequestCount() { return request_count_; }

 private:
  static Request& Entry();
  static void FreeEnded();

  // The pool: free readers in slots 0 .. reader_now_ - 1 (defined in the .cpp, where Reader is known).
  static std::array<std::unique_ptr<Asset::Reader>, READER_MAX> reader_;
  static std::unique_ptr<Qv::Task> task_;
  static std::vector<Request*> ended_list_;  // ended, not yet freed
  static inline int reader_now_ = 0;
  static inline int request_count_ = 0;
  static inline int scene_hook_ = -1;
  static inline bool initialized_ = false;
};

}  // namespace Loader
