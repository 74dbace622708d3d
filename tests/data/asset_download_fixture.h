#pragma once
// Test support for the asset download paths: a real HTTP server on loopback serving a pack folder
// written by the content writer, with per-file hit counts and injected faults, and a frame loop that
// runs what the host runs each frame (HTTP, tasks, the set-up routine).

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_server.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_system.h"
#include "framework/core/task.h"
#include "platform/io/files.h"
#include "platform/io/http.h"
#include "platform/host/routine.h"
#include "tools/content/asset_pack_content.h"
#include "support/wait.h"

namespace AssetTest {

class DownloadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = Platform::Files::DataFolder() + "/asset_download_test";
    Platform::Files::RemoveTree(root_);
    server_dir_ = root_ + "/server";
    ASSERT_TRUE(Platform::Files::CreateDirectories(server_dir_));
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    port_ = QvTest::StartLoopback(server_, thread_);
    ASSERT_GT(port_, 0);
    ASSERT_TRUE(server_.is_running());
    Asset::System::SetServerPath("http://127.0.0.1:" + std::to_string(port_) + "/");
    Asset::System::SetStoragePath(root_ + "/local");
    Asset::Error::Retry();
  }

  void TearDown() override {
    Asset::System::OnDestroy();
    init_ = Platform::Routine();
    Asset::Error::Retry();
    Platform::Http::SetNetworkReachableForTest(true);
    Platform::Http::Shutdown();
    server_.stop();
    thread_.join();
    Platform::Files::RemoveTree(root_);
  }

  void Publish(const AssetPackContent::Pack& pack) {
    std::string error;
    ASSERT_TRUE(AssetPackContent::WritePack(pack, server_dir_, &error)) << error;
    pack_ = pack;
    items_ = AssetPackContent::LayOut(pack);
  }

  // One frame of what the host does for us.
  void Frame() {
    Platform::Http::Update();
    Qv::Task::Update();
    if (!init_.Done()) init_.Resume();
    ++frames_;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }

  // Steps frames until pred holds; downloads come from a real socket, so only a generous wall-clock
  // bound ends the wait (it keeps a broken build from hanging).
  bool RunUntil(const std::function<bool()>& pred) {
    std::string why;
    if (UntilOrLatch(
            pred, [this] { Frame(); }, std::chrono::microseconds(0), &why))
      return true;
    ADD_FAILURE() << why;
    return false;
  }

  // A wait for downloads and loads that also ends, as a failure, when the asset error latch is up and
  // pred does not hold: under the latch nothing is fetched again until the player answers it, so the
  // wait could only run out its bound. Tests that expect the latch wait for it by name. False, with
  // the reason in *why, when pred did not come to hold.
  static bool UntilOrLatch(const std::function<bool()>& pred, const std::function<void()>& step,
                           std::chrono::microseconds pause, std::string* why) {
    bool latched = false;
    const bool held = QvTest::StepUntil(
                          [&] {
                            if (pred()) return true;
                            latched = Asset::Error::Active();
                            return latched;
                          },
                          step, pause) >= 0;
    if (held && !latched) return true;
    *why = latched ? "the asset error latch came up: " + Asset::Error::Text() : "the wait ran out its bound";
    return false;
  }

  // Starts the set-up and runs it to its end.
  bool StartSystem() {
    init_ = Asset::System::Init();
    init_.Resume();
    return RunUntil([] { return Asset::System::Active(); });
  }

  void Restart() {
    Asset::System::OnDestroy();
    init_ = Platform::Routine();
  }

  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mut_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  void FailNext(const std::string& path, int times) {
    std::lock_guard<std::mutex> lock(mut_);
    fail_[path] = times;
  }
  void CorruptNext(const std::string& path, int times, std::function<void(std::string&)> how) {
    std::lock_guard<std::mutex> lock(mut_);
    corrupt_[path] = {times, std::move(how)};
  }
  void ServeInstead(const std::string& path, int times, std::vector<uint8_t> bytes) {
    CorruptNext(path, times, [bytes](std::string& body) { body.assign(bytes.begin(), bytes.end()); });
  }

  std::string LocalFile(const char* name) const { return Asset::System::StoragePath() + name; }
  std::vector<uint8_t> ReadLocal(const char* name) const {
    auto v = Platform::Files::ReadAll(LocalFile(name));
    return v ? *v : std::vector<uint8_t>{};
  }

  const Asset::Item& Laid(const std::string& name) const {
    for (const auto& i : items_) {
      if (i.Name == name) return i;
    }
    static Asset::Item none;
    ADD_FAILURE() << "no item " << name;
    return none;
  }
  std::string ItemPath(const std::string& name) const {
    const auto& it = Laid(name);
    return pack_.group_paths[static_cast<size_t>(it.Grp)] + name;
  }
  const std::vector<uint8_t>& Plain(const std::string& name) const {
    for (const auto& g : pack_.groups) {
      for (const auto& f : g) {
        if (f.name == name) return f.bytes;
      }
    }
    static std::vector<uint8_t> none;
    ADD_FAILURE() << "no item " << name;
    return none;
  }

  std::string root_;
  std::string server_dir_;
  AssetPackContent::Pack pack_;
  std::vector<Asset::Item> items_;
  Platform::Routine init_;
  int frames_ = 0;

 private:
  void Serve(const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    std::function<void(std::string&)> how;
    {
      std::lock_guard<std::mutex> lock(mut_);
      ++hits_[path];
      if (auto f = fail_.find(path); f != fail_.end() && f->second > 0) {
        --f->second;
        res.status = 500;
        return;
      }
      if (auto c = corrupt_.find(path); c != corrupt_.end() && c->second.first > 0) {
        --c->second.first;
        how = c->second.second;
      }
    }
    if (path.find("..") != std::string::npos) {
      res.status = 403;
      return;
    }
    auto body = Platform::Files::ReadAll(server_dir_ + "/" + path);
    if (!body) {
      res.status = 404;
      return;
    }
    std::string s(body->begin(), body->end());
    if (how) how(s);
    res.set_content(s, "application/octet-stream");
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mut_;
  std::map<std::string, int> hits_;
  std::map<std::string, int> fail_;
  std::map<std::string, std::pair<int, std::function<void(std::string&)>>> corrupt_;
};

}  // namespace AssetTest
