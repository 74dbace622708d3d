// What the HTTP client lets through: plain http only where it may go, https transfers that stay on
// https across redirects, and bodies cut off at their transfer's cap. Real servers on this machine: a
// TLS one on loopback with a certificate made for the test, a plain one on every interface so a
// non-loopback address of this machine can stand for "somewhere else".

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/io/files.h"
#include "platform/io/http.h"
#include "support/loopback_server.h"
#include "support/wait.h"

namespace {

using Platform::Http;
using Platform::HttpTransfer;

TEST(HttpPolicy, UrlHostsAndLoopback) {
  struct Case {
    const char* url;
    const char* host;
    bool loopback;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8620/x", "127.0.0.1", true},
      {"http://127.9.8.7/", "127.9.8.7", true},
      {"http://LOCALHOST:1/", "LOCALHOST", true},
      {"http://[::1]:9/a", "::1", true},
      {"http://[::ffff:127.0.0.1]/", "::ffff:127.0.0.1", true},
      {"http://user@127.0.0.1/", "127.0.0.1", true},
      {"http://127.0.0.1@evil.example/", "evil.example", false},
      {"http://127.evil.example/", "127.evil.example", false},
      {"http://128.0.0.1/", "128.0.0.1", false},
      {"http://192.0.2.2:8620/", "192.0.2.2", false},
      {"http://[::2]/", "::2", false},
      {"http://localhost.example/", "localhost.example", false},
      {"no scheme", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Http::UrlHost(c.url), c.host) << c.url;
    EXPECT_EQ(Http::IsLoopbackHost(Http::UrlHost(c.url)), c.loopback) << c.url;
  }
}

// An IPv4 address of this machine that is not loopback, or "" when it has none.
std::string OutsideAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  for (ifaddrs* a = list; a != nullptr && found.empty(); a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
    if (!Http::IsLoopbackHost(text)) found = text;
  }
  freeifaddrs(list);
  return found;
}

// A self-signed certificate for 127.0.0.1, written as PEM files; it is also the one trusted authority.
bool WriteCertificate(const std::string& cert_path, const std::string& key_path) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("prime256v1"), &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  if (!key || !cert) return false;
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return false;
    X509_add_ext(cert.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return false;
  FILE* c = std::fopen(cert_path.c_str(), "w");
  FILE* k = std::fopen(key_path.c_str(), "w");
  const bool ok = c != nullptr && k != nullptr && PEM_write_X509(c, cert.get()) == 1 &&
                  PEM_write_PrivateKey(k, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (c != nullptr) std::fclose(c);
  if (k != nullptr) std::fclose(k);
  return ok;
}

class HttpPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = Platform::Files::DataFolder();
    cert_ = dir + "/http_policy_cert.pem";
    key_ = dir + "/http_policy_key.pem";
    ASSERT_TRUE(WriteCertificate(cert_, key_));
    Http::SetCaFileForTest(cert_);
    outside_ = OutsideAddress();

    auto hello = [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "application/octet-stream");
    };
    plain_.Get("/small", hello);
    plain_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(size_t{4} << 20, 'b'), "application/octet-stream");
    });
    plain_.Get("/to-outside", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://" + outside_ + ":" + std::to_string(plain_port_) + "/small");
    });
    plain_.Get("/to-target", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(redirect_mutex_);
      res.set_redirect((req.has_param("tls") ? "https://" : "http://") + redirect_target_);
    });
    QvTest::SetPatientTimeouts(plain_);
    plain_port_ = plain_.bind_to_any_port("0.0.0.0");
    ASSERT_GT(plain_port_, 0);
    plain_thread_ = std::thread([this] { plain_.listen_after_bind(); });

    tls_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
    ASSERT_TRUE(tls_->is_valid());
    tls_->Get("/small", hello);
    tls_->Get("/to-plain", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(PlainUrl("/small"));
    });
    tls_->Get("/to-tls", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(TlsUrl("/small"));
    });
    tls_port_ = QvTest::StartLoopback(*tls_, tls_thread_);
    ASSERT_GT(tls_port_, 0);
    QvTest::StepUntil([this] { return plain_.is_running(); }, [] {}, std::chrono::milliseconds(1));
  }

  void TearDown() override {
    Http::Shutdown();
    Http::SetCaFileForTest("");
    Http::SetPlainHttpToAnyHostForTest(any_host_before_);
    plain_.stop();
    if (plain_thread_.joinable()) plain_thread_.join();
    if (tls_) tls_->stop();
    if (tls_thread_.joinable()) tls_thread_.join();
  }

  std::string PlainUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(plain_port_) + path;
  }
  std::string TlsUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(tls_port_) + path;
  }

  // Polls as the host does once per frame, until the transfer ends (a generous bound on real sockets).
  static std::shared_ptr<HttpTransfer> Run(std::shared_ptr<HttpTransfer> t) {
    const QvTest::SocketWait wait;
    while (!t->Finished() && !wait.Expired()) {
      Http::Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(t->Finished()) << t->Url();
    return t;
  }
  static std::string Text(const HttpTransfer& t) { return std::string(t.Body().begin(), t.Body().end()); }

  const bool any_host_before_ = Http::PlainHttpToAnyHost();
  std::string cert_, key_, outside_;
  httplib::Server plain_;
  std::unique_ptr<httplib::SSLServer> tls_;
  std::thread plain_thread_, tls_thread_;
  int plain_port_ = 0, tls_port_ = 0;
  std::mutex redirect_mutex_;
  std::string redirect_target_;  // host:port/path of /to-target's redirect
};

TEST_F(HttpPolicyTest, AnHttpsTransferFollowsHttpsOnly) {
  for (const bool any_host : {true, false}) {
    Http::SetPlainHttpToAnyHostForTest(any_host);
    auto direct = Run(Http::Get(TlsUrl("/small")));
    ASSERT_TRUE(direct->Done()) << direct->Error();
    EXPECT_EQ(Text(*direct), "hello");
    auto tls_hop = Run(Http::Get(TlsUrl("/to-tls")));
    ASSERT_TRUE(tls_hop->Done()) << tls_hop->Error();
    EXPECT_EQ(Text(*tls_hop), "hello");
    // Down to plain http, even to this machine: refused, nothing of the plain reply arrives.
    auto down = Run(Http::Get(TlsUrl("/to-plain")));
    EXPECT_TRUE(down->Failed()) << any_host;
    EXPECT_NE(Text(*down), "hello");
  }
}

TEST_F(HttpPolicyTest, ReleaseRuleSpeaksPlainHttpToLoopbackOnly) {
  if (outside_.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
  const std::string outside = "http://" + outside_ + ":" + std::to_string(plain_port_) + "/small";
  struct Case {
    bool any_host;
    std::string url;
    bool done;
  };
  const Case cases[] = {
      {false, PlainUrl("/small"), true},
      {false, outside, false},
      {false, PlainUrl("/to-outside"), false},  // a redirect does not take it elsewhere either
      {true, outside, true},
      {true, PlainUrl("/to-outside"), true},
  };
  for (const Case& c : cases) {
    Http::SetPlainHttpToAnyHostForTest(c.any_host);
    auto t = Run(Http::Get(c.url));
    EXPECT_EQ(t->Done(), c.done) << c.url << " any host " << c.any_host << ": " << t->Error();
    if (c.done) {
      EXPECT_EQ(Text(*t), "hello") << c.url;
    } else {
      EXPECT_NE(t->Error().find("plain http refused"), std::string::npos) << c.url << ": " << t->Error();
      EXPECT_EQ(t->Received(), 0u) << c.url;
    }
  }
}

// A listening socket on `address` that never accepts: the kernel still completes every TCP handshake
// into its backlog, so a connection the client made shows up there even though no request was read.
class ListenerThatCounts {
 public:
  explicit ListenerThatCounts(const std::string& address) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    socklen_t len = sizeof a;
    if (fd_ < 0 || inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~ListenerThatCounts() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Port() const { return port_; }
  // Connections made so far (taken off the backlog).
  int Connections() {
    while (true) {
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return count_;
      ::close(c);
      ++count_;
    }
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  int count_ = 0;
};

// The release rule refuses a redirect to plain http elsewhere before dialling it: not one connection
// reaches the other host. The same host on https would be dialled (and there fail its handshake).
TEST_F(HttpPolicyTest, APlainRedirectElsewhereIsRefusedBeforeConnecting) {
  if (outside_.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
  ListenerThatCounts elsewhere(outside_);
  ASSERT_GT(elsewhere.Port(), 0);
  const std::string base = outside_ + ":" + std::to_string(elsewhere.Port()) + "/small";
  {
    std::lock_guard lock(redirect_mutex_);
    redirect_target_ = base;
  }
  Http::SetPlainHttpToAnyHostForTest(false);
  auto plain = Run(Http::Get(PlainUrl("/to-target?plain")));
  EXPECT_TRUE(plain->Failed());
  EXPECT_NE(plain->Error().find("plain http refused"), std::string::npos) << plain->Error();
  EXPECT_EQ(elsewhere.Connections(), 0) << "the refused host was dialled";
  // The check sees the address dialled, so an encrypted hop to the same host is let through to it (and
  // fails there: the connection is closed as soon as it is seen).
  auto tls = Http::Get(PlainUrl("/to-target?tls"));
  const QvTest::SocketWait wait;
  while (!tls->Finished() && !wait.Expired()) {
    Http::Update();
    elsewhere.Connections();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(tls->Finished());
  EXPECT_TRUE(tls->Failed());
  EXPECT_EQ(tls->Error().find("plain http refused"), std::string::npos) << tls->Error();
  EXPECT_EQ(elsewhere.Connections(), 1);
}

TEST_F(HttpPolicyTest, ABodyPastItsTransfersCapIsCutOff) {
  struct Case {
    size_t cap;
    bool done;
  };
  for (const Case c : {Case{1000, false}, Case{(size_t{4} << 20) - 1, false}, Case{size_t{4} << 20, true}}) {
    auto t = Run(Http::Get(PlainUrl("/big"), c.cap));
    EXPECT_EQ(t->Done(), c.done) << c.cap << ": " << t->Error();
    EXPECT_LE(t->Received(), c.cap);
    if (!c.done) {
      EXPECT_EQ(t->Error(), "body too large") << c.cap;
    }
  }
}

}  // namespace
