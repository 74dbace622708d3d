// The desktop page view for real: WebKitGTK loads a page from a loopback server with the request
// header only on the first request, runs the page scripts added before the load, and hands over what
// the pages post. It needs the library and an X display; without a display of its own the test starts
// a virtual one (Xvfb) when that is installed, and is skipped otherwise.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/web_view.h"
#include "support/child_process.h"

extern char** environ;

namespace {

// A virtual display for the process, started with an argument vector (no shell) and ended with it. Xvfb
// picks a free display number itself and writes it to a pipe once it takes connections.
class VirtualDisplay {
 public:
  bool Start() {
    if (const char* d = std::getenv("DISPLAY"); d != nullptr && d[0] != '\0') return true;  // one exists
    const char* xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb)) return false;
    int ready[2];
    if (pipe(ready) != 0) return false;
    std::vector<std::string> args = {xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x720x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    const bool spawned = posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string number;
    const bool up = spawned && QvTest::ReadLine(ready[0], number) && !number.empty();
    close(ready[0]);
    if (!up) {
      Stop();
      return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  ~VirtualDisplay() { Stop(); }

 private:
  pid_t pid_ = -1;
};

class WebKitViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Platform::WebKitBuilt()) GTEST_SKIP() << "built without WebKitGTK";
    if (!display_.Start()) GTEST_SKIP() << "no display and no Xvfb";
    server_.Get("/first", [this](const httplib::Request& req, httplib::Response& res) {
      Record("/first", req);
      // The page moves on by itself; that request is the page's, not the game's.
      res.set_content("<html><body>first<script>window.addEventListener('load',function(){"
                      "location.replace('/second');});</script></body></html>",
                      "text/html");
    });
    server_.Get("/second", [this](const httplib::Request& req, httplib::Response& res) {
      Record("/second", req);
      res.set_content("<html><body>second<script>"
                      "window.webkit.messageHandlers.unkai.postMessage('from the page');</script></body></html>",
                      "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void TearDown() override {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  void Record(const std::string& path, const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({path, req.has_header("user_hash") ? req.get_header_value("user_hash") : "(none)"});
  }
  std::vector<std::pair<std::string, std::string>> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  VirtualDisplay display_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> requests_;
};

TEST_F(WebKitViewTest, LoadsWithTheHeaderOnceRunsPageScriptsAndHandsOverMessages) {
  std::unique_ptr<Platform::WebView> view = Platform::CreateWebKitView();
  ASSERT_NE(view, nullptr) << "GTK did not start on the display";
  view->SetMargins({0, 75, 0, 0});
  view->SetVisibility(true);
  // Added before the load, as the game's page scripts are: it runs in every page the view shows.
  view->EvaluateJs("window.addEventListener('load',function(){"
                   "window.webkit.messageHandlers.unkai.postMessage('OnLoad');});");
  view->LoadUrl("http://127.0.0.1:" + std::to_string(port_) + "/first", {{"user_hash", "abc123"}});
  std::vector<std::string> messages;
  // A real browser engine and a loopback server, pumped like frames: the shared, scaled wall-clock bound.
  QvTest::StepUntil(
      [&] {
        return std::find(messages.begin(), messages.end(), "from the page") != messages.end() && messages.size() >= 3;
      },
      [&] {
        view->Update();
        for (auto& m : view->TakeMessages()) messages.push_back(std::move(m));
      },
      std::chrono::milliseconds(16), 0);
  const auto requests = Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], (std::pair<std::string, std::string>{"/first", "abc123"}));
  EXPECT_EQ(requests[1], (std::pair<std::string, std::string>{"/second", "(none)"}))
      << "the page's own navigation carries no hash";
  EXPECT_NE(std::find(messages.begin(), messages.end(), "from the page"), messages.end());
  EXPECT_GE(std::count(messages.begin(), messages.end(), "OnLoad"), 1) << "the page script ran";
  view->SetVisibility(false);
  view.reset();
}

}  // namespace
