// The server as a process: it listens on loopback unless told otherwise, and SIGTERM ends it (exit
// status 0) even with a client connected and idle.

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
    execl(QV_DEV_SERVER_BIN, QV_DEV_SERVER_BIN, "--port", "0", "--db", db.c_str(), "--content", content.c_str(),
          static_cast<char*>(nullptr));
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

TEST(DevServerProcess, ListensOnLoopbackAndEndsOnSigterm) {
  const char* dir = std::getenv("QV_DATA_DIR");
  const std::filesystem::path folder = std::filesystem::path(dir ? dir : QV_TEST_OUT_DIR) / "dev_server_process";
  std::filesystem::create_directories(folder);
  Child child = Spawn(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_EQ(child.base.rfind("http://127.0.0.1:", 0), 0u) << child.base;
  const int port = std::stoi(child.base.substr(std::string("http://127.0.0.1:").size()));

  // It answers: a frame it cannot read still gets its envelope.
  httplib::Client client("127.0.0.1", port);
  auto res = client.Post("/user/login", "iv=x&hash=&date=1&retry=0&body=", "application/x-www-form-urlencoded");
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
