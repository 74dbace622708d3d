#pragma once
// The local development server: answers the game's API the way the real server does (form post of five
// fields, enciphered MessagePack body, plain MessagePack envelope) and serves the development asset packs,
// master data and banners as static files. A test and development tool; never part of the game.
//
//   POST /<method>            an endpoint registered with Handle<Send, Result>(method, handler)
//   GET  /resource/...        <content root>/resource/...  (hash.bin, list.bin, the items)
//   GET  /master/...          <content root>/master/...
//   GET  /banner/...          <content root>/banner/...
//
// The handler runs on one of the server's threads; the store serialises its own access.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "net/client/aes_manager.h"
#include "net/records/common_result_data.h"
#include "net/wire/serializer.h"
#include "tools/dev_server/store.h"

namespace httplib {
class Server;
}

namespace DevServer {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8620;           // 0: any free port (tests)
  std::string content_root;  // folder with resource/, master/ and banner/; empty serves no files
  std::string db_path = ":memory:";
  // What the version check answers.
  std::string resource_version = "1";
  std::string master_version = "1";
  std::string package_version = "1.0";
  bool maintenance = false;
};

// What one request carried besides its record.
struct Context {
  std::string method;
  std::string user_hash;  // the form's "hash": "" before login
  std::string date;
  int32_t retry = 0;
  Store* store = nullptr;
};

// A handler's answer: a result code, the reply record with result 0, the text of an API error (1004).
template <class R>
struct Reply {
  int32_t result = 0;
  std::optional<R> record;
  std::string error;

  static Reply Ok(R r) { return Reply{0, std::move(r), {}}; }
  static Reply Code(int32_t code, std::string text = {}) {
    return Reply{code, std::nullopt, std::move(text)};
  }
};

// The envelope the server sends, before MessagePack.
struct RawReply {
  int32_t result = 0;
  std::vector<uint8_t> record;  // MessagePack of the reply record (enciphered on the way out)
  std::string error;
};

class Server {
 public:
  using RawHandler = std::function<RawReply(std::span<const uint8_t> send_record, Context&)>;

  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds, opens the store and serves on a thread of its own. False (see Error) when either fails.
  bool Start();
  void Stop();
  int Port() const { return port_; }
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>/"
  const std::string& Error() const { return error_; }
  Store& Db() { return store_; }
  const Options& GetOptions() const { return options_; }

  // Registers an endpoint: the send record is decoded into Send (a record that does not decode gets an
  // API error without reaching the handler), the reply record is encoded from Result.
  template <class Send, class Result>
  void Handle(const std::string& method, std::function<Reply<Result>(const Send&, Context&)> handler,
              AESManager::AESType type = AESManager::AESType::NORMAL) {
    HandleRaw(
        method,
        [handler = std::move(handler)](std::span<const uint8_t> bytes, Context& context) -> RawReply {
          Network::Wire::Decoded<Send> decoded =
              Network::Wire::MessagePackSerializer::Deserialize<Send>(bytes);
          if (!decoded.Ok()) return RawReply{1004, {}, "bad request record"};
          const Send send = decoded.value ? *decoded.value : Send{};
          Reply<Result> reply = handler(send, context);
          RawReply raw{reply.result, {}, reply.error};
          if (reply.result == 0 && reply.record) {
            if constexpr (std::tuple_size_v<decltype(Result::WireFields())> == 0) {
              // A reply the game never decodes has no formatter row: it travels as the empty map.
              raw.record = {0x80};
            } else {
              raw.record = Network::Wire::MessagePackSerializer::Serialize(*reply.record);
              if (raw.record.empty()) return RawReply{1004, {}, "no formatter for the reply record"};
            }
          }
          return raw;
        },
        type);
  }
  void HandleRaw(const std::string& method, RawHandler handler,
                 AESManager::AESType type = AESManager::AESType::NORMAL);

  // Requests answered so far, by method (for tests).
  int Calls(const std::string& method) const;

 private:
  struct Endpoint;

  Options options_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  Store store_;
  int port_ = 0;
  std::string error_;
  std::vector<std::unique_ptr<Endpoint>> endpoints_;
};

// Request side, shared with tests: the "body" field back to the MessagePack bytes of the send record.
bool DecodeRequestBody(const std::string& iv, const std::string& body, AESManager::AESType type,
                       std::vector<uint8_t>& message_pack);
// Reply side: the envelope's MessagePack with the record enciphered under the request's iv.
std::vector<uint8_t> EncodeEnvelope(const RawReply& reply, const std::string& iv, AESManager::AESType type);

}  // namespace DevServer
