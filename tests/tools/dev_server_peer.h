#pragma once
// A peer for the development-server tests that works below the game's client: it posts frames it
// controls (the same frame again, a changed retry, a body of its choice) and hands back the raw reply
// bytes, so that replies can be compared byte for byte.

#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "net/records/common_result_data.h"
#include "net/wire/common_send_data.h"
#include "net/wire/serializer.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace DevPeer {

struct RawAnswer {
  bool connected = false;  // a whole HTTP reply came back
  int status = 0;
  std::string body;
  std::string error;  // why no reply came
};

inline RawAnswer PostForm(int port, const std::string& method, const std::string& form) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(30);
  client.set_read_timeout(60);
  RawAnswer a;
  auto res = client.Post(("/" + method).c_str(), form, "application/x-www-form-urlencoded");
  if (!res) {
    a.error = httplib::to_string(res.error());
    return a;
  }
  a.connected = true;
  a.status = res->status;
  a.body = res->body;
  return a;
}

// One request of the game: its frame stays the same through resends unless a test changes it.
struct Request {
  std::string method;
  Network::Api::CommonSendData frame;
  std::vector<uint8_t> record;
  AESManager::AESType type = AESManager::AESType::NORMAL;

  Request(std::string m, const std::string& hash, std::vector<uint8_t> r,
          AESManager::AESType t = AESManager::AESType::NORMAL)
      : method(std::move(m)), frame(Network::Api::CommonSendData::Make(hash)), record(std::move(r)), type(t) {}

  RawAnswer Post(int port) {
    EXPECT_EQ(frame.SetBody(record, type), AESManager::Error::NONE);
    return PostForm(port, method, frame.FormBody());
  }
};

template <class Send>
std::vector<uint8_t> Bytes(const Send& send) {
  return Network::Wire::MessagePackSerializer::Serialize(send);
}

inline std::optional<Network::Api::CommonResultData> Envelope(const RawAnswer& a) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(a.body.data()), a.body.size());
  auto e = Network::Wire::MessagePackSerializer::Deserialize<Network::Api::CommonResultData>(bytes);
  if (!e.Ok() || !e.value) return std::nullopt;
  return *e.value;
}

inline int32_t Result(const RawAnswer& a) {
  const auto e = Envelope(a);
  return e ? e->result : -1;
}

// The deciphered reply record (zero padding included), empty when there is none.
inline std::vector<uint8_t> Plain(const RawAnswer& a, const Request& r) {
  const auto e = Envelope(a);
  std::vector<uint8_t> plain;
  if (!e || e->result != 0 || !e->body) return plain;
  EXPECT_EQ(AESManager::DecryptRJ256(r.frame.iv, *e->body, r.type, plain), AESManager::Error::NONE);
  return plain;
}

template <class R>
std::optional<R> Record(const RawAnswer& a, const Request& r) {
  const std::vector<uint8_t> plain = Plain(a, r);
  if (plain.empty()) return std::nullopt;
  auto d = Network::Wire::MessagePackSerializer::Deserialize<R>(plain);
  if (!d.Ok() || !d.value) return std::nullopt;
  return *d.value;
}

// A server with every endpoint on a free loopback port.
inline std::unique_ptr<DevServer::Server> StartServer(DevServer::Options options = {}) {
  Network::Wire::RegisterDefaultResolver();
  options.port = 0;
  auto server = std::make_unique<DevServer::Server>(options);
  DevServer::RegisterAll(*server);
  EXPECT_TRUE(server->Start()) << server->Error();
  return server;
}

}  // namespace DevPeer
