// unkai_dev_server: the local development server. Serves the development content and answers the API
// until SIGINT or SIGTERM.
//   unkai_dev_server [--host ADDR] [--port N] [--content DIR] [--db FILE]
// Defaults: host 127.0.0.1 (only this machine can reach it unless told otherwise), port
// $UNKAI_DEV_SERVER_PORT or 8620, content ./devcontent, db ./dev_server.sqlite. Port 0 takes any free
// port; the line "listening on <base address>" says which. --help prints the usage (exit 0); an unknown
// option, a missing or malformed value, an option given twice or a content folder that does not exist
// end it with status 2 before anything starts.
//
// Faults for trying the game by hand: GET <base>/_dev/fault?method=gacha/lottery&kind=drop_after&count=1
// (kinds: http_status, empty_body, junk, undecipherable, result_code, delay, drop_before, drop_after;
// with status=, result=, text=, delay_ms= where they apply).

#include <pthread.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "net/wire/serializer.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace {

constexpr const char* kUsage =
    "usage: unkai_dev_server [--host ADDR] [--port N] [--content DIR] [--db FILE]\n"
    "  --host ADDR    address to listen on (default 127.0.0.1: only this machine)\n"
    "  --port N       0 to 65535; 0 takes any free port (default $UNKAI_DEV_SERVER_PORT or 8620)\n"
    "  --content DIR  folder with resource/, master/ and banner/ (default ./devcontent; must exist)\n"
    "  --db FILE      the server's state (default ./dev_server.sqlite)\n"
    "  --help         this text\n"
    "The line \"listening on <base address>\" says where it answers; SIGINT or SIGTERM stops it.\n";

// A port is decimal digits only, within 0..65535: "abc", "8620x" or "-1" would otherwise listen somewhere
// nobody asked for.
std::optional<int> ParsePort(std::string_view text) {
  int port = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, port);
  if (text.empty() || text.front() == '-' || ec != std::errc() || ptr != end || port < 0 || port > 65535)
    return std::nullopt;
  return port;
}

int Malformed(const std::string& why) {
  std::fprintf(stderr, "unkai_dev_server: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  DevServer::Options options;
  options.content_root = "devcontent";
  options.db_path = "dev_server.sqlite";
  // Every option takes one value and may be given once; anything else is refused before anything starts,
  // so a typo never leaves a server running on the defaults.
  std::set<std::string_view> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg != "--port" && arg != "--host" && arg != "--content" && arg != "--db")
      return Malformed("unknown option " + std::string(arg));
    if (!seen.insert(arg).second) return Malformed(std::string(arg) + " is given twice");
    if (i + 1 >= argc) return Malformed(std::string(arg) + " needs a value");
    const std::string value = argv[++i];
    if (value.empty()) return Malformed(std::string(arg) + " needs a value");
    if (arg == "--port") {
      const auto port = ParsePort(value);
      if (!port) return Malformed("--port: not a port (0 to 65535): " + value);
      options.port = *port;
    } else if (arg == "--host") {
      options.host = value;
    } else if (arg == "--content") {
      options.content_root = value;
    } else {
      options.db_path = value;
    }
  }
  if (const char* env = std::getenv("UNKAI_DEV_SERVER_PORT");
      !seen.contains("--port") && env != nullptr && *env != '\0') {
    const auto port = ParsePort(env);
    if (!port) return Malformed(std::string("UNKAI_DEV_SERVER_PORT is not a port: ") + env);
    options.port = *port;
  }
  // Without its content the server would answer every file with 404, which looks like a broken game.
  std::error_code ec;
  if (!std::filesystem::is_directory(options.content_root, ec)) {
    return Malformed("no content folder " + options.content_root +
                     " (build the content, or name it with --content)");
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
