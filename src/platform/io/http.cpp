/*
 * Runs HTTP transfers on one libcurl multi handle. The public calls forward to a single shared
 * state object, whose Start checks the URL, sets up a curl easy handle and puts the transfer on
 * the active list. Update then drives the sockets: curl calls back to append body bytes or to vet
 * a peer, and finished transfers get their status and state before they are detached. The active
 * list and curl hold raw pointers while callers own the transfers, so the destructor detaches too.
 * Nothing here locks.
 */
#include "platform/io/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>

namespace Platform {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

#if defined(QV_DEVELOP)
constexpr bool kPlainHttpToAnyHost = true;
#else
constexpr bool kPlainHttpToAnyHost = false;
#endif

}  // namespace

// Everything the client shares: the multi handle and the transfers in it. Main thread only.
struct HttpDetail {
  CURLM* multi = nullptr;
  std::vector<HttpTransfer*> active;
  // Read when a transfer starts, so a change leaves the running ones with their old cap.
  size_t max_body = size_t{256} << 20;
  bool reachable = true;
  // Set only on success, so a failed global init is tried again by the next Start. It stays set
  // through Shutdown.
  bool global_ready = false;
  bool plain_any = kPlainHttpToAnyHost;
  std::string ca_file;
  long stall_seconds = 60;

  static HttpDetail& Get() {
    static HttpDetail d;
    return d;
  }

  bool EnsureMulti() {
    if (multi != nullptr) return true;
    if (!global_ready) {
      if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
      global_ready = true;
    }
    multi = curl_multi_init();
    return multi != nullptr;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    // The room left is found by subtraction so that no sum can overflow; the first test keeps that
    // subtraction from wrapping. With a cap of 100 and 90 bytes held, 10 more pass and 11 fail.
    if (n > t->max_body_ || t->body_.size() > t->max_body_ - n) {
      t->error_ = "body too large";
      return 0;  // makes curl end the transfer with a write error
    }
    t->body_.insert(t->body_.end(), data, data + n);
    return n;
  }

  // Before each connection, redirects included: plain http only to a loopback peer, refused before a
  // packet goes to any other host. The address is the one about to be dialled; the URL is the request's
  // own (after a redirect, the target).
  static curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<HttpTransfer*>(user);
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = nullptr;
    if (address->family == AF_INET)
      raw = &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr;
    else if (address->family == AF_INET6)
      raw = &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr;
    // An address of another family leaves raw null and counts as not loopback.
    const bool loopback = raw != nullptr && inet_ntop(address->family, raw, text, sizeof text) != nullptr &&
                          Http::IsLoopbackHost(text);
    if (!loopback) {
      const char* url = nullptr;
      if (curl_easy_getinfo(static_cast<CURL*>(t->easy_), CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK ||
          url == nullptr || !StartsWithNoCase(url, "https://")) {
        t->error_ = "plain http refused (not loopback)";
        return CURL_SOCKET_BAD;
      }
    }
    // SOCK_CLOEXEC keeps the socket from leaking into programs this process starts.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  }

  // Before each request, redirects included, the same rule again on the connection made (a reused one
  // included). Nothing has been sent on it yet.
  static int OnPrerequest(void* user, char* primary_ip, char*, int, int) {
    auto* t = static_cast<HttpTransfer*>(user);
    const char* scheme = nullptr;
    if (curl_easy_getinfo(static_cast<CURL*>(t->easy_), CURLINFO_SCHEME, &scheme) != CURLE_OK ||
        scheme == nullptr) {
      t->error_ = "plain http refused (unknown scheme)";
      return CURL_PREREQFUNC_ABORT;
    }
    if (StartsWithNoCase(scheme, "https")) return CURL_PREREQFUNC_OK;
    if (primary_ip != nullptr && Http::IsLoopbackHost(primary_ip)) return CURL_PREREQFUNC_OK;
    t->error_ = "plain http refused (not loopback)";
    return CURL_PREREQFUNC_ABORT;
  }

  // Frees the curl side of a transfer and takes it off the active list.
  void Detach(HttpTransfer* t) {
    // The easy handle leaves the multi handle before it is freed, as curl requires. The nulled
    // pointers make a second call harmless, which matters because the destructor detaches
    // transfers that already finished.
    if (t->easy_ != nullptr) {
      if (multi != nullptr) curl_multi_remove_handle(multi, static_cast<CURL*>(t->easy_));
      curl_easy_cleanup(static_cast<CURL*>(t->easy_));
      t->easy_ = nullptr;
    }
    if (t->headers_ != nullptr) {
      // Freed after the easy handle, because curl uses the list without copying it.
      curl_slist_free_all(static_cast<curl_slist*>(t->headers_));
      t->headers_ = nullptr;
    }
    active.erase(std::remove(active.begin(), active.end(), t), active.end());
  }

  // The first error wins: "body too large" or a refusal set in a callback is kept over the general
  // curl text that Update passes later.
  static void Fail(HttpTransfer* t, std::string why) {
    t->state_ = HttpTransfer::State::FAILED;
    if (t->error_.empty()) t->error_ = std::move(why);
  }

  // Never returns null: a transfer that can't start comes back already FAILED. A null form means
  // GET, otherwise POST.
  std::shared_ptr<HttpTransfer> Start(const std::string& url, const std::string* form, size_t cap) {
    std::shared_ptr<HttpTransfer> t(new HttpTransfer());
    t->url_ = url;
    t->max_body_ = std::min(max_body, cap);
    t->https_only_ = StartsWithNoCase(url, "https://");
    const bool plain = !t->https_only_ && StartsWithNoCase(url, "http://");
    // An early refusal by the name in the URL, before any curl handle exists. A name may resolve
    // to any address, so the socket callbacks below test the real peer as well.
    if (plain && !plain_any && !Http::IsLoopbackHost(Http::UrlHost(url))) {
      Fail(t.get(), "plain http refused (not loopback)");
      return t;
    }
    if (!EnsureMulti()) {
      Fail(t.get(), "HTTP client could not start");
      return t;
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
      Fail(t.get(), "HTTP client could not start");
      return t;
    }
    // Stored at once, because the callbacks and Detach reach the curl handle through the transfer.
    t->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, t->url_.c_str());
    // Only the web's own protocols, also after a redirect: no file://, no gopher, nothing local.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A transfer that began encrypted never continues in the clear.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, t->https_only_ ? "https" : "http,https");
    // Needed only for transfers that begin unencrypted; the redirect protocols above already hold
    // the others to https.
    if (!t->https_only_ && !plain_any) {
      curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &HttpDetail::OnOpenSocket);
      curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, t.get());
      curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpDetail::OnPrerequest);
      curl_easy_setopt(easy, CURLOPT_PREREQDATA, t.get());
    }
    if (!ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca_file.c_str());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    // A transfer that moves nothing for a minute is dead; the game then shows its retry window.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stall_seconds);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 64L * 1024L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "unkai_run/1.0");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpDetail::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    // The empty value removes the header, so a larger post isn't held up waiting for the server's
    // "100 Continue".
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    if (form != nullptr) {
      t->post_ = *form;
      headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // Curl keeps only this pointer, so the body must live in the transfer: the caller's string
      // is gone once PostForm returns. post_ must not change while the transfer runs.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->post_.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post_.size()));
    } else {
      // Asset hosts may sit behind a redirect; a form post never follows one (it would turn into a GET).
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    }
    // Handed to the transfer before the add below, so Detach frees the list if that fails.
    t->headers_ = headers;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      Detach(t.get());
      Fail(t.get(), "HTTP client could not start");
      return t;
    }
    active.push_back(t.get());
    return t;
  }

  void Update() {
    if (multi == nullptr || active.empty()) return;
    int running = 0;
    // Does what can be done without blocking and returns, so a transfer advances only as often as
    // Update is called.
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      HttpTransfer* t = nullptr;
      // The private pointer set in Start leads from the curl handle back to its transfer.
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (t == nullptr) continue;
      long code = 0;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &code);
      // Stored for failures too: a reply cut off in its body can be FAILED with status 200. It
      // stays 0 when no response arrived.
      t->status_ = static_cast<int>(code);
      if (msg->data.result == CURLE_OK) {
        t->state_ = HttpTransfer::State::DONE;
      } else {
        Fail(t, curl_easy_strerror(msg->data.result));
      }
      // Must come last, since the message and its easy handle are not valid after the removal.
      Detach(t);
    }
    // Content lengths of the ones still running, for their progress.
    for (HttpTransfer* t : active) {
      curl_off_t length = -1;
      if (curl_easy_getinfo(static_cast<CURL*>(t->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
              CURLE_OK &&
          length > 0) {
        t->expected_ = static_cast<uint64_t>(length);
      }
    }
  }

  // Transfers still held by callers end as FAILED. Each Detach shortens the list, which ends the
  // loop, and the multi handle is freed only once it is empty. A later Start makes a new one.
  void Shutdown() {
    while (!active.empty()) {
      HttpTransfer* t = active.back();
      Detach(t);
      Fail(t, "cancelled");
    }
    if (multi != nullptr) curl_multi_cleanup(multi);
    multi = nullptr;
  }
};

float HttpTransfer::Progress() const {
  if (state_ == State::DONE) return 1.0f;
  if (expected_ == 0) return 0.0f;
  // 50 bytes of an announced 200 give 0.25; the clamp below covers a body that outgrows the
  // announced length.
  const double p = static_cast<double>(body_.size()) / static_cast<double>(expected_);
  return static_cast<float>(std::min(1.0, p));
}

// A transfer that already finished keeps its state and error; bytes received so far stay in the
// body either way.
void HttpTransfer::Cancel() {
  HttpDetail::Get().Detach(this);
  if (state_ == State::RUNNING) HttpDetail::Fail(this, "cancelled");
}

HttpTransfer::~HttpTransfer() {
  HttpDetail::Get().Detach(this);
}

std::shared_ptr<HttpTransfer> Http::Get(const std::string& url, size_t max_body) {
  return HttpDetail::Get().Start(url, nullptr, max_body);
}

std::shared_ptr<HttpTransfer> Http::PostForm(const std::string& url, std::string encoded_body) {
  // Passing the parameter's address is enough, as Start copies the form before returning. SIZE_MAX
  // leaves only the shared cap.
  return HttpDetail::Get().Start(url, &encoded_body, SIZE_MAX);
}

bool Http::PlainHttpToAnyHost() {
  return HttpDetail::Get().plain_any;
}

void Http::SetPlainHttpToAnyHostForTest(bool any) {
  HttpDetail::Get().plain_any = any;
}

void Http::SetCaFileForTest(std::string path) {
  HttpDetail::Get().ca_file = std::move(path);
}

void Http::SetStallSecondsForTest(long seconds) {
  // Zero or less restores the default of 60. Transfers already started keep their value.
  HttpDetail::Get().stall_seconds = seconds > 0 ? seconds : 60;
}

long Http::StallSeconds() {
  return HttpDetail::Get().stall_seconds;
}

bool Http::IsLoopbackHost(std::string_view host) {
  std::string h(host);
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (h == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, h.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  // An IPv4 loopback address written as IPv6 (::ffff:127.x.y.z).
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

std::string Http::UrlHost(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    // An unclosed bracket gives an empty host, which IsLoopbackHost rejects.
    return close == std::string_view::npos ? std::string() : std::string(rest.substr(1, close - 1));
  }
  return std::string(rest.substr(0, rest.find(':')));
}

void Http::Update() {
  HttpDetail::Get().Update();
}

bool Http::NetworkReachable() {
  // Only a flag for callers to ask; Start doesn't consult it.
  return HttpDetail::Get().reachable;
}

void Http::SetNetworkReachableForTest(bool reachable) {
  HttpDetail::Get().reachable = reachable;
}

void Http::SetMaxBodyBytes(size_t bytes) {
  HttpDetail::Get().max_body = bytes;
}

size_t Http::MaxBodyBytes() {
  return HttpDetail::Get().max_body;
}

size_t Http::ActiveCount() {
  // Transfers refused in Start were never listed and don't count.
  return HttpDetail::Get().active.size();
}

void Http::Shutdown() {
  HttpDetail::Get().Shutdown();
}

}  // namespace Platform
