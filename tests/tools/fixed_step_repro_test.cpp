// One input script with a fixed step gives the same pictures on every run: the real game binary, each run
// in a process of its own against a development server of its own, through the start-up from a cold
// store, a sign-up and the home, then from the warm store that run left a run with jumps and its result.
// Each script runs twice at once with LP_NUM_THREADS 0 and 8 (the software driver's threads), so the two
// runs meet different timings of the pool, the server and the driver; every picture is compared byte for
// byte.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/wire/serializer.h"
#include "support/child_process.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"
#include "tools/game_process.h"

namespace {

namespace fs = std::filesystem;

using QvTest::FileBytes;

// One run of the game: its folder (the store in data/, the server's records in server.sqlite, its
// pictures and log), its server, its process.
class GameRun {
 public:
  GameRun(fs::path dir, std::string threads) : dir_(std::move(dir)), threads_(std::move(threads)) {}

  // Starts the server over this run's records, then the game with `args`.
  bool Start(const std::vector<std::string>& args, std::string* error) {
    server_ = QvTest::StartDevServer(dir_ / "server.sqlite", error);
    if (!server_) return false;
    QvTest::GameEnv env = QvTest::GameEnvFor(*server_);
    env.emplace_back("LP_NUM_THREADS", threads_);
    pid_ = QvTest::StartGame(args, dir_, env);
    if (pid_ < 0) *error = "fork failed";
    return pid_ > 0;
  }

  // Waits for the game, then stops the server (its records are then whole, for a run that follows).
  // The game's exit code, or -1 when it was killed or did not end.
  int Finish() {
    int code = -1;
    if (pid_ > 0) {
      const int status = QvTest::WaitChild(pid_, 900);
      if (status != -1 && WIFEXITED(status)) code = WEXITSTATUS(status);
      pid_ = -1;
    }
    if (server_) server_->Stop();
    server_.reset();
    return code;
  }

  ~GameRun() { Finish(); }

  std::string Log() const { return FileBytes(dir_ / "play.log"); }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
  std::string threads_;
  std::unique_ptr<DevServer::Server> server_;
  pid_t pid_ = -1;
};

struct Script {
  std::string name;
  std::string text;
  std::vector<std::string> extra_args;
  long frames = 0;
  long picture_every = 0;
};

// Runs `script` twice at once (LP_NUM_THREADS 0 and 8), each from a copy of `seed` (a run's folder:
// its store and its server's records; empty for a cold start), and compares every picture. The folder
// of the first run, for a later script to start from.
fs::path RunTwiceAndCompare(const fs::path& root, const Script& script, const fs::path& seed) {
  const fs::path script_path = root / (script.name + ".txt");
  std::ofstream(script_path) << script.text;
  std::string at;
  std::vector<long> frames;
  for (long f = script.picture_every; f <= script.frames; f += script.picture_every) {
    frames.push_back(f);
    at += (at.empty() ? "" : ",") + std::to_string(f);
  }
  std::vector<std::unique_ptr<GameRun>> runs;
  for (const char* threads : {"0", "8"}) {
    const fs::path dir = root / (script.name + "-lp" + threads);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!seed.empty()) {
      fs::copy(seed / "data", dir / "data", fs::copy_options::recursive);
      fs::copy_file(seed / "server.sqlite", dir / "server.sqlite");
    }
    std::vector<std::string> args = {"--fixed-step",
                                     "--size",
                                     "640x360",
                                     "--input",
                                     script_path.string(),
                                     "--frames",
                                     std::to_string(script.frames),
                                     "--screenshot",
                                     (dir / "shot.png").string(),
                                     "--screenshot-at",
                                     at};
    args.insert(args.end(), script.extra_args.begin(), script.extra_args.end());
    runs.push_back(std::make_unique<GameRun>(dir, threads));
    std::string error;
    EXPECT_TRUE(runs.back()->Start(args, &error)) << error;
  }
  std::vector<std::vector<std::string>> pictures;
  for (auto& run : runs) {
    const int code = run->Finish();
    EXPECT_EQ(code, 0) << script.name << "\n" << run->Log();
    std::vector<std::string> shots;
    for (long f : frames) {
      char name[32];
      std::snprintf(name, sizeof name, "shot-%06ld.png", f);
      EXPECT_TRUE(fs::is_regular_file(run->Dir() / name)) << script.name << " " << name;
      shots.push_back(FileBytes(run->Dir() / name));
    }
    pictures.push_back(std::move(shots));
  }
  int different = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_FALSE(pictures[0][i].empty()) << script.name << " frame " << frames[i];
    EXPECT_TRUE(pictures[0][i] == pictures[1][i])
        << script.name << ": the pictures of frame " << frames[i] << " differ between the runs";
    if (i > 0 && pictures[0][i] != pictures[0][i - 1]) ++different;
  }
  // The screens moved on (a run stuck on one picture would repeat itself too).
  EXPECT_GE(different, static_cast<int>(frames.size()) / 4) << script.name;
  return runs.front()->Dir();
}

// Taps in screen units of the 1920 by 1080 picture (origin top left): the title, its sign-up choice, the
// name field, a typed name, the entry's accept, the panel's confirm and the confirmation's yes.
constexpr const char* kSignUp =
    "400 down 0 960 540\n402 up 0 960 540\n"
    "440 down 0 1210 515\n442 up 0 1210 515\n"
    "480 down 0 960 390\n482 up 0 960 390\n"
    "512 text たろう\n"
    "520 down 0 1140 694\n522 up 0 1140 694\n"
    "556 down 0 1260 790\n558 up 0 1260 790\n"
    "592 down 0 1260 790\n594 up 0 1260 790\n";

#if QV_DEVELOP
// Taps held 12 frames, one every `every` frames: the run's jumps (a release build has no --run).
std::string Jumps(long from, long to, long every) {
  std::string s;
  for (long f = from; f <= to; f += every)
    s += std::to_string(f) + " down 0 960 700\n" + std::to_string(f + 12) + " up 0 960 700\n";
  return s;
}
#endif

TEST(FixedStepReproTest, OneScriptGivesTheSamePicturesOnEveryRun) {
  Network::Wire::RegisterDefaultResolver();
  const char* dir = std::getenv("QV_DATA_DIR");
  const fs::path root = fs::path(dir ? dir : QV_TEST_OUT_DIR) / "fixed_step_repro";
  fs::remove_all(root);
  fs::create_directories(root);

  // A cold store: the downloads of the start-up, the terms, the title, a sign-up, the home.
  const fs::path signed_up = RunTwiceAndCompare(root, {"signup", kSignUp, {}, 900, 30}, {});
  ASSERT_FALSE(HasFailure());
  // The script's taps met the sign-up's buttons: the store keeps the new account's login.
  EXPECT_NE(FileBytes(signed_up / "data" / "prefs.json").find("\"UserId\""), std::string::npos)
      << "the sign-up saved no account: the script's taps missed its screens";

  // The warm store that left: a start-up with nothing to download, then a run with jumps, its end and
  // its result.
#if QV_DEVELOP
  RunTwiceAndCompare(root, {"run", Jumps(600, 915, 45), {"--run", "101:102"}, 1500, 50}, signed_up);
#else
  // A release build has no --run: the title's tap goes to the home of the account.
  RunTwiceAndCompare(root, {"warm", "400 down 0 960 540\n402 up 0 960 540\n", {}, 1000, 40}, signed_up);
#endif
}

}  // namespace
