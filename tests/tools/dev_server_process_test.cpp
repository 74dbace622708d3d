// The server as a process: it listens on loopback unless told otherwise, and SIGTERM ends it (exit
// status 0) even with a client connected and idle. Its command line is read strictly: --help prints the
// usage, and anything malformed ends it with status 2 before it listens or writes anything.

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace {

struct Child {
  pid_t pid = -1;
  std::string base;  // from the "listening on" line
};

Child Spawn(const std::filesystem::path& folder) {
  Child child;
  int out[2];
  if (pipe(out) != 0) return child;
  const std::string db = (folder / "process.sqlite").string();
  const std::string content = folder.string();
  child.pid = fork();
  if (child.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(QV_DEV_SERVER_BIN, QV_DEV_SERVER_BIN, "--port", "0", "--db", db.c_str(), "--content",
          content.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* f = fdopen(out[0], "r");
  char line[512] = {};
  if (f && fgets(line, sizeof line, f)) {
    const std::string text = line;
    const auto at = text.find("http://");
    if (at != std::string::npos) child.base = text.substr(at, text.find_last_not_of("\r\n") + 1 - at);
  }
  if (f) fclose(f);
  return child;
}

struct Outcome {
  int exit_code = -1;     // -1: it did not end by itself
  bool listened = false;  // it said "listening on"
  std::string output;     // stdout and stderr together
};

// Runs the server in `cwd` with `env` set (a null value unsets); a server that starts listening is
// stopped at once, since none of the command lines tried here should get that far.
Outcome RunServer(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                  const std::vector<std::pair<const char*, const char*>>& env) {
  Outcome outcome;
  int out[2];
  if (pipe(out) != 0) return outcome;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    for (const auto& [k, v] : env) v ? setenv(k, v, 1) : unsetenv(k);
    std::vector<char*> argv{const_cast<char*>(QV_DEV_SERVER_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QV_DEV_SERVER_BIN, argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string line;
  while (QvTest::ReadLine(out[0], line)) {
    outcome.output += line + "\n";
    if (line.rfind("unkai_dev_server listening on http://", 0) == 0) {
      outcome.listened = true;
      kill(pid, SIGTERM);
    }
  }
  outcome.output += line;
  close(out[0]);
  const int status = QvTest::WaitChild(pid);
  if (!outcome.listened && status != -1 && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

TEST(DevServerProcess, HelpPrintsTheUsageAndAnythingMalformedEndsWithStatusTwo) {
  const char* dir = std::getenv("QV_DATA_DIR");
  const std::filesystem::path folder = std::filesystem::path(dir ? dir : QV_TEST_OUT_DIR) / "dev_server_args";
  std::filesystem::remove_all(folder);
  const std::filesystem::path cwd = folder / "cwd";
  const std::filesystem::path content = folder / "content";
  std::filesystem::create_directories(cwd);
  std::filesystem::create_directories(content);
  const std::string db = (folder / "args.sqlite").string();
  const std::string missing = (folder / "no_such_content").string();
  // A server that started anyway takes a free port, never the shared default.
  const std::vector<std::pair<const char*, const char*>> any_port = {{"UNKAI_DEV_SERVER_PORT", "0"}};

  for (const char* help : {"--help", "-h"}) {
    const Outcome o = RunServer({help}, cwd, any_port);
    EXPECT_FALSE(o.listened) << help;
    EXPECT_EQ(o.exit_code, 0) << help << ": " << o.output;
    EXPECT_NE(o.output.find("usage: unkai_dev_server"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("--content DIR"), std::string::npos) << o.output;
  }

  struct Case {
    std::vector<std::string> args;
    const char* says;  // part of the message
    std::vector<std::pair<const char*, const char*>> env;
  };
  const std::string ok_content = content.string();
  const std::vector<Case> cases = {
      {{"--content", ok_content, "--db", db, "--port"}, "--port needs a value", any_port},
      {{"--content", ok_content, "--db", db, "--port", "abc"}, "not a port", any_port},
      {{"--content", ok_content, "--db", db, "--port", "80x"}, "not a port", any_port},
      {{"--content", ok_content, "--db", db, "--port", "-1"}, "not a port", any_port},
      {{"--content", ok_content, "--db", db, "--port", "65536"}, "not a port", any_port},
      {{"--content", ok_content, "--db", db, "--port", ""}, "--port needs a value", any_port},
      {{"--content", ok_content, "--db", db, "--prot", "0"}, "unknown option --prot", any_port},
      {{"--content", ok_content, "--db", db, "0"}, "unknown option 0", any_port},
      {{"--content", ok_content, "--db", db, "--port", "0", "--port", "0"},
       "--port is given twice",
       any_port},
      {{"--content", ok_content, "--db"}, "--db needs a value", any_port},
      {{"--content", missing, "--db", db}, missing.c_str(), any_port},
      {{"--db", db}, "no content folder devcontent", any_port},  // the default, absent from the folder
      {{"--content", ok_content, "--db", db}, "UNKAI_DEV_SERVER_PORT", {{"UNKAI_DEV_SERVER_PORT", "86x"}}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += " " + a;
    SCOPED_TRACE(line);
    const Outcome o = RunServer(c.args, cwd, c.env);
    EXPECT_FALSE(o.listened) << o.output;
    EXPECT_EQ(o.exit_code, 2) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("usage: unkai_dev_server"), std::string::npos) << o.output;
  }
  // Nothing was written: no store beside the command, none where --db pointed.
  EXPECT_TRUE(std::filesystem::is_empty(cwd));
  EXPECT_FALSE(std::filesystem::exists(db));
}

TEST(DevServerProcess, ListensOnLoopbackAndEndsOnSigterm) {
  const char* dir = std::getenv("QV_DATA_DIR");
  const std::filesystem::path folder =
      std::filesystem::path(dir ? dir : QV_TEST_OUT_DIR) / "dev_server_process";
  std::filesystem::create_directories(folder);
  Child child = Spawn(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_EQ(child.base.rfind("http://127.0.0.1:", 0), 0u) << child.base;
  const int port = std::stoi(child.base.substr(std::string("http://127.0.0.1:").size()));

  // It answers: a frame it cannot read still gets its envelope.
  httplib::Client client("127.0.0.1", port);
  auto res =
      client.Post("/user/login", "iv=x&hash=&date=1&retry=0&body=", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_FALSE(res->body.empty());

  // One client stays connected and silent.
  const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  const int status = QvTest::WaitChild(child.pid);
  ::close(idle);
  ASSERT_NE(status, -1) << "still running after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
