#include "tools/dev_server/dev_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/crypto/base64.h"
#include "platform/io/files.h"

namespace DevServer {
namespace {

constexpr int32_t kErrorApi = 1004;
constexpr const char* kEnvelopeType = "application/x-msgpack";
// The largest form httplib reads at all; between max_form_bytes and this the API error is answered
// from the handler, past it from the error handler.
constexpr size_t kPayloadLimit = 1024 * 1024;
constexpr const char* kControlPath = "/_dev/fault";
constexpr int kFaultStatusMin = 200;  // below, a reply the client would wait past (1xx) or no status at all
constexpr int kFaultStatusMax = 599;

struct KindName {
  const char* name;
  Fault::Kind kind;
};
constexpr KindName kKindNames[] = {
    {"http_status", Fault::Kind::HTTP_STATUS},
    {"empty_body", Fault::Kind::EMPTY_BODY},
    {"junk", Fault::Kind::JUNK},
    {"undecipherable", Fault::Kind::UNDECIPHERABLE},
    {"result_code", Fault::Kind::RESULT_CODE},
    {"delay", Fault::Kind::DELAY},
    {"drop_before", Fault::Kind::DROP_BEFORE},
    {"drop_after", Fault::Kind::DROP_AFTER},
};

std::vector<uint8_t> ErrorEnvelope(const std::string& text) {
  return EncodeEnvelope(RawReply{kErrorApi, {}, text}, {}, AESManager::AESType::NONE);
}

void SetEnvelope(httplib::Response& res, const std::vector<uint8_t>& envelope) {
  res.status = 200;
  res.set_content(std::string(envelope.begin(), envelope.end()), kEnvelopeType);
}

// A reply whose body never arrives: the headers promise bytes, then the connection closes.
void Drop(httplib::Response& res) {
  res.status = 200;
  res.set_content_provider(
      64, kEnvelopeType, [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
}

// SHA-256 of what the request asks for (its method and record), in hex; the retry count is left out.
std::string RequestDigest(const std::string& method, const std::string& body) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  EVP_DigestUpdate(ctx, method.data(), method.size());
  EVP_DigestUpdate(ctx, "\n", 1);
  EVP_DigestUpdate(ctx, body.data(), body.size());
  EVP_DigestFinal_ex(ctx, out, &n);
  EVP_MD_CTX_free(ctx);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", out[i]);
    hex += two;
  }
  return hex;
}

// The game writes its local time at the start of a request as "yyyyMMddHHmmssfff": 17 digits of a date
// that exists and a time of day. Part of the resend key, so anything else is no frame of the game.
bool DateAsTheGameWritesIt(std::string_view date) {
  if (date.size() != 17) return false;
  for (const char c : date) {
    if (c < '0' || c > '9') return false;
  }
  const auto field = [date](size_t at, size_t digits) {
    int v = 0;
    for (size_t i = at; i < at + digits; ++i) v = v * 10 + (date[i] - '0');
    return v;
  };
  const std::chrono::year_month_day day{std::chrono::year{field(0, 4)},
                                        std::chrono::month{static_cast<unsigned>(field(4, 2))},
                                        std::chrono::day{static_cast<unsigned>(field(6, 2))}};
  // 60 seconds: a leap second, as a clock may show it.
  return day.ok() && field(8, 2) <= 23 && field(10, 2) <= 59 && field(12, 2) <= 60;
}

bool ParseRetry(const std::string& text, int32_t& retry) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, retry);
  return ec == std::errc() && ptr == end && retry >= 0;
}

// The resource version a content folder names: the first line of resource/version when it is a plain
// version text, else "1".
std::string ContentResourceVersion(const std::string& content_root) {
  if (content_root.empty()) return "1";
  const std::optional<std::vector<uint8_t>> bytes =
      Platform::Files::ReadAll(content_root + "/resource/version");
  if (!bytes) return "1";
  std::string version(bytes->begin(), bytes->end());
  version = version.substr(0, version.find_first_of("\r\n"));
  const bool plain =
      !version.empty() && version.size() <= 32 && version != "." && version != ".." &&
      version.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ._-") ==
          std::string::npos;
  return plain ? version : "1";
}

}  // namespace

struct Server::Endpoint {
  std::string method;
  RawHandler handler;
  AESManager::AESType type;
  std::atomic<int> calls{0};
  std::atomic<int> runs{0};
};

std::optional<Fault::Kind> FaultKindByName(std::string_view name) {
  for (const KindName& k : kKindNames) {
    if (name == k.name) return k.kind;
  }
  return std::nullopt;
}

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

int64_t Server::Now() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::mutex& Server::AccountLock(const std::string& hash) {
  return account_locks_[std::hash<std::string>{}(hash) % account_locks_.size()];
}

void Server::SetFault(const std::string& method, const Fault& fault) {
  std::lock_guard lock(faults_mutex_);
  if (fault.count <= 0) {
    faults_.erase(method);
  } else {
    faults_[method] = fault;
  }
}

void Server::ClearFaults() {
  std::lock_guard lock(faults_mutex_);
  faults_.clear();
}

std::optional<Fault> Server::TakeFault(const std::string& method) {
  std::lock_guard lock(faults_mutex_);
  const auto it = faults_.find(method);
  if (it == faults_.end()) return std::nullopt;
  Fault f = it->second;
  if (--it->second.count <= 0) faults_.erase(it);
  return f;
}

// Carries a deciphered request out once: a resend finds its kept reply, anything else runs the handler
// in a transaction that keeps the reply together with the effect.
std::vector<uint8_t> Server::Run(Endpoint& e, const std::string& iv, const std::string& body,
                                 Context& context) {
  std::vector<uint8_t> record;
  if (!DecodeRequestBody(iv, body, e.type, record)) return ErrorEnvelope("bad request frame");
  const RequestKey key{context.user_hash, context.date, iv};
  const std::string digest = RequestDigest(e.method, body);

  std::lock_guard account(AccountLock(context.user_hash));
  Store::Transaction tx(store_);
  if (!tx.Ok()) return ErrorEnvelope("サーバーが混み合っています");
  if (const auto kept = store_.FindReply(key)) {
    if (kept->digest == digest) return kept->envelope;
    return ErrorEnvelope("この要求はすでに別の内容で使われています");
  }
  e.runs.fetch_add(1);
  RawReply reply;
  try {
    reply = e.handler(record, context);
  } catch (const std::exception& ex) {
    // Nothing of a request that failed half-way stays: the transaction rolls back.
    std::fprintf(stderr, "unkai_dev_server: %s: %s\n", e.method.c_str(), ex.what());
    return ErrorEnvelope("サーバーで処理できませんでした");
  }
  std::vector<uint8_t> envelope = EncodeEnvelope(reply, iv, e.type);
  // Refusals change nothing and are not kept: the same request may succeed once the player can afford it.
  if (reply.result != 0) return envelope;
  const int64_t now = Now();
  if (!store_.KeepReply(key, e.method, KeptReply{digest, envelope}, now)) {
    return ErrorEnvelope("サーバーで処理できませんでした");
  }
  store_.PruneReplies(options_.reply_window_count, options_.reply_window_seconds, now);
  if (!tx.Commit()) return ErrorEnvelope("サーバーで処理できませんでした");
  return envelope;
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
    if (req.body.size() > options_.max_form_bytes) {
      SetEnvelope(res, ErrorEnvelope("request too large"));
      return;
    }
    const std::string iv = req.get_param_value("iv");
    Context context;
    context.method = e->method;
    context.user_hash = req.get_param_value("hash");
    context.date = req.get_param_value("date");
    context.store = &store_;
    if (iv.size() != 32 || !DateAsTheGameWritesIt(context.date) ||
        !ParseRetry(req.get_param_value("retry"), context.retry)) {
      SetEnvelope(res, ErrorEnvelope("bad request frame"));
      return;
    }
    const std::optional<Fault> fault = TakeFault(e->method);
    // A delayed request counts as held until it has been answered, its work done.
    struct HeldUntilAnswered {
      Server* server = nullptr;
      ~HeldUntilAnswered() {
        if (!server) return;
        std::lock_guard lock(server->delay_mutex_);
        --server->delayed_;
      }
    } held;
    if (fault) {
      switch (fault->kind) {
        case Fault::Kind::HTTP_STATUS:
          res.status = fault->status;
          res.set_header("X-Dev-Fault", "1");
          return;
        case Fault::Kind::EMPTY_BODY:
          res.status = 200;
          return;
        case Fault::Kind::JUNK:
          res.status = 200;
          res.set_content("\xc1 no envelope \xc1", kEnvelopeType);
          return;
        case Fault::Kind::UNDECIPHERABLE: {
          Network::Api::CommonResultData envelope;
          envelope.result = 0;
          envelope.body = "*** not a cipher text ***";
          SetEnvelope(res, Network::Wire::MessagePackSerializer::Serialize(envelope));
          return;
        }
        case Fault::Kind::RESULT_CODE:
          SetEnvelope(res, EncodeEnvelope(RawReply{fault->result, {}, fault->text}, iv, e->type));
          return;
        case Fault::Kind::DELAY: {
          std::unique_lock lock(delay_mutex_);
          ++delayed_;
          held.server = this;
          const uint64_t round = delay_round_;
          delay_cv_.wait_for(lock, std::chrono::milliseconds(fault->delay_ms),
                             [&] { return delay_round_ != round; });
          break;
        }
        case Fault::Kind::DROP_BEFORE:
          Drop(res);
          return;
        case Fault::Kind::DROP_AFTER:
          break;
      }
    }
    const std::vector<uint8_t> envelope = Run(*e, iv, req.get_param_value("body"), context);
    if (fault && fault->kind == Fault::Kind::DROP_AFTER) {
      Drop(res);
      return;
    }
    SetEnvelope(res, envelope);
  });
  // The game only posts; a GET (a browser, a mistyped tool) still gets an envelope that says so.
  http_->Get("/" + method, [](const httplib::Request&, httplib::Response& res) {
    SetEnvelope(res, ErrorEnvelope("API methods are posted, not fetched"));
  });
}

bool Server::Known(const std::string& method) const {
  return std::any_of(endpoints_.begin(), endpoints_.end(),
                     [&method](const auto& e) { return e->method == method; });
}

int Server::Calls(const std::string& method) const {
  for (const auto& e : endpoints_) {
    if (e->method == method) return e->calls.load();
  }
  return 0;
}

int Server::Runs(const std::string& method) const {
  for (const auto& e : endpoints_) {
    if (e->method == method) return e->runs.load();
  }
  return 0;
}

bool Server::Start() {
  if (thread_.joinable()) return true;
  if (!store_.Open(options_.db_path)) {
    error_ = "store: " + store_.Error();
    return false;
  }
  store_.PruneReplies(options_.reply_window_count, options_.reply_window_seconds, Now());
  if (options_.resource_version.empty())
    options_.resource_version = ContentResourceVersion(options_.content_root);
  if (!options_.content_root.empty()) {
    // httplib refuses paths that climb out of a mount point.
    for (const char* folder : {"resource", "master", "banner", "web"}) {
      http_->set_mount_point(std::string("/") + folder, options_.content_root + "/" + folder);
    }
  }
  const int workers = options_.workers > 0 ? options_.workers : 1;
  http_->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
  http_->set_keep_alive_timeout(options_.keep_alive_seconds);
  http_->set_keep_alive_max_count(static_cast<size_t>(std::max(1, options_.keep_alive_max_count)));
  http_->set_read_timeout(options_.read_timeout_ms / 1000, (options_.read_timeout_ms % 1000) * 1000);
  http_->set_write_timeout(options_.write_timeout_ms / 1000, (options_.write_timeout_ms % 1000) * 1000);
  http_->set_payload_max_length(kPayloadLimit);
  // Headers and body go out in separate writes; without this each reply waits on the peer's delayed ack.
  http_->set_tcp_nodelay(true);
  // Whatever goes wrong in a post of the game, the game gets an envelope it can act on.
  http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    SetEnvelope(res, ErrorEnvelope("サーバーで処理できませんでした"));
  });
  http_->set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // A missing file stays a plain 404 for the downloads; a post (or any other sending method) to a path
        // that is no endpoint gets the API error, so a client with a mistyped method shows why.
        const bool fetch = req.method == "GET" || req.method == "HEAD";
        if (fetch || (res.status != 400 && res.status != 404 && res.status != 413 && res.status != 500))
          return httplib::Server::HandlerResponse::Unhandled;
        // The error handler also sees the statuses the fault switches chose, and the switch's own refusals.
        if (res.get_header_value("X-Dev-Fault") == "1" || req.path == kControlPath)
          return httplib::Server::HandlerResponse::Unhandled;
        const char* text = res.status == 413   ? "request too large"
                           : res.status == 404 ? "no such API method"
                                               : "bad request";
        SetEnvelope(res, ErrorEnvelope(text));
        return httplib::Server::HandlerResponse::Handled;
      }));
  RegisterControl();
  // httplib listens with a backlog of 5, which drops connections when many clients come at once; the
  // socket is caught here and listened on again with the system's limit once it is bound.
  int listen_fd = -1;
  http_->set_socket_options([&listen_fd](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_fd = sock;
  });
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
  if (listen_fd >= 0) ::listen(listen_fd, SOMAXCONN);
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // A stop that comes before the listener runs is lost, and the listener would then run for ever: wait
  // for it (requests meanwhile wait in the backlog anyway).
  for (int i = 0; i < 5000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// The fault switch over HTTP, for a person trying the game by hand:
//   /_dev/fault?method=gacha/lottery&kind=drop_after&count=1   (status, result, text, delay_ms too)
void Server::RegisterControl() {
  const auto control = [this](const httplib::Request& req, httplib::Response& res) {
    // A switch that could never fire, or one that would answer something no HTTP client reads, is refused
    // with the reason rather than taken with an "ok".
    const auto refuse = [&res](const std::string& why) {
      res.status = 400;
      res.set_content(why + "\n", "text/plain");
    };
    const auto kind = FaultKindByName(req.get_param_value("kind"));
    const std::string method = req.get_param_value("method");
    if (!kind || method.empty()) {
      refuse(
          "method and kind (http_status, empty_body, junk, undecipherable, result_code, delay, "
          "drop_before, drop_after) are needed");
      return;
    }
    if (!Known(method)) {
      refuse("no such API method: " + method);
      return;
    }
    Fault f;
    f.kind = *kind;
    bool numbers_ok = true;
    std::string bad;
    const auto number = [&](const char* name, int fallback) {
      if (!req.has_param(name)) return fallback;
      int v = 0;
      const std::string text = req.get_param_value(name);
      const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        numbers_ok = false;
        bad = name;
      }
      return v;
    };
    f.count = number("count", 1);
    f.status = number("status", 500);
    f.result = number("result", 1004);
    f.delay_ms = std::clamp(number("delay_ms", 0), 0, 60000);
    f.text = req.get_param_value("text");
    if (!numbers_ok) {
      refuse(bad + " is not a number");
      return;
    }
    if (f.count < 0) {
      refuse("count is 0 (off) or more");
      return;
    }
    if (f.status < kFaultStatusMin || f.status > kFaultStatusMax) {
      refuse("status is an HTTP status from " + std::to_string(kFaultStatusMin) + " to " +
             std::to_string(kFaultStatusMax));
      return;
    }
    SetFault(method, f);
    res.set_content("ok\n", "text/plain");
  };
  http_->Get(kControlPath, control);
  http_->Post(kControlPath, control);
}

int Server::Delayed() const {
  std::lock_guard lock(delay_mutex_);
  return delayed_;
}

void Server::EndDelays() {
  {
    std::lock_guard lock(delay_mutex_);
    ++delay_round_;
  }
  delay_cv_.notify_all();
}

void Server::Stop() {
  EndDelays();  // a held request must not keep the stop waiting for its delay
  if (thread_.joinable()) {
    http_->stop();
    thread_.join();
  }
  store_.Close();
}

}  // namespace DevServer
