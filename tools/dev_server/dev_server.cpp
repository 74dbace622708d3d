#include "tools/dev_server/dev_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/crypto/base64.h"

namespace DevServer {

struct Server::Endpoint {
  std::string method;
  RawHandler handler;
  AESManager::AESType type;
  std::atomic<int> calls{0};
};

bool DecodeRequestBody(const std::string& iv, const std::string& body, AESManager::AESType type,
                       std::vector<uint8_t>& message_pack) {
  message_pack.clear();
  std::vector<uint8_t> inner;
  if (AESManager::DecryptRJ256(iv, body, type, inner) != AESManager::Error::NONE) return false;
  // The cipher's zero padding follows the inner Base64 text.
  while (!inner.empty() && inner.back() == 0) inner.pop_back();
  const std::string_view text(reinterpret_cast<const char*>(inner.data()), inner.size());
  return Platform::Base64::Decode(text, message_pack);
}

std::vector<uint8_t> EncodeEnvelope(const RawReply& reply, const std::string& iv, AESManager::AESType type) {
  Network::Api::CommonResultData envelope;
  envelope.result = reply.result;
  if (reply.result == 0) {
    std::string body;
    const std::string_view plain(reinterpret_cast<const char*>(reply.record.data()), reply.record.size());
    if (AESManager::EncryptRJ256(iv, plain, type, body) == AESManager::Error::NONE) envelope.body = body;
  }
  if (!reply.error.empty()) envelope.error = reply.error;
  return Network::Wire::MessagePackSerializer::Serialize(envelope);
}

Server::Server(Options options) : options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {}

Server::~Server() {
  Stop();
}

std::string Server::BaseUrl() const {
  return "http://" + options_.host + ":" + std::to_string(port_) + "/";
}

void Server::HandleRaw(const std::string& method, RawHandler handler, AESManager::AESType type) {
  auto endpoint = std::make_unique<Endpoint>();
  endpoint->method = method;
  endpoint->handler = std::move(handler);
  endpoint->type = type;
  Endpoint* e = endpoint.get();
  endpoints_.push_back(std::move(endpoint));
  http_->Post("/" + method, [this, e](const httplib::Request& req, httplib::Response& res) {
    e->calls.fetch_add(1);
    const std::string iv = req.get_param_value("iv");
    Context context;
    context.method = e->method;
    context.user_hash = req.get_param_value("hash");
    context.date = req.get_param_value("date");
    context.retry = std::atoi(req.get_param_value("retry").c_str());
    context.store = &store_;
    std::vector<uint8_t> record;
    RawReply reply;
    if (iv.size() != 32 || !DecodeRequestBody(iv, req.get_param_value("body"), e->type, record)) {
      reply = RawReply{1004, {}, "bad request frame"};
    } else {
      reply = e->handler(record, context);
    }
    const std::vector<uint8_t> envelope = EncodeEnvelope(reply, iv, e->type);
    res.set_content(std::string(envelope.begin(), envelope.end()), "application/x-msgpack");
  });
}

int Server::Calls(const std::string& method) const {
  for (const auto& e : endpoints_) {
    if (e->method == method) return e->calls.load();
  }
  return 0;
}

bool Server::Start() {
  if (thread_.joinable()) return true;
  if (!store_.Open(options_.db_path)) {
    error_ = "store: " + store_.Error();
    return false;
  }
  if (!options_.content_root.empty()) {
    // httplib refuses paths that climb out of a mount point.
    for (const char* folder : {"resource", "master", "banner", "web"}) {
      http_->set_mount_point(std::string("/") + folder, options_.content_root + "/" + folder);
    }
  }
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(options_.host);
  } else if (http_->bind_to_port(options_.host, options_.port)) {
    port_ = options_.port;
  } else {
    port_ = -1;
  }
  if (port_ <= 0) {
    error_ = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // A stop that comes before the listener runs is lost, and the listener would then run for ever: wait
  // for it (requests meanwhile wait in the backlog anyway).
  for (int i = 0; i < 5000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void Server::Stop() {
  if (thread_.joinable()) {
    http_->stop();
    thread_.join();
  }
  store_.Close();
}

}  // namespace DevServer
