#pragma once
// The local development server: answers the game's API the way the real server does (form post of five
// fields, enciphered MessagePack body, plain MessagePack envelope) and serves the development asset packs,
// master data and banners as static files. A test and development tool; never part of the game.
//
//   POST /<method>            an endpoint registered with Handle<Send, Result>(method, handler)
//   GET  /resource/...        <content root>/resource/...  (hash.bin, list.bin, the items)
//   GET  /master/...          <content root>/master/...
//   GET  /banner/...          <content root>/banner/...
//   GET or POST /_dev/fault   switches a fault on for an endpoint (see Fault; fields as named there)
//   anything else             a post to no endpoint, or a GET of an endpoint, gets the API error envelope;
//                             a GET of a missing file a plain 404
//
// Every post of the game is answered by an envelope, also when its form, frame or record is bad. A
// request is known by its frame's (hash, date, iv), which the game keeps through every resend: the reply
// of a request that was carried out is kept with that key, and a resend gets the kept reply byte for byte
// without anything being done again. A request runs in one store transaction, after the requests of the
// same account that came before it.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
  std::string host = "127.0.0.1";  // loopback unless told otherwise
  int port = 8620;                 // 0: any free port (tests)
  std::string content_root;        // folder with resource/, master/ and banner/; empty serves no files
  std::string db_path = ":memory:";
  // What the version check answers. An empty resource version is the one the content names in
  // resource/version (the content builder's, which follows the packs), else "1".
  std::string resource_version;
  std::string master_version = "1";
  std::string package_version = "1.0";
  bool maintenance = false;

  // Connections: a bounded number of workers, enough that a few idle clients do not hold them all, and
  // short read waits. The keep-alive wait stays above the gaps between a client's requests: libcurl
  // reuses a kept connection, and one closed by the server as the next request goes out is lost.
  int workers = 32;
  int keep_alive_seconds = 5;
  int keep_alive_max_count = 50;
  int read_timeout_ms = 2000;
  int write_timeout_ms = 2000;
  // The game's largest form is a few kilobytes; anything past this gets the API error.
  size_t max_form_bytes = 64 * 1024;

  // Kept replies: at most this many, none older than this.
  int64_t reply_window_count = 10000;
  int64_t reply_window_seconds = 24 * 60 * 60;
  // Seconds, for the reply window; tests set their own.
  std::function<int64_t()> clock;
};

// A fault the server plays instead of (or around) its answer, for the next `count` posts to one endpoint.
struct Fault {
  enum class Kind {
    HTTP_STATUS,     // that HTTP status, no body
    EMPTY_BODY,      // status 200 without a body
    JUNK,            // status 200 with bytes that are no envelope
    UNDECIPHERABLE,  // result 0 with a body that does not decipher
    RESULT_CODE,     // the envelope with `result` and `text`, nothing done
    DELAY,           // waits `delay_ms`, then answers as usual
    DROP_BEFORE,     // the connection drops before anything is done
    DROP_AFTER,      // the request is carried out (and its reply kept), then the connection drops
  };
  Kind kind = Kind::HTTP_STATUS;
  int count = 1;
  int status = 500;
  int32_t result = 1004;
  std::string text;
  int delay_ms = 0;
};

// "http_status", "empty_body", "junk", "undecipherable", "result_code", "delay", "drop_before",
// "drop_after".
std::optional<Fault::Kind> FaultKindByName(std::string_view name);

// What one request carried besides its record.
struct Context {
  std::string method;
  std::string user_hash;  // the form's "hash": "" before login
  std::string date;
  int32_t retry = 0;
  Store* store = nullptr;  // inside the request's transaction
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
              // A reply record without fields may have no formatter row; the wire writes it as the
              // empty array all the same.
              raw.record = {0x90};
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

  // Posts received so far, by method, and how many of them were carried out by the handler (a resend
  // answered with its kept reply, a refused frame or a fault that stops the request is not).
  int Calls(const std::string& method) const;
  int Runs(const std::string& method) const;
  // Whether `method` is a registered endpoint.
  bool Known(const std::string& method) const;

  // Replaces the fault of `method` (a fault of count 0 switches it off).
  void SetFault(const std::string& method, const Fault& fault);
  void ClearFaults();
  // Requests a DELAY fault held back and not yet answered; EndDelays lets every held one go on at once
  // (tests end a delay on their own event instead of the clock; Stop ends them too).
  int Delayed() const;
  void EndDelays();

 private:
  struct Endpoint;

  std::optional<Fault> TakeFault(const std::string& method);
  void RegisterControl();
  std::vector<uint8_t> Run(Endpoint& e, const std::string& iv, const std::string& body, Context& context);
  std::mutex& AccountLock(const std::string& hash);
  int64_t Now() const;

  Options options_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  Store store_;
  int port_ = 0;
  std::string error_;
  std::vector<std::unique_ptr<Endpoint>> endpoints_;
  std::mutex faults_mutex_;
  std::map<std::string, Fault> faults_;
  std::array<std::mutex, 64> account_locks_;
  mutable std::mutex delay_mutex_;
  std::condition_variable delay_cv_;
  int delayed_ = 0;          // guarded by delay_mutex_
  uint64_t delay_round_ = 0;  // guarded by delay_mutex_: EndDelays counts it up
};

// Request side, shared with tests: the "body" field back to the MessagePack bytes of the send record.
bool DecodeRequestBody(const std::string& iv, const std::string& body, AESManager::AESType type,
                       std::vector<uint8_t>& message_pack);
// Reply side: the envelope's MessagePack with the record enciphered under the request's iv.
// An envelope with a result other than 0 carries no body.
std::vector<uint8_t> EncodeEnvelope(const RawReply& reply, const std::string& iv, AESManager::AESType type);

}  // namespace DevServer
