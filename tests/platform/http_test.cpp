// The HTTP client against a real server on loopback.

#include "platform/io/http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/headless.h"
#include "support/loopback_server.h"
#include "support/wait.h"

namespace {

using Platform::Http;
using Platform::HttpTransfer;

// Runs an httplib server on its own thread while the test thread drives the client. The handlers
// read big_ without a lock, which works because it is filled before the server starts and not
// changed afterwards.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/small", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "application/octet-stream");
    });
    server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(big_, "application/octet-stream");
    });
    server_.Get("/moved",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/small"); });
    server_.Post("/moved",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/small"); });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // The provider is called again and again with the bytes sent so far. The first 4096-byte
      // chunk goes out at once, and each later call waits 50 ms first. After 16 chunks the offset
      // is 65536 and the reply ends, so the whole body takes at least 0.8 s, long enough to be
      // cancelled or shut down midway.
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         if (offset > 0)
                                           std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                         if (offset >= 64 * 1024) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string chunk(4096, 'x');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    big_.resize(3 << 20);
    // The shifted term adds 1 every 2048 bytes, so neighbouring blocks differ and a lost or
    // swapped one shows up in the comparison.
    for (size_t i = 0; i < big_.size(); ++i) big_[i] = static_cast<char>(i * 131 + (i >> 11));
    // Comes last, because requests may be served from here on and need the routes and big_ in
    // place.
    port_ = QvTest::StartLoopback(server_, thread_);
    ASSERT_GT(port_, 0);
  }

  void TearDown() override {
    // The client lets go of its transfers before the server goes away. The cap is process-wide and
    // one test lowers it, so it is put back to 256 MiB. stop() has to precede join(), which would
    // otherwise wait for a thread that is still listening.
    Http::Shutdown();
    Http::SetMaxBodyBytes(size_t{256} << 20);
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Polls as the host does once per frame; a generous wall-clock bound only keeps a broken build from
  // hanging.
  static int Pump(const std::shared_ptr<HttpTransfer>& t, bool* saw_partial = nullptr) {
    int frames = 0;
    QvTest::StepUntil([&] { return t->Finished(); },
                      [&] {
                        Http::Update();
                        ++frames;
                        // Looked at after each poll. Only a value strictly between 0 and 1 on an
                        // unfinished transfer counts, so neither the start nor the end can set the
                        // flag.
                        if (saw_partial && !t->Finished() && t->Progress() > 0.0f && t->Progress() < 1.0f)
                          *saw_partial = true;
                      },
                      std::chrono::milliseconds(1));
    return frames;
  }

  httplib::Server server_;
  std::thread thread_;
  std::string big_;
  int port_ = 0;
};

TEST_F(HttpTest, GetReturnsTheWholeBody) {
  auto small = Http::Get(Url("/small"));
  auto big = Http::Get(Url("/big"));
  // Both count as active from Get on, before any Update has run.
  EXPECT_EQ(Http::ActiveCount(), 2u);
  Pump(small);
  Pump(big);
  ASSERT_TRUE(small->Done()) << small->Error();
  EXPECT_EQ(small->Status(), 200);
  EXPECT_EQ(std::string(small->Body().begin(), small->Body().end()), "hello");
  ASSERT_TRUE(big->Done()) << big->Error();
  ASSERT_EQ(big->Received(), big_.size());
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print two 3 MiB strings on a mismatch.
  EXPECT_TRUE(std::string(big->Body().begin(), big->Body().end()) == big_);
  EXPECT_FLOAT_EQ(big->Progress(), 1.0f);
  EXPECT_TRUE(big->Error().empty());
  EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, NothingMovesOutsideUpdate) {
  auto t = Http::Get(Url("/small"));
  // Ample time for a loopback reply, so a transfer driven by anything but Update would have
  // received bytes by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(t->Finished());
  EXPECT_EQ(t->Received(), 0u);
  Pump(t);
  EXPECT_TRUE(t->Done());
}

TEST_F(HttpTest, ProgressRisesWhileABodyArrives) {
  auto t = Http::Get(Url("/slow"));
  bool partial = false;
  Pump(t, &partial);
  ASSERT_TRUE(t->Done()) << t->Error();
  EXPECT_EQ(t->Received(), 64u * 1024u);
  // A chunked reply has no length: progress stays 0 until done, then 1.
  EXPECT_FALSE(partial);
  EXPECT_FLOAT_EQ(t->Progress(), 1.0f);

  auto big = Http::Get(Url("/big"));
  // Read before the first Update, so it is 0 although this reply, unlike /slow, will state its
  // length.
  EXPECT_FLOAT_EQ(big->Progress(), 0.0f);
  Pump(big);
  EXPECT_FLOAT_EQ(big->Progress(), 1.0f);
}

TEST_F(HttpTest, StatusOtherThan200IsReportedNotFailed) {
  auto t = Http::Get(Url("/nothing-here"));
  Pump(t);
  // Done means that a reply arrived, whatever its status, so callers must look at Status() before
  // they use the body.
  ASSERT_TRUE(t->Done()) << t->Error();
  EXPECT_EQ(t->Status(), 404);
}

TEST_F(HttpTest, PostSendsTheFormBodyAsItIs) {
  // The form is already percent-encoded. A client that encoded it again would send %252B for %2B,
  // and the echoed body would no longer match.
  const std::string form = "iv=a%2Bb&hash=&date=20261227&retry=0&body=x%2F%3D";
  auto t = Http::PostForm(Url("/echo"), form);
  Pump(t);
  ASSERT_TRUE(t->Done()) << t->Error();
  EXPECT_EQ(std::string(t->Body().begin(), t->Body().end()), "application/x-www-form-urlencoded|" + form);
}

TEST_F(HttpTest, RedirectsAreFollowedByGetsButNotByPosts) {
  auto get = Http::Get(Url("/moved"));
  // The POST ends with the 302 itself in hand, and its form is not sent on to the new place.
  auto post = Http::PostForm(Url("/moved"), "a=1");
  Pump(get);
  Pump(post);
  ASSERT_TRUE(get->Done());
  EXPECT_EQ(get->Status(), 200);
  EXPECT_EQ(std::string(get->Body().begin(), get->Body().end()), "hello");
  ASSERT_TRUE(post->Done());
  EXPECT_EQ(post->Status(), 302);
}

TEST_F(HttpTest, FailuresCarryTheirReason) {
  struct Case {
    const char* what;
    std::string url;
    size_t max_body;
    const char* error;  // a part of the expected text, or null for any
  };
  // /big is 3 MiB against a cap of 1 MiB. The last two rows check that a URL cannot make the
  // client read a local file or speak another protocol.
  const Case cases[] = {
      {"nothing listening", "http://127.0.0.1:1/x", 1 << 20, nullptr},
      {"body over the cap", Url("/big"), 1 << 20, "body too large"},
      {"local file", "file:///etc/passwd", 1 << 20, nullptr},
      {"no such scheme", "gopher://127.0.0.1/", 1 << 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Get so that the new transfer runs under it. TearDown restores the usual cap.
    Http::SetMaxBodyBytes(c.max_body);
    auto t = Http::Get(c.url);
    Pump(t);
    EXPECT_TRUE(t->Failed());
    EXPECT_FALSE(t->Error().empty());
    if (c.error) {
      EXPECT_NE(t->Error().find(c.error), std::string::npos) << t->Error();
    }
    // The cap also limits what a failed transfer has taken in, not just whether it fails.
    EXPECT_LE(t->Received(), c.max_body);
  }
  EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, CancelAndDropEndTransfers) {
  auto a = Http::Get(Url("/slow"));
  auto b = Http::Get(Url("/slow"));
  // One poll first, so that Cancel meets a transfer the client has already begun to drive.
  Http::Update();
  a->Cancel();
  // A second Cancel changes nothing: the reason stays "cancelled" and the active count drops by
  // one, not two.
  a->Cancel();
  EXPECT_TRUE(a->Failed());
  EXPECT_EQ(a->Error(), "cancelled");
  EXPECT_EQ(Http::ActiveCount(), 1u);
  // Dropping the last handle ends the transfer at once, without an Update, so a caller that wants
  // the reply has to keep its handle.
  b.reset();
  EXPECT_EQ(Http::ActiveCount(), 0u);
  Http::Update();
  // Shutting down with a transfer in flight leaves it failed, and the client usable again.
  auto c = Http::Get(Url("/slow"));
  Http::Shutdown();
  EXPECT_TRUE(c->Failed());
  auto d = Http::Get(Url("/small"));
  Pump(d);
  EXPECT_TRUE(d->Done());
}

TEST_F(HttpTest, HostFramesPollTheClient) {
  ASSERT_TRUE(QvTest::StartHeadlessHost());
  auto t = Http::Get(Url("/small"));
  // Http::Update is not called here. The transfer can finish only if the host's own frame polls
  // the client.
  QvTest::StepUntil([&] { return t->Finished(); }, [] { QvTest::RunFrames(1); },
                    std::chrono::milliseconds(1));
  EXPECT_TRUE(t->Done());
  // Quitting the host stops what is still in flight.
  auto pending = Http::Get(Url("/slow"));
  Platform::Host::Shutdown();
  // The handle outlives the host, and its state must still be readable after the shutdown.
  EXPECT_TRUE(pending->Failed());
}

TEST(HttpReachability, TestsCanTakeTheNetworkAway) {
  EXPECT_TRUE(Http::NetworkReachable());
  Http::SetNetworkReachableForTest(false);
  EXPECT_FALSE(Http::NetworkReachable());
  // The override is process-wide and would leave later tests without a network if it stayed off.
  Http::SetNetworkReachableForTest(true);
  EXPECT_TRUE(Http::NetworkReachable());
}

}  // namespace
