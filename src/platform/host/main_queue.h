#pragma once
// Work handed to the main loop: the phone SDKs' stand-ins answer through here, so their callbacks reach
// the game on the main thread, in a later frame, as the real SDKs' do. Run by the host once per frame
// after the platform events; work posted while the queue runs waits for the next frame.

#include <functional>

namespace Platform {

class MainQueue {
 public:
  static void Post(std::function<void()> work);
  // Host side.
  static void RunPosted();
  static int Pending();
  // Drops what is queued (tests, shutdown).
  static void Clear();
};

}  // namespace Platform
