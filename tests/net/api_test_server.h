#pragma once
// Shared by the server-client tests: one loopback game server for the whole test program (a real
// cpp-httplib server that deciphers each posted form and answers with a scripted envelope), a scripted
// error UI that records the windows it was asked for, and a frame stepper.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_server.h"
#include "platform/io/files.h"
#include "framework/core/task.h"
#include "net/client/aes_manager.h"
#include "net/client/api.h"
#include "net/client/device_info.h"
#include "net/client/error_ui.h"
#include "net/client/network_system.h"
#include "net/records/common_result_data.h"
#include "net/client/server_address.h"
#include "net/user/user_data.h"
#include "net/client/web_utility.h"
#include "net/wire/serializer.h"
#include "platform/host/clock.h"
#include "platform/crypto/base64.h"
#include "platform/io/http.h"
#include "platform/io/preferences.h"
#include "support/wait.h"

namespace NetTest {

// One request as the server saw it.
struct Posted {
  std::string path;
  std::string raw_body;  // the form as posted
  std::map<std::string, std::string> form;
  std::vector<uint8_t> record;  // the MessagePack send record, deciphered; empty when it did not decipher
  bool deciphered = false;
};

// What the server answers.
struct Reply {
  int status = 200;
  std::optional<std::string> raw;  // sent as it stands instead of an envelope
  int32_t result = 0;
  std::vector<uint8_t> record{0x80};  // the reply record (MessagePack), enciphered with the request's iv
  std::optional<std::string> body_override;  // the envelope's "body" as given
  std::string error;
};

inline AESManager::AESType CipherOf(const std::string& path) {
  return path.find("api/get_project_url") != std::string::npos ? AESManager::AESType::PROJECT_MANAGER
                                                               : AESManager::AESType::NORMAL;
}

// Request body: Base64(cipher(Base64(MessagePack))).
inline bool DecipherForm(const std::string& iv, const std::string& body, AESManager::AESType type,
                         std::vector<uint8_t>& record) {
  std::vector<uint8_t> plain;
  if (AESManager::DecryptRJ256(iv, body, type, plain) != AESManager::Error::NONE) return false;
  while (!plain.empty() && plain.back() == 0) plain.pop_back();
  return Platform::Base64::Decode(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()),
                                  record);
}

inline std::string Envelope(const Reply& reply, const std::string& iv, AESManager::AESType type) {
  Network::Api::CommonResultData env;
  env.result = reply.result;
  if (!reply.error.empty()) env.error = reply.error;
  if (reply.body_override) {
    env.body = reply.body_override;
  } else if (reply.result == 0) {
    std::string cipher;
    AESManager::EncryptRJ256(
        iv, std::string_view(reinterpret_cast<const char*>(reply.record.data()), reply.record.size()), type,
        cipher);
    env.body = cipher;
  }
  const std::vector<uint8_t> bytes = Network::Wire::MessagePackSerializer::Serialize(env);
  return std::string(bytes.begin(), bytes.end());
}

class Server {
 public:
  using Script = std::function<Reply(const Posted&)>;

  static Server& Get() {
    static Server* server = new Server();  // lives for the whole program; its thread never joins
    return *server;
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int Port() const { return port_; }

  void SetScript(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = nullptr;
    posted_.clear();
  }
  std::vector<Posted> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_.size();
  }

 private:
  Server() {
    server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    port_ = QvTest::StartLoopback(server_, thread_);
    thread_.detach();
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    Posted p;
    p.path = req.path;
    p.raw_body = req.body;
    for (const auto& [k, v] : req.params) p.form[k] = v;
    const AESManager::AESType type = CipherOf(p.path);
    p.deciphered = DecipherForm(p.form["iv"], p.form["body"], type, p.record);
    Script script;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      posted_.push_back(p);
      script = script_;
    }
    const Reply reply = script ? script(p) : Reply{};
    res.status = reply.status;
    res.set_content(reply.raw ? *reply.raw : Envelope(reply, p.form["iv"], type), "application/x-msgpack");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  Script script_;
  std::vector<Posted> posted_;
};

// The error UI as a test sees it: every window it was asked for, answerable by hand.
class ScriptedUi : public Network::ErrorUi {
 public:
  struct Win : Window {
    bool done = false;
    bool result = false;
    bool Done() const override { return done; }
    bool Result() const override { return result; }
  };
  struct Opened {
    bool api_error = false;
    Text text = Text::NORMAL_ERROR;
    std::string server_text;
    std::shared_ptr<Win> win;
  };
  struct Log {
    std::vector<Opened> windows;
    std::vector<float> music_stops;
    std::vector<float> fades;
    std::vector<std::string> scenes;
    bool busy = false;
  };

  explicit ScriptedUi(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  std::shared_ptr<Window> OpenErrorWindow(Text text) override {
    auto w = std::make_shared<Win>();
    log_->windows.push_back({false, text, {}, w});
    return w;
  }
  std::shared_ptr<Window> OpenApiErrorWindow(std::string_view server_text) override {
    auto w = std::make_shared<Win>();
    log_->windows.push_back({true, Text::NORMAL_ERROR, std::string(server_text), w});
    return w;
  }
  void StopMusic(float s) override { log_->music_stops.push_back(s); }
  void FadeOut(float s) override { log_->fades.push_back(s); }
  bool Busy() const override { return log_->busy; }
  void LoadScene(std::string_view name) override { log_->scenes.emplace_back(name); }

 private:
  std::shared_ptr<Log> log_;
};

// One frame as the host runs it, for the parts the server client uses: HTTP poll, then the task walk.
inline void Frame() {
  Platform::GetClock().Step(1.0 / 60.0);
  Platform::GetClock().BeginFrame();
  Platform::Http::Update();
  Qv::Task::Update();
}

// Frames until pred holds (at least one); a short sleep lets the loopback server answer. A reply comes
// from a real socket, so without `max_frames` a generous wall-clock bound ends the wait, not a frame
// count; with it, at most that many frames (for what the client does by itself once a reply is in).
// Returns the frames run, or -1 when pred never held.
inline int RunUntil(const std::function<bool()>& pred, int max_frames = -1) {
  int frames = 0;
  auto step = [&] {
    Frame();
    ++frames;
  };
  if (max_frames < 0) {
    const int steps =
        QvTest::StepUntil([&] { return frames > 0 && pred(); }, step, std::chrono::milliseconds(1));
    return steps < 0 ? -1 : frames;
  }
  while (frames < max_frames) {
    step();
    if (pred()) return frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

// Server client, user data and a fresh preferences file for each test.
class NetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    Platform::Preferences::SetPathForTest(Platform::Files::DataFolder() + "/net_prefs_" + name +
                                          ".json");
    Platform::Preferences::DeleteAll();
    Server::Get().Reset();
    Network::ServerAddress::SetApiUrlForTest(Server::Get().Base());
    log_ = std::make_shared<ScriptedUi::Log>();
    Network::System::SetErrorUi(std::make_unique<ScriptedUi>(log_));
    Network::DeviceInfo::SetProviderForTest(nullptr);
    Network::System::Init();
    UserData::Init();
  }

  void TearDown() override {
    UserData::OnDestroy();
    Network::System::OnDestroy();
    Network::System::SetErrorUi(std::make_unique<ScriptedUi>(std::make_shared<ScriptedUi::Log>()));
    Network::ServerAddress::SetApiUrlForTest(std::nullopt);
    Server::Get().Reset();
    Platform::Http::Shutdown();
  }

  // Frames until the server has seen n requests and the current post is answered.
  int RunUntilPosted(size_t n) {
    return RunUntil([n] { return Server::Get().Count() >= n; });
  }

  const std::vector<ScriptedUi::Opened>& Windows() const { return log_->windows; }
  std::shared_ptr<ScriptedUi::Log> log_;
};

template <class R>
std::vector<uint8_t> Encode(const R& record) {
  return Network::Wire::MessagePackSerializer::Serialize(record);
}

template <class R>
R Decode(const std::vector<uint8_t>& bytes) {
  auto d = Network::Wire::MessagePackSerializer::Deserialize<R>(bytes);
  return d.value.value_or(R{});
}

}  // namespace NetTest
