#pragma once
// The game binary in a process of its own, as a newcomer runs it, and the development server it talks
// to: for the tests of the desktop command (its options, its pictures, fixed-step runs).

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace QvTest {

using GameEnv = std::vector<std::pair<std::string, std::string>>;

inline std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts the game with `args` in `cwd`: its output into cwd/play.log, its data folder cwd/data, `env`
// added to this process's environment. The child's pid, or -1 when it could not be started.
inline pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                       const GameEnv& env = {}) {
  const std::string log = (cwd / "play.log").string();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(cwd.c_str()) != 0) _exit(126);
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) _exit(126);
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
  setenv("QV_DATA_DIR", (cwd / "data").c_str(), 1);
  // Nothing reaches the play command's own server port unless `env` names one.
  setenv("UNKAI_DEV_SERVER_PORT", "9", 1);
  for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
  // Under the sanitizers the game's exit skips the leak check: a library it unloads at exit leaves
  // allocations LeakSanitizer can no longer attribute (an unknown module), and its abort would lose
  // the output under test. The game's own leaks are checked by the tests that run it in-process.
  if (const char* asan = std::getenv("ASAN_OPTIONS"))
    setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(QV_PLAY_BIN));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(QV_PLAY_BIN, argv.data());
  _exit(127);
}

// A development server over the build's own content on a free loopback port, its records in `db`;
// nullptr with the reason in `error` when it could not start.
inline std::unique_ptr<DevServer::Server> StartDevServer(const std::filesystem::path& db,
                                                         std::string* error) {
  DevServer::Options options;
  options.port = 0;
  options.content_root = QV_DEVCONTENT_DIR;
  options.db_path = db.string();
  auto server = std::make_unique<DevServer::Server>(options);
  DevServer::RegisterAll(*server);
  if (!server->Start()) {
    *error = server->Error();
    return nullptr;
  }
  return server;
}

// What points the game at `server`: its port for the development environment, and the lookup service
// and content roots for a release build, which has no environment switch.
inline GameEnv GameEnvFor(const DevServer::Server& server) {
  const std::string base = server.BaseUrl();
  return {{"UNKAI_DEV_SERVER_PORT", std::to_string(server.Port())},
          {"UNKAI_PROJECT_MANAGER_URL", base},
          {"UNKAI_RESOURCE_URL", base + "resource/"},
          {"UNKAI_MASTERDATA_URL", base + "master/"},
          {"UNKAI_BANNER_URL", base + "banner/"}};
}

}  // namespace QvTest
