#pragma once
// Platform::Http: the game's HTTP client. libcurl's multi interface, polled once per frame by the host
// (Host::RunFrame calls Http::Update right after the SDL events), so no thread of its own: a transfer
// only makes progress inside Update, and its state changes are seen by game code in the same frame.
//
// Transfers are shared handles: the caller polls Done()/Failed() once per frame and may drop the handle
// at any time (dropping or Cancel() frees the curl transfer). TLS peers and host names are always
// verified. Bodies are capped (MaxBodyBytes) so a hostile server can't make us allocate without bound.
//
// Plain http: a transfer that starts on https follows redirects to https only. Development builds speak
// plain http to any host; a release build only to loopback (the local servers of tests and tools), so
// nothing the game sends or fetches crosses the network unencrypted.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class HttpTransfer {
 public:
  enum class State { RUNNING, DONE, FAILED };

  State GetState() const { return state_; }
  bool Done() const { return state_ == State::DONE; }
  bool Failed() const { return state_ == State::FAILED; }
  bool Finished() const { return state_ != State::RUNNING; }

  // Empty while running or after success; the transport's error text after a failure ("Couldn't connect
  // to server", "body too large", ...). A reply with status 404 is not a failure: see Status().
  const std::string& Error() const { return error_; }
  // The HTTP status of a finished transfer (0 while running or when nothing came back).
  int Status() const { return status_; }
  const std::vector<uint8_t>& Body() const { return body_; }
  std::vector<uint8_t> TakeBody() { return std::move(body_); }
  // 0..1 from the content length while receiving; 1 once done. 0 when the length is unknown.
  float Progress() const;
  size_t Received() const { return body_.size(); }
  const std::string& Url() const { return url_; }

  // Stops the transfer and frees it; a running one ends FAILED with "cancelled". Safe to call twice.
  void Cancel();

  ~HttpTransfer();

 private:
  friend class Http;
  friend struct HttpDetail;
  HttpTransfer() = default;

  std::string url_;
  State state_ = State::RUNNING;
  std::string error_;
  int status_ = 0;
  std::vector<uint8_t> body_;
  uint64_t expected_ = 0;
  size_t max_body_ = 0;
  bool https_only_ = false;  // started on https: every hop stays on it
  std::string post_;      // the form body, kept alive for curl
  void* easy_ = nullptr;  // CURL*, owned
  void* headers_ = nullptr;
};

class Http {
 public:
  using Field = std::pair<std::string, std::string>;

  // GET of a whole file. `max_body` lowers the cap for this transfer (a file of known size): a longer
  // body fails with "body too large" as soon as it passes the cap, not after it has all arrived.
  static std::shared_ptr<HttpTransfer> Get(const std::string& url, size_t max_body = SIZE_MAX);
  // POST of a URL-encoded form body made by the caller ("application/x-www-form-urlencoded").
  static std::shared_ptr<HttpTransfer> PostForm(const std::string& url, std::string encoded_body);

  // Advances every transfer; called once per frame by the host, and by tests that drive frames by hand.
  static void Update();

  // Whether the device has any network at all. True on the desktop unless a test says otherwise.
  static bool NetworkReachable();
  static void SetNetworkReachableForTest(bool reachable);

  // Largest body accepted per transfer (default 256 MiB); a larger reply fails with "body too large".
  static void SetMaxBodyBytes(size_t bytes);
  static size_t MaxBodyBytes();

  // Whether plain http may go to any host (development builds) or only to loopback (release builds).
  static bool PlainHttpToAnyHost();
  // Tests of the release rule in a development build, and back.
  static void SetPlainHttpToAnyHostForTest(bool any);
  // 127.0.0.0/8, ::1 and "localhost", as a URL's host or as a peer address.
  static bool IsLoopbackHost(std::string_view host);
  // The host part of an http(s) URL (brackets of an IPv6 literal removed); empty when there is none.
  static std::string UrlHost(std::string_view url);

  // Tests: the certificate authorities trusted for https (empty: the system's).
  static void SetCaFileForTest(std::string path);

  // Seconds a transfer may move nothing before it fails (60; tests of a stalled server shorten it).
  static void SetStallSecondsForTest(long seconds);
  static long StallSeconds();

  // Transfers that have not finished yet.
  static size_t ActiveCount();

  // Cancels everything and frees libcurl. Called by Host::Shutdown; safe to call twice or before use.
  static void Shutdown();
};

}  // namespace Platform
