#pragma once
// Tests' HTTP servers on loopback: bind to a free port, listen on a thread of their own, and wait until
// the listener runs (a stop that came before it would be lost, and the join would wait for ever).

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "support/wait.h"

namespace QvTest {

// How long a tests' server waits on a connection: for its next request, and for each read and write.
// httplib's few seconds are shorter than one frame of a slow build (an emulated one spends longer than
// that on its first frame's shaders), and the game's client, which connects in one frame and writes its
// request in the next, then found the connection closed unanswered ("Server returned nothing"). The
// tests' own bound on a reply is the right length: a server that gives up sooner than the test waits
// decides the result by the machine's speed. A server's stop waits for its idle connections as long, so
// the tests drop their client's connections (Platform::Http::Shutdown) before they stop it.
inline void SetPatientTimeouts(httplib::Server& server) {
  const time_t seconds = static_cast<time_t>(kSocketWaitSeconds) * kWaitScale;
  server.set_keep_alive_timeout(seconds);
  server.set_read_timeout(seconds, 0);
  server.set_write_timeout(seconds, 0);
}

// The port, or a value <= 0 when binding failed (no thread is started then).
inline int StartLoopback(httplib::Server& server, std::thread& thread) {
  SetPatientTimeouts(server);
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return port;
  thread = std::thread([&server] { server.listen_after_bind(); });
  StepUntil([&server] { return server.is_running(); }, [] {}, std::chrono::milliseconds(1));
  return port;
}

}  // namespace QvTest
