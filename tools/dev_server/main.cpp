// unkai_dev_server: the local development server. Serves the development content and answers the API
// until interrupted.
//   unkai_dev_server [--port N] [--content DIR] [--db FILE]
// Defaults: port $UNKAI_DEV_SERVER_PORT or 8620, content ./devcontent, db ./dev_server.sqlite.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "net/wire/serializer.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}

}  // namespace

int main(int argc, char** argv) {
  DevServer::Options options;
  options.content_root = "devcontent";
  options.db_path = "dev_server.sqlite";
  if (const char* port = std::getenv("UNKAI_DEV_SERVER_PORT")) options.port = std::atoi(port);
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--port") == 0) {
      options.port = std::atoi(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--content") == 0) {
      options.content_root = argv[i + 1];
    } else if (std::strcmp(argv[i], "--db") == 0) {
      options.db_path = argv[i + 1];
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  Network::Wire::RegisterDefaultResolver();
  DevServer::Server server(options);
  DevServer::RegisterAll(server);
  if (!server.Start()) {
    std::fprintf(stderr, "unkai_dev_server: %s\n", server.Error().c_str());
    return 1;
  }
  std::printf("unkai_dev_server listening on %s\n", server.BaseUrl().c_str());
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
