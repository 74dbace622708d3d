// The desktop command as a newcomer runs it (the real binary, in a process of its own): what it says and
// how it exits for help, bad numbers and pictures it cannot write, and that one input script with a fixed
// step gives the same pictures on every run against the development server. And the play script around
// it: its help builds and starts nothing, it stops when its server cannot listen, and it hands the
// port its server took to the game.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/wire/serializer.h"
#include "support/child_process.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"
#include "tools/game_process.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;  // -1: killed, or did not end
  std::string output;  // stdout and stderr together
};

fs::path Folder(const std::string& name) {
  const char* dir = std::getenv("QV_DATA_DIR");
  const fs::path folder = fs::path(dir ? dir : QV_TEST_OUT_DIR) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Runs the game in `cwd` with `env` added to this process's environment, its data folder inside `cwd`.
Outcome Play(const std::vector<std::string>& args, const fs::path& cwd, const QvTest::GameEnv& env = {}) {
  const std::string log = (cwd / "play.log").string();
  const pid_t pid = QvTest::StartGame(args, cwd, env);
  Outcome outcome;
  if (pid < 0) return outcome;
  // The game's own frames are not waited on here, only the process: a generous bound.
  const int status = QvTest::WaitChild(pid, 600);
  const bool ended = status != -1;
  std::ifstream in(log);
  outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (ended && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

TEST(PlayCommandTest, HelpAndMalformedCommandLines) {
  const fs::path cwd = Folder("play_usage");
  const Outcome help = Play({"--help"}, cwd);
  EXPECT_EQ(help.exit_code, 0) << help.output;
  EXPECT_NE(help.output.find("usage:"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--input FILE"), std::string::npos) << help.output;

  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "abc"},       {"--frames", "-1"}, {"--frames", "5", "--screenshot-at", "9"},
      {"--size", "wide"},        {"--nope"},         {"--input", (cwd / "no_such_script.txt").string()},
      {"--screenshot-at", "1,x"}};
  for (const auto& args : bad) {
    const Outcome o = Play(args, cwd);
    EXPECT_EQ(o.exit_code, 2) << args.front() << ": " << o.output;
    if (args.front() != "--input") {
      EXPECT_NE(o.output.find("usage:"), std::string::npos) << o.output;
    }
  }
  std::ofstream(cwd / "broken.txt") << "10 down 0 960 540\n10 jump\n";
  const Outcome script = Play({"--input", "broken.txt"}, cwd);
  EXPECT_EQ(script.exit_code, 2) << script.output;
  EXPECT_NE(script.output.find((cwd / "broken.txt").string() + ": line 2"), std::string::npos)
      << script.output;
}

TEST(PlayCommandTest, SaysWhereThePictureWentOrThatNoneWasWritten) {
  const fs::path cwd = Folder("play_pictures");
  const Outcome none = Play({"--frames", "2"}, cwd);
  EXPECT_EQ(none.exit_code, 0) << none.output;
  EXPECT_NE(none.output.find("no screenshot written"), std::string::npos) << none.output;

  // A relative name is the working folder's, and is printed whole.
  const Outcome rel = Play({"--frames", "2", "--screenshot", "shots/../last.png"}, cwd);
  EXPECT_EQ(rel.exit_code, 0) << rel.output;
  EXPECT_NE(rel.output.find("screenshot: " + (cwd / "last.png").string() + "\n"), std::string::npos)
      << rel.output;
  EXPECT_TRUE(fs::is_regular_file(cwd / "last.png"));

  // A folder that does not exist: an error and a failed exit, never a name printed as if written.
  const std::string missing = (cwd / "no_such_folder" / "title.png").string();
  const Outcome bad = Play({"--frames", "2", "--screenshot", missing}, cwd);
  EXPECT_EQ(bad.exit_code, 1) << bad.output;
  EXPECT_NE(bad.output.find("cannot write the screenshot " + missing), std::string::npos) << bad.output;
  EXPECT_EQ(bad.output.find("screenshot: "), std::string::npos) << bad.output;

  // Numbered pictures beside the named one, and the last frame under its own name too.
  const Outcome at = Play({"--frames", "3", "--screenshot", "s.png", "--screenshot-at", "1,3"}, cwd);
  EXPECT_EQ(at.exit_code, 0) << at.output;
  for (const char* name : {"s-000001.png", "s-000003.png", "s.png"})
    EXPECT_NE(at.output.find("screenshot: " + (cwd / name).string()), std::string::npos) << name << at.output;
}

// The play script in a copy of the repository's layout whose build is already made: `cmake` and the
// dependency check note that they were called, the game is a stand-in that notes what it was given and
// whether it reaches the server's port, and the server is the real one.
struct ScriptTree {
  fs::path root;
  fs::path notes;

  std::string Notes() const {
    std::ifstream in(notes);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

void WriteExecutable(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

ScriptTree MakeScriptTree(const std::string& name) {
  ScriptTree t;
  t.root = Folder(name);
  t.notes = t.root / "notes.txt";
  const fs::path source = fs::path(QV_TEST_DATA_DIR).parent_path().parent_path();
  fs::create_directories(t.root / "scripts");
  fs::copy_file(source / "scripts" / "play.sh", t.root / "scripts" / "play.sh");
  const std::string note = " >> '" + t.notes.string() + "'\n";
  WriteExecutable(t.root / "scripts" / "install-deps.sh", "#!/usr/bin/env bash\necho install-deps" + note);
  fs::create_directories(t.root / "bin");
  WriteExecutable(t.root / "bin" / "cmake", "#!/usr/bin/env bash\necho \"cmake $*\"" + note);
  fs::create_directories(t.root / "build" / "tools");
  fs::create_directories(t.root / "build" / "devcontent");
  std::ofstream(t.root / "build" / "build.ninja") << "";
  fs::create_symlink(QV_DEV_SERVER_BIN, t.root / "build" / "tools" / "unkai_dev_server");
  WriteExecutable(t.root / "build" / "unkai_run",
                  "#!/usr/bin/env bash\n"
                  "{ echo \"game $*\"; echo \"port=${UNKAI_DEV_SERVER_PORT:-}\"; "
                  "echo \"resource=${UNKAI_RESOURCE_URL:-}\";\n"
                  "  if [ \"$1\" != --help ] && (exec 3<>\"/dev/tcp/127.0.0.1/${UNKAI_DEV_SERVER_PORT:-9}\") "
                  "2>/dev/null; "
                  "then echo reached; fi; }" +
                      note);
  return t;
}

// Runs `bash play.sh args` of the tree in its own process group (the server it starts is ended with it
// when it overruns the bound).
Outcome PlayScript(const ScriptTree& t, const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& env) {
  const std::string log = (t.root / "script.log").string();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(t.root.c_str()) != 0) _exit(126);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) _exit(126);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    const char* path = std::getenv("PATH");
    setenv("PATH", ((t.root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    unsetenv("UNKAI_API_URL");
    unsetenv("UNKAI_DEV_SERVER_PORT");
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    const std::string script = (t.root / "scripts" / "play.sh").string();
    std::vector<char*> argv = {const_cast<char*>("bash"), const_cast<char*>(script.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp("bash", argv.data());
    _exit(127);
  }
  Outcome outcome;
  if (pid < 0) return outcome;
  const int status = QvTest::WaitChild(pid);
  if (status == -1) kill(-pid, SIGKILL);
  std::ifstream in(log);
  outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (status != -1 && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

// A socket listening on a free loopback port, as another program holding it would.
struct HeldPort {
  int fd = -1;
  int port = 0;
  HeldPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port = ntohs(addr.sin_port);
  }
  ~HeldPort() {
    if (fd >= 0) ::close(fd);
  }
};

bool Reachable(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

TEST(PlayScriptTest, HelpPrintsTheUsageWithoutBuildingOrStartingAnything) {
  const ScriptTree t = MakeScriptTree("play_script_help");
  for (const char* help : {"--help", "-h"}) {
    const Outcome o = PlayScript(t, {"--frames", "2", help}, {});
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_NE(o.output.find("usage: bash scripts/play.sh"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("UNKAI_DEV_SERVER_PORT"), std::string::npos) << o.output;
  }
  const std::string notes = t.Notes();
  EXPECT_EQ(notes.find("install-deps"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("cmake"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("reached"), std::string::npos) << notes;
  EXPECT_FALSE(fs::exists(t.root / "out" / "dev_server.sqlite"));
}

TEST(PlayScriptTest, StopsWithAReasonWhenItsServerCannotListen) {
  const ScriptTree t = MakeScriptTree("play_script_taken");
  const HeldPort held;
  ASSERT_GT(held.port, 0);
  const Outcome o = PlayScript(t, {"--frames", "2"}, {{"UNKAI_DEV_SERVER_PORT", std::to_string(held.port)}});
  EXPECT_EQ(o.exit_code, 1) << o.output;
  EXPECT_NE(o.output.find("did not start on 127.0.0.1:" + std::to_string(held.port)), std::string::npos)
      << o.output;
  EXPECT_NE(o.output.find("cannot listen"), std::string::npos) << o.output;  // the server's own reason
  EXPECT_NE(o.output.find("UNKAI_DEV_SERVER_PORT"), std::string::npos) << o.output;
  const std::string notes = t.Notes();
  EXPECT_EQ(notes.find("game "), std::string::npos) << "the game was started:\n" << notes;
}

TEST(PlayScriptTest, HandsThePortItsServerTookToTheGame) {
  const ScriptTree t = MakeScriptTree("play_script_port");
  const Outcome o = PlayScript(t, {"--frames", "2"}, {{"UNKAI_DEV_SERVER_PORT", "0"}});
  ASSERT_EQ(o.exit_code, 0) << o.output;
  const std::string notes = t.Notes();
  const size_t at = notes.find("port=");
  ASSERT_NE(at, std::string::npos) << notes;
  const int port = std::atoi(notes.c_str() + at + 5);
  ASSERT_GT(port, 0) << notes;
  EXPECT_NE(notes.find("resource=http://127.0.0.1:" + std::to_string(port) + "/resource/"), std::string::npos)
      << notes;
  EXPECT_NE(notes.find("reached"), std::string::npos) << "the game could not reach the server:\n" << notes;
  EXPECT_NE(notes.find("game --screenshot " + (t.root / "out" / "screenshot.png").string() + " --frames 2"),
            std::string::npos)
      << notes;
  // The server ends with the script.
  EXPECT_FALSE(Reachable(port));
}

#if QV_DEVELOP
// The development server with the build's own content, as the play command starts it (a release build
// speaks to its https servers only, so this runs in development builds).
TEST(PlayCommandTest, TheSameScriptGivesTheSamePicturesOnEveryRun) {
  Network::Wire::RegisterDefaultResolver();
  const fs::path root = Folder("play_script");
  // A tap and a drag on the terms splash, a tap on the title (its select menu opens), then the back key.
  std::ofstream(root / "script.txt") << "# the first screens\n"
                                        "30 down 0 960 540\n"
                                        "32 up 0 960 540\n"
                                        "200 down 1 300 900\n"
                                        "204 move 1 700 800\n"
                                        "208 up 1 700 800\n"
                                        "400 down 0 960 540\n"
                                        "402 up 0 960 540\n"
                                        "500 back\n";
  const std::vector<long> frames = {60, 240, 360, 480, 560};
  std::vector<std::vector<std::string>> pictures;
  for (int run = 0; run < 2; ++run) {
    const fs::path cwd = root / ("run" + std::to_string(run));
    fs::create_directories(cwd);
    std::string error;
    const auto server_owner = QvTest::StartDevServer(cwd / "server.sqlite", &error);
    ASSERT_NE(server_owner, nullptr) << error;
    DevServer::Server& server = *server_owner;
    const Outcome o =
        Play({"--input", (root / "script.txt").string(), "--fixed-step", "--screenshot",
              (cwd / "shot.png").string(), "--screenshot-at", "60,240,360,480,560", "--size", "640x360"},
             cwd, QvTest::GameEnvFor(server));
    server.Stop();
    ASSERT_EQ(o.exit_code, 0) << o.output;
    std::vector<std::string> shots;
    for (long f : frames) {
      char name[32];
      std::snprintf(name, sizeof name, "shot-%06ld.png", f);
      ASSERT_TRUE(fs::is_regular_file(cwd / name)) << name << "\n" << o.output;
      shots.push_back(QvTest::FileBytes(cwd / name));
    }
    pictures.push_back(std::move(shots));
  }
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_TRUE(pictures[0][i] == pictures[1][i]) << "the pictures of frame " << frames[i] << " differ";
  // The screens moved on between the pictures (a run stuck on one picture would also repeat itself).
  EXPECT_NE(pictures[0].front(), pictures[0].back());
  EXPECT_NE(pictures[0][2], pictures[0][3]) << "the tap on the title left the screen as it was";
}

// --run against the development server, as a newcomer types it: a stage or a character the master data
// lacks ends the game as a wrong command line does (exit 2, with the reason); a good one signs a
// development account up first, so the run is one whose result the server takes.
TEST(PlayCommandTest, ADevelopmentRunChecksItsIdsAndPlaysAsAnAccount) {
  Network::Wire::RegisterDefaultResolver();
  const fs::path root = Folder("play_run");
  // Past the terms splash.
  std::ofstream(root / "splash.txt") << "30 down 0 960 540\n32 up 0 960 540\n";
  struct Case {
    const char* run;
    int exit_code;
    const char* says;
  };
  const Case cases[] = {
      {"555", 2, "--run: no stage 555"}, {"1:999", 2, "--run: no character 999"}, {"1", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const fs::path cwd = root / (std::string("run_") + (c.exit_code == 0  ? "good"
                                                        : c.run[0] == '5' ? "stage"
                                                                          : "chara"));
    fs::create_directories(cwd);
    std::string error;
    const auto server_owner = QvTest::StartDevServer(cwd / "server.sqlite", &error);
    ASSERT_NE(server_owner, nullptr) << error;
    DevServer::Server& server = *server_owner;
    const Outcome o = Play({"--run", c.run, "--input", (root / "splash.txt").string(), "--fixed-step",
                            "--frames", "1500", "--size", "320x180"},
                           cwd, QvTest::GameEnvFor(server));
    const int created = server.Calls("user/create");
    const int logins = server.Calls("user/login");
    server.Stop();
    EXPECT_EQ(o.exit_code, c.exit_code) << o.output;
    if (c.exit_code != 0) {
      EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
      EXPECT_EQ(created, 0);
    } else {
      EXPECT_EQ(created, 1) << o.output;
      EXPECT_EQ(logins, 1) << o.output;
    }
  }
}
#endif

}  // namespace
