// unkai_dev_server: the local development server. Serves the development content and answers the API
// until SIGINT or SIGTERM.
//   unkai_dev_server [--host ADDR] [--port N] [--content DIR] [--db FILE]
// Defaults: host 127.0.0.1 (only this machine can reach it unless told otherwise), port
// $UNKAI_DEV_SERVER_PORT or 8620, content ./devcontent, db ./dev_server.sqlite. Port 0 takes any free
// port; the line "listening on <base address>" says which.
//
// Faults for trying the game by hand: GET <base>/_dev/fault?method=gacha/lottery&kind=drop_after&count=1
// (kinds: http_status, empty_body, junk, undecipherable, result_code, delay, drop_before, drop_after;
// with status=, result=, text=, delay_ms= where they apply).

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>

#include "net/wire/serializer.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

int main(int argc, char** argv) {
  DevServer::Options options;
  options.content_root = "devcontent";
  options.db_path = "dev_server.sqlite";
  if (const char* port = std::getenv("UNKAI_DEV_SERVER_PORT")) options.port = std::atoi(port);
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--port") == 0) {
      options.port = std::atoi(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--host") == 0) {
      options.host = argv[i + 1];
    } else if (std::strcmp(argv[i], "--content") == 0) {
      options.content_root = argv[i + 1];
    } else if (std::strcmp(argv[i], "--db") == 0) {
      options.db_path = argv[i + 1];
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  // The signals are taken by this thread alone (the server's threads start with them blocked), so a
  // stop is seen the moment it comes.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  Network::Wire::RegisterDefaultResolver();
  DevServer::Server server(options);
  DevServer::RegisterAll(server);
  if (!server.Start()) {
    std::fprintf(stderr, "unkai_dev_server: %s\n", server.Error().c_str());
    return 1;
  }
  std::printf("unkai_dev_server listening on %s\n", server.BaseUrl().c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop_signals, &signal);
  // Every request is its own transaction, so nothing is half-written whenever the process ends: a worker
  // still waiting on an idle kept connection is not waited for.
  auto stopped = std::async(std::launch::async, [&server] { server.Stop(); });
  if (stopped.wait_for(std::chrono::milliseconds(300)) != std::future_status::ready) std::_Exit(0);
  return 0;
}
