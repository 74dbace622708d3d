// The request state machine against a real loopback server: posting, decoding, resends, the server's fatal
// results, API errors and the order of the queue.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api_test_server.h"
#include "net/client/result_code.h"
#include "net/wire/formatter.h"
#include "net/wire/common_send_data.h"

namespace {

using namespace NetTest;
using Network::Api;
using Network::ErrorUi;
using Network::System;

// An endpoint of the tests' own: it names its own formatters, so it needs no registry row.
class ApiProbe : public Api {
 public:
  struct SendData {
    int32_t n = 0;
    std::optional<std::string> s;
    using MessagePackFormatter = Network::Wire::RecordFormatter<SendData>;
    // The names listed here are the keys of the MessagePack map on the wire; BadRecord spells out
    // such a map by hand. Renaming a member therefore changes the format.
    static constexpr auto WireFields() {
      return std::make_tuple(QV_WIRE_FIELD(SendData, n), QV_WIRE_FIELD(SendData, s));
    }
  };
  struct ResultData {
    int32_t value = 0;
    std::optional<std::string> text;
    using MessagePackFormatter = Network::Wire::RecordFormatter<ResultData>;
    static constexpr auto WireFields() {
      return std::make_tuple(QV_WIRE_FIELD(ResultData, value), QV_WIRE_FIELD(ResultData, text));
    }
  };

  // The send record is fixed here, before the request takes its first step. The path is relative,
  // and the server's base address is put in front of it when posting. The tests tell requests
  // apart by n.
  ApiProbe(int32_t n, bool infinity, bool is_async, bool offline) : Api(offline) {
    SendData send;
    send.n = n;
    send.s = "probe";
    SetSend("probe/call", send);
    SetInfinityRetry(infinity);
    SetIsAsync(is_async);
  }
  explicit ApiProbe(int32_t n = 1) : ApiProbe(n, false, false, false) {}

  const ResultData& Result() const { return result_; }

 protected:
  // Returning false counts as a transport failure, not as an empty result: the player gets the
  // error window and the request is sent again, as the replyRecordDoesNotDecode case shows.
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

std::vector<uint8_t> ProbeReply(int32_t value) {
  ApiProbe::ResultData r;
  r.value = value;
  r.text = "ok";
  return Encode(r);
}

using ApiLifecycleTest = NetFixture;

// Follows one request from creation to reply. The script reads n from the deciphered record and
// answers with ten times as much, so 7 coming back as 70 proves that both directions were
// enciphered, deciphered and decoded. With no other request waiting, the system is idle in the
// same frame.
TEST_F(ApiLifecycleTest, NormalReplyIsDecodedAndEndsTheRequest) {
  System::SetUserId("hash-abc");
  Server::Get().SetScript([](const Posted& p) {
    Reply r;
    r.record = ProbeReply(Decode<ApiProbe::SendData>(p.record).n * 10);
    return r;
  });
  auto api = Api::Create<ApiProbe>(7);
  EXPECT_TRUE(System::Active());
  EXPECT_EQ(api->Result().value, 0);  // the empty record until the reply is in
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);

  EXPECT_FALSE(api->Error());
  EXPECT_EQ(api->Result().value, 70);
  EXPECT_EQ(api->Result().text, "ok");
  EXPECT_FALSE(System::Active());
  EXPECT_EQ(System::Current(), nullptr);
  EXPECT_EQ(api->GetState(), Api::State::NONE);
  EXPECT_TRUE(Windows().empty());

  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 1u);
  // The base address ends in a slash, so the path is joined without adding one.
  EXPECT_EQ(posted[0].path, "/probe/call");
  EXPECT_EQ(api->PostUrl(), Server::Get().Base() + "probe/call");
  ASSERT_TRUE(posted[0].deciphered);
  EXPECT_EQ(posted[0].record, api->Body());
  EXPECT_EQ(posted[0].form.at("hash"), "hash-abc");
  EXPECT_EQ(posted[0].form.at("retry"), "0");
  EXPECT_EQ(posted[0].form.at("iv"), api->Send().iv);
  EXPECT_EQ(posted[0].form.at("iv").size(), 32u);
  EXPECT_EQ(posted[0].form.at("date").size(), 17u);
  // Fields in their fixed order.
  const std::string& raw = posted[0].raw_body;
  // The ampersand ties each search to the start of a field, so letters inside a value cannot
  // match.
  const size_t iv = raw.find("iv="), hash = raw.find("&hash="), date = raw.find("&date="),
               retry = raw.find("&retry="), body = raw.find("&body=");
  EXPECT_EQ(iv, 0u);
  EXPECT_LT(iv, hash);
  EXPECT_LT(hash, date);
  EXPECT_LT(date, retry);
  EXPECT_LT(retry, body);
}

// Each frame moves the request on by one state at most, INIT to START to WAIT. The indicator
// lights up with WAIT and goes out once the reply is handled.
TEST_F(ApiLifecycleTest, RequestNeedsThreeStepsBeforeItsReplyCanBeSeen) {
  auto api = Api::Create<ApiProbe>();
  EXPECT_EQ(api->GetState(), Api::State::INIT);
  Frame();
  EXPECT_EQ(api->GetState(), Api::State::START);
  EXPECT_EQ(api->Send().retry, 0);
  Frame();
  EXPECT_EQ(api->GetState(), Api::State::WAIT);
  EXPECT_TRUE(Network::Icon::Active);
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_FALSE(Network::Icon::Active);
}

// Transport failures of every kind: a window, then the same frame again with "retry" raised (or kept at 0
// with InfinityRetry), without limit.
struct FailureCase {
  const char* name;
  Reply failure;
  bool infinity;
};

class ApiTransportFailureTest : public NetFixture, public ::testing::WithParamInterface<FailureCase> {};

// The script fails the first two posts and answers the third, so the loop sees two windows. The
// request count rises only after a window is closed: 1 during the first, 2 during the second, 3 at
// the end.
TEST_P(ApiTransportFailureTest, WindowThenResendOfTheSameFrame) {
  const FailureCase& c = GetParam();
  int served = 0;
  Server::Get().SetScript([&c, &served](const Posted&) {
    if (served++ < 2) return c.failure;
    Reply ok;
    ok.record = ProbeReply(5);
    return ok;
  });
  auto api = Api::Create<ApiProbe>(1, c.infinity, false, false);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_GT(RunUntil([&] { return Windows().size() == static_cast<size_t>(attempt + 1); }), 0);
    EXPECT_EQ(api->GetState(), Api::State::RETRY);
    EXPECT_FALSE(Windows().back().api_error);
    EXPECT_EQ(Windows().back().text, ErrorUi::Text::NORMAL_ERROR);
    EXPECT_FALSE(Network::Icon::Active);
    // Nothing is resent until the player closes the window.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Server::Get().Count(), static_cast<size_t>(attempt + 1));
    Windows().back().win->done = true;
  }
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_EQ(api->Result().value, 5);

  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 3u);
  for (size_t i = 0; i < posted.size(); ++i) {
    // The field reads 0, 1, 2 over the three posts, or 0, 0, 0 with infinite retry. Everything
    // else has to be identical, so iv, date and enciphered body are made once per request and kept
    // for resends.
    EXPECT_EQ(posted[i].form.at("retry"), std::to_string(c.infinity ? 0 : static_cast<int>(i))) << i;
    EXPECT_EQ(posted[i].form.at("iv"), posted[0].form.at("iv"));
    EXPECT_EQ(posted[i].form.at("date"), posted[0].form.at("date"));
    EXPECT_EQ(posted[i].form.at("hash"), posted[0].form.at("hash"));
    EXPECT_EQ(posted[i].form.at("body"), posted[0].form.at("body"));
  }
}

// This and the next helpers each break one layer of an otherwise normal reply: the HTTP status,
// the whole reply body, the result code in the envelope, the enciphered body text and the record
// inside it.
Reply Status(int status) {
  Reply r;
  r.status = status;
  return r;
}
Reply Raw(std::string raw) {
  Reply r;
  r.raw = std::move(raw);
  return r;
}
Reply Result(int32_t code) {
  Reply r;
  r.result = code;
  return r;
}
Reply BadBody(std::string body) {
  Reply r;
  r.body_override = std::move(body);
  return r;
}
Reply BadRecord() {
  Reply r;
  // A map with one entry: 0x81 opens it, 0xA5 announces the five letters of the key and 0xA1 a
  // one-letter string. It deciphers well and fails only when the string is read into an int32.
  r.record = {0x81, 0xA5, 'v', 'a', 'l', 'u', 'e', 0xA1, 'x'};  // "value" holds a string
  return r;
}

// 0xC1 is the one byte MessagePack never uses, 0x93 opens an array of three and 0xC0 is nil, so
// none of them is a map. "AAAA" is valid Base64 but gives 3 bytes, which is no whole 32-byte
// block. A result code the client does not know, such as 777, is handled like a lost connection.
INSTANTIATE_TEST_SUITE_P(Failures, ApiTransportFailureTest,
                         ::testing::Values(FailureCase{"http500", Status(500), false},
                                           FailureCase{"http404", Status(404), true},
                                           FailureCase{"emptyBody", Raw(""), false},
                                           FailureCase{"envelopeNotMessagePack", Raw("\xC1garbage"), false},
                                           FailureCase{"envelopeNotAMap", Raw("\x93\x01\x02\x03"), true},
                                           FailureCase{"nilEnvelope", Raw("\xC0"), false},
                                           FailureCase{"bodyNotBase64", BadBody("%%%not base64%%%"), false},
                                           FailureCase{"bodyNotWholeBlocks", BadBody("AAAA"), true},
                                           FailureCase{"replyRecordDoesNotDecode", BadRecord(), false},
                                           FailureCase{"transError", Result(1003), false},
                                           FailureCase{"messageError", Result(9000), false},
                                           FailureCase{"unknownCode", Result(777), true}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ApiLifecycleTest, NoServerIsATransportFailure) {
  // A port nothing listens on: bind one, note it, close it.
  int closed_port = 0;
  {
    // Port 0 in the zeroed address lets the system choose a free port, and getsockname tells which
    // one it was. Once the socket is closed, connecting there is refused at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    closed_port = ntohs(addr.sin_port);
    ::close(fd);
  }
  Network::ServerAddress::SetApiUrlForTest("http://127.0.0.1:" + std::to_string(closed_port) + "/");
  auto api = Api::Create<ApiProbe>();
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  EXPECT_EQ(Windows()[0].text, ErrorUi::Text::NORMAL_ERROR);
  EXPECT_EQ(api->GetState(), Api::State::RETRY);
  EXPECT_FALSE(api->Done());
  // A failed connection is not final: the request stays current in RETRY, neither done nor in
  // error, until the window is closed.
  EXPECT_FALSE(api->Error());
}

// The server's fatal states: a window with the code's text, then music and screen fade and "Restart" is
// loaded once; every request and every waiter is dropped without callbacks.
struct FatalCase {
  // Result code from the server and the text its window has to carry; several codes share a text.
  int32_t code;
  ErrorUi::Text text;
};

class ApiFatalTest : public NetFixture, public ::testing::WithParamInterface<FatalCase> {};

// Two requests are queued and only the first gets the fatal code. The test then walks through the
// states one frame at a time: window, closed window, fade, scene load, and finally shows that
// nothing is left behind and nothing runs twice.
TEST_P(ApiFatalTest, WindowThenFadeThenRestart) {
  const FatalCase& c = GetParam();
  Server::Get().SetScript([&c](const Posted& p) {
    if (p.path == "/probe/call" && Decode<ApiProbe::SendData>(p.record).n == 1) return Result(c.code);
    return Reply{};
  });
  auto api = Api::Create<ApiProbe>(1);
  auto queued = Api::Create<ApiProbe>(2);
  int ends = 0;
  WebUtility::Connect<ApiProbe>(api, [&](ApiProbe&) { ++ends; });
  WebUtility::Connect<ApiProbe>(queued, [&](ApiProbe&) { ++ends; });

  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  EXPECT_EQ(Windows()[0].text, c.text);
  EXPECT_FALSE(Windows()[0].api_error);
  EXPECT_EQ(api->GetState(), Api::State::ERROR_WINDOW);
  Frame();
  EXPECT_TRUE(log_->fades.empty());

  log_->busy = true;  // a fade or a loader is still running
  Windows()[0].win->done = true;
  // Closing the window takes effect over two frames: this one notices it and enters SCENE_CHANGE,
  // the next one marks the request as failed and starts the music stop and the fade.
  Frame();
  EXPECT_EQ(api->GetState(), Api::State::SCENE_CHANGE);
  Frame();
  EXPECT_TRUE(api->Error());
  EXPECT_EQ(log_->music_stops, std::vector<float>{0.5f});
  EXPECT_EQ(log_->fades, std::vector<float>{0.5f});
  // As long as the fade or a loader is busy the scene must not be loaded, however many frames
  // pass, and the system counts as active.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(log_->scenes.empty());
  EXPECT_TRUE(System::Active());

  // One idle frame is enough to load the scene and to empty both the queue and the list of
  // waiters. The ten frames that follow show that the load is not repeated.
  log_->busy = false;
  Frame();
  EXPECT_EQ(log_->scenes, std::vector<std::string>{"Restart"});
  EXPECT_FALSE(System::Active());
  EXPECT_EQ(System::QueuedCount(), 0u);
  EXPECT_EQ(WebUtility::PendingCount(), 0u);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(log_->scenes.size(), 1u);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(Server::Get().Count(), 1u);  // the queued request never went out
  EXPECT_FALSE(queued->Done());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ApiFatalTest,
    ::testing::Values(FatalCase{1, ErrorUi::Text::MAINTENANCE}, FatalCase{2, ErrorUi::Text::RESTART},
                      FatalCase{3, ErrorUi::Text::RESTART}, FatalCase{4, ErrorUi::Text::RESTART},
                      FatalCase{1000, ErrorUi::Text::RETRY_ERROR}, FatalCase{1001, ErrorUi::Text::USER_ERROR},
                      FatalCase{1002, ErrorUi::Text::USER_ERROR}));

// An API error differs from the fatal codes: it brings the server's own text and a window with two
// buttons, whose answer decides between resending and giving up.
Reply ApiError(std::string text) {
  Reply r;
  r.result = static_cast<int32_t>(Network::ResultCode::ERROR_API);
  r.error = std::move(text);
  return r;
}

TEST_F(ApiLifecycleTest, ApiErrorLeftButtonResendsWithRetryRaised) {
  int served = 0;
  Server::Get().SetScript([&](const Posted&) {
    if (served++ == 0) return ApiError("残高不足");
    Reply ok;
    ok.record = ProbeReply(9);
    return ok;
  });
  auto api = Api::Create<ApiProbe>();
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  ASSERT_TRUE(Windows()[0].api_error);
  EXPECT_EQ(Windows()[0].server_text, "残高不足");
  EXPECT_EQ(api->GetState(), Api::State::ERROR_API);
  // False is the left button, which sends the same request again; true is the right one, which
  // gives up. The answer is set before done, because the client reads it once the window counts as
  // done.
  Windows()[0].win->result = false;
  Windows()[0].win->done = true;
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[1].form.at("retry"), "1");
  EXPECT_TRUE(log_->scenes.empty());
}

TEST_F(ApiLifecycleTest, ApiErrorWithoutTextShowsTheBuiltInTextAlone) {
  Server::Get().SetScript([](const Posted&) { return ApiError(""); });
  auto api = Api::Create<ApiProbe>();
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  // An empty server text is no reason to skip the window: the player still has to choose.
  EXPECT_TRUE(Windows()[0].api_error);
  EXPECT_EQ(Windows()[0].server_text, "");
}

// No handler was connected, so giving up takes the same way out as a fatal code: fade, "Restart",
// and the waiting request is dropped without ever being posted.
TEST_F(ApiLifecycleTest, GivingUpWithTheDefaultHandlerRestartsAndDropsTheQueue) {
  Server::Get().SetScript([](const Posted&) { return ApiError("x"); });
  auto api = Api::Create<ApiProbe>(1);
  auto queued = Api::Create<ApiProbe>(2);
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  Windows()[0].win->result = true;
  Windows()[0].win->done = true;
  // Allows 20 frames at most; nothing is marked busy here, so the fade does not hold up the load.
  ASSERT_GT(RunUntil([&] { return !log_->scenes.empty(); }, 20), 0);
  EXPECT_EQ(log_->scenes, std::vector<std::string>{"Restart"});
  EXPECT_TRUE(api->Error());
  EXPECT_EQ(System::QueuedCount(), 0u);
  EXPECT_FALSE(System::Active());
  EXPECT_EQ(Server::Get().Count(), 1u);
  EXPECT_FALSE(queued->Done());
}

// A third argument to Connect replaces the default handler. Giving up then runs that handler and
// removes this request alone, while the next one carries on without fade or restart.
TEST_F(ApiLifecycleTest, GivingUpWithTheCallersHandlerAbandonsOnlyThisRequest) {
  Server::Get().SetScript([](const Posted& p) {
    if (Decode<ApiProbe::SendData>(p.record).n == 1) return ApiError("x");
    Reply ok;
    ok.record = ProbeReply(2);
    return ok;
  });
  auto api = Api::Create<ApiProbe>(1);
  auto queued = Api::Create<ApiProbe>(2);
  int handler_runs = 0, ends = 0;
  WebUtility::Connect<ApiProbe>(
      api, [&](ApiProbe&) { ++ends; }, [&] { ++handler_runs; });
  EXPECT_FALSE(api->OnErrorIsDefault());
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  Windows()[0].win->result = true;
  Windows()[0].win->done = true;
  // A single frame reads the answer, runs the handler and makes the waiting request current.
  Frame();
  EXPECT_EQ(handler_runs, 1);
  EXPECT_TRUE(api->Error());
  EXPECT_FALSE(api->Done());
  EXPECT_EQ(System::Current(), queued);
  ASSERT_GT(RunUntil([&] { return queued->Done(); }), 0);
  // The end callback belongs to success only, so an abandoned request never calls it; its waiter
  // is removed all the same.
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(log_->scenes.empty());
  EXPECT_TRUE(log_->fades.empty());
  EXPECT_EQ(WebUtility::PendingCount(), 0u);
}

TEST_F(ApiLifecycleTest, SecondRequestStartsInTheFrameAfterTheFirstReply) {
  auto first = Api::Create<ApiProbe>(1);
  auto second = Api::Create<ApiProbe>(2);
  EXPECT_EQ(System::Current(), first);
  // Counts the requests behind the current one, so two created requests give 1.
  EXPECT_EQ(System::QueuedCount(), 1u);
  ASSERT_GT(RunUntil([&] { return first->Done(); }), 0);
  // The first's reply was handled this frame: the second is current but has not stepped.
  EXPECT_EQ(System::Current(), second);
  EXPECT_EQ(second->GetState(), Api::State::INIT);
  EXPECT_EQ(Server::Get().Count(), 1u);
  Frame();
  // The second request takes its first step only now, in the frame after the first one's reply.
  // Records 1 and 2 therefore reach the server in the order of creation and never overlap.
  EXPECT_EQ(second->GetState(), Api::State::START);
  ASSERT_GT(RunUntil([&] { return second->Done(); }), 0);
  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(Decode<ApiProbe::SendData>(posted[0].record).n, 1);
  EXPECT_EQ(Decode<ApiProbe::SendData>(posted[1].record).n, 2);
}

TEST_F(ApiLifecycleTest, IndicatorHoldsForAFifthOfASecondAndNotForAsyncRequests) {
  auto api = Api::Create<ApiProbe>();
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_FALSE(Network::Icon::Active);
  // Still drawn for 0.2 s of 1/60 s frames after the reply.
  int shown = 0;
  // 0.2 s at 60 frames per second is 12 frames; the bounds of 11 and 13 allow for rounding at
  // either end. The limit of 100 stops the loop should the indicator never go out.
  while (Network::Icon::Displayed() && shown < 100) {
    Frame();
    ++shown;
  }
  EXPECT_GE(shown, 11);
  EXPECT_LE(shown, 13);

  auto quiet = Api::Create<ApiProbe>(1, false, true, false);
  bool ever = false;
  // The flag is gathered in every frame, since an indicator that lit up briefly would be missed by
  // a check at the end.
  ASSERT_GT(RunUntil([&] {
              ever = ever || Network::Icon::Active || Network::Icon::Displayed();
              return quiet->Done();
            }),
            0);
  EXPECT_FALSE(ever);
}

TEST_F(ApiLifecycleTest, DroppingTheHandleMidFlightIsSafe) {
  {
    auto api = Api::Create<ApiProbe>();
    // Two frames bring the request to WAIT, so it is already under way when the only handle
    // outside the system goes. The system must hold its own reference: the request still runs to
    // its end, and the server sees it exactly once.
    Frame();
    Frame();
  }
  ASSERT_GT(RunUntil([] { return !System::Active(); }), 0);
  EXPECT_EQ(Server::Get().Count(), 1u);
}

}  // namespace
