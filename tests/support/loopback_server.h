#pragma once
// Tests' HTTP servers on loopback: bind to a free port, listen on a thread of their own, and wait until
// the listener runs (a stop that came before it would be lost, and the join would wait for ever).

#include <httplib.h>

#include <chrono>
#include <thread>

#include "support/wait.h"

namespace QvTest {

// The port, or a value <= 0 when binding failed (no thread is started then).
inline int StartLoopback(httplib::Server& server, std::thread& thread) {
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return port;
  thread = std::thread([&server] { server.listen_after_bind(); });
  StepUntil([&server] { return server.is_running(); }, [] {}, std::chrono::milliseconds(1));
  return port;
}

}  // namespace QvTest
