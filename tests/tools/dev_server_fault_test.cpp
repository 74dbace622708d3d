// The fault switches: each kind shows on the wire as it says, for the next N posts to one endpoint only,
// and a connection dropped after the effect leaves the kept reply for the resend.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include "dev_server_peer.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_tutorial.h"
#include "tools/dev_server/user_state.h"

namespace {

using namespace Network;
using DevPeer::Bytes;
using DevPeer::Request;
using Kind = DevServer::Fault::Kind;

// Every test gets its own server on a free port with one account already signed up, and hash_ is
// what later requests send to act as that account.
class DevServerFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevServer::Options options;
    options.workers = 4;  // fewer than the idle clients below
    // With 20 idle clients on 4 workers, holding each for this one second would delay a waiting
    // request by about five seconds, well inside the 60-second read timeout of PostForm.
    options.keep_alive_seconds = 1;
    server_ = DevPeer::StartServer(options);
    ApiCreate::SendData create;
    create.name = "こしょう";
    Request signup(ApiCreate::method, "", Bytes(create));
    auto r = DevPeer::Record<ApiCreate::ResultData>(signup.Post(server_->Port()), signup);
    // A fatal failure here makes gtest skip the test body, so no test runs with an empty hash_;
    // TearDown still runs.
    ASSERT_TRUE(r && r->hash);
    hash_ = *r->hash;
  }
  void TearDown() override { server_->Stop(); }

  // Only builds the request. The caller keeps the object because the iv in its frame is needed to
  // decipher the reply.
  Request Step(int32_t flag) {
    ApiTutorialComplete::SendData s;
    s.tutorial_flag_id = flag;
    return Request(ApiTutorialComplete::method, hash_, Bytes(s));
  }
  // Counts the flags in the stored account rather than in a reply, so an effect shows even when
  // the reply was lost or spoiled. A missing user or a missing array counts as 0.
  size_t Flags() {
    return server_->Db()
        .LoadUser(hash_)
        .value_or(nlohmann::json::object())
        .value("tutorial_flags", nlohmann::json::array())
        .size();
  }

  std::unique_ptr<DevServer::Server> server_;
  std::string hash_;
};

// One row of the table below. When connected is false, the test reads neither status, result nor
// deciphers, only effect.
struct KindCase {
  const char* name;
  DevServer::Fault fault;
  bool connected;  // a whole HTTP reply arrives
  int status;
  int32_t result;  // -1: the body is no envelope
  bool deciphers;  // with result 0
  bool effect;     // the request was carried out
};

class DevServerFaultKindTest : public DevServerFaultTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DevServerFaultKindTest, TheNextPostsGetTheFaultThenTheServerAnswersAgain) {
  const KindCase& c = GetParam();
  DevServer::Fault fault = c.fault;
  // Two faulted posts followed by a normal third show both that the fault repeats and that it runs
  // out.
  fault.count = 2;
  server_->SetFault(ApiTutorialComplete::method, fault);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The flags are 101 and 102, so two steps that were carried out leave two entries to count.
    Request step = Step(101 + i);
    const auto a = step.Post(server_->Port());
    EXPECT_EQ(a.connected, c.connected);
    if (!c.connected) continue;
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(DevPeer::Result(a), c.result);
    if (c.result == 0) {
      std::vector<uint8_t> plain;
      const auto e = DevPeer::Envelope(a);
      // The reply is deciphered with the iv the request was sent with. The comparison works both
      // ways: an undecipherable body must fail here although its envelope says 0.
      EXPECT_EQ(AESManager::DecryptRJ256(step.frame.iv, e->body.value_or(""), step.type, plain) ==
                    AESManager::Error::NONE,
                c.deciphers);
    }
    if (c.fault.kind == Kind::RESULT_CODE) {
      EXPECT_EQ(DevPeer::Envelope(a)->error.value_or(""), c.fault.text);
    }
  }
  // This is what tells the two drops apart: neither brings a reply, but DropAfter leaves 2 flags
  // and DropBefore none.
  EXPECT_EQ(Flags(), c.effect ? 2u : 0u);
  // Other endpoints never saw the fault, and the third post is answered as usual.
  Request login(ApiLogin::method, hash_, Bytes(ApiLogin::SendData{}));
  EXPECT_EQ(DevPeer::Result(login.Post(server_->Port())), 0);
  Request third = Step(103);
  const auto a = third.Post(server_->Port());
  EXPECT_EQ(DevPeer::Result(a), 0);
  EXPECT_FALSE(DevPeer::Plain(a, third).empty());
  // The third step adds one flag to what the faulted posts left: 2 + 1 after Delay or DropAfter, 0
  // + 1 otherwise.
  EXPECT_EQ(Flags(), c.effect ? 3u : 1u);
}

// The defaults fill fields that a kind's row has no interest in. The count stays at the struct's
// own default, which the kind test replaces with 2.
DevServer::Fault F(Kind kind, int status = 500, int32_t result = 1004, std::string text = {}, int delay = 0) {
  DevServer::Fault f;
  f.kind = kind;
  f.status = status;
  f.result = result;
  f.text = std::move(text);
  f.delay_ms = delay;
  return f;
}

// The last argument turns each row's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DevServerFaultKindTest,
    ::testing::Values(
        KindCase{"Status503", F(Kind::HTTP_STATUS, 503), true, 503, -1, false, false},
        KindCase{"Status500", F(Kind::HTTP_STATUS, 500), true, 500, -1, false, false},
        KindCase{"EmptyBody", F(Kind::EMPTY_BODY), true, 200, -1, false, false},
        KindCase{"Junk", F(Kind::JUNK), true, 200, -1, false, false},
        KindCase{"Undecipherable", F(Kind::UNDECIPHERABLE), true, 200, 0, false, false},
        KindCase{"UserError", F(Kind::RESULT_CODE, 0, 1001, "止まります"), true, 200, 1001, false, false},
        KindCase{"Unknown", F(Kind::RESULT_CODE, 0, 4321, "なにか"), true, 200, 4321, false, false},
        KindCase{"Delay", F(Kind::DELAY, 0, 0, {}, 50), true, 200, 0, true, true},
        KindCase{"DropBefore", F(Kind::DROP_BEFORE), false, 0, 0, false, false},
        KindCase{"DropAfter", F(Kind::DROP_AFTER), false, 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevServerFaultTest, AReplyLostAfterTheDrawIsAnsweredByTheKeptReply) {
  auto player = server_->Db().LoadUser(hash_).value();
  // The balance covers exactly one draw: 1000 before, 0 after, both in the reply and in the store.
  player["money"] = 1000;
  ASSERT_TRUE(server_->Db().SaveUser(hash_, player));
  server_->SetFault(ApiGachaPlay::method, F(Kind::DROP_AFTER));
  ApiGachaPlay::SendData s;
  s.gacha_id = 1;
  s.button_id = 11;
  Request draw(ApiGachaPlay::method, hash_, Bytes(s));
  EXPECT_FALSE(draw.Post(server_->Port()).connected);
  // Only retry changes. The same Request is posted again because a new one would carry its own
  // frame and count as another draw.
  draw.frame.retry = 1;
  const auto r = DevPeer::Record<ApiGachaPlay::ResultData>(draw.Post(server_->Port()), draw);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->charas.size(), 1u);
  ASSERT_EQ(r->money.size(), 1u);
  EXPECT_EQ(r->money[0].qty, 0);
  const auto end = server_->Db().LoadUser(hash_).value();
  EXPECT_EQ(end["charas"].size(), 1u);
  EXPECT_EQ(DevServer::Int(end, "money"), 0);
  // The draw ran once for two posts, so the second answer came from the kept reply.
  EXPECT_EQ(server_->Runs(ApiGachaPlay::method), 1);
}

TEST_F(DevServerFaultTest, ThePersonTryingTheGameSwitchesFaultsOverHttp) {
  httplib::Client client("127.0.0.1", server_->Port());
  auto set = client.Get("/_dev/fault?method=tutorial/complete&kind=result_code&result=1002&text=BAN&count=1");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->status, 200);
  // The refused kind must also leave the earlier switch in place: the next step still gets 1002.
  auto bad = client.Get("/_dev/fault?method=tutorial/complete&kind=melt");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  Request step = Step(101);
  const auto a = step.Post(server_->Port());
  EXPECT_EQ(DevPeer::Result(a), 1002);
  EXPECT_EQ(DevPeer::Envelope(a)->error.value_or(""), "BAN");
  Request next = Step(102);
  EXPECT_EQ(DevPeer::Result(next.Post(server_->Port())), 0);
}

// A switch that would answer with no HTTP status a client reads, or that names no endpoint and so could
// never fire, is refused with a reason, and nothing is switched on.
TEST_F(DevServerFaultTest, ASwitchThatCouldNotWorkIsRefused) {
  httplib::Client client("127.0.0.1", server_->Port());
  // 199 and 600 lie just outside the accepted statuses 200 to 599. The other rows cover text that
  // is not a whole number, an empty value, a negative count and unknown endpoints.
  const char* refused[] = {
      "method=tutorial/complete&kind=http_status&status=99",
      "method=tutorial/complete&kind=http_status&status=199",
      "method=tutorial/complete&kind=http_status&status=600",
      "method=tutorial/complete&kind=http_status&status=abc",
      "method=tutorial/complete&kind=http_status&status=",
      "method=tutorial/complete&kind=http_status&count=-1",
      "method=tutorial/complete&kind=http_status&count=2x",
      "method=tutorial/complete&kind=delay&delay_ms=soon",
      "method=tutorial/compleet&kind=http_status",
      "method=no/such&kind=drop_after",
  };
  for (const char* query : refused) {
    SCOPED_TRACE(query);
    // The same parameters are tried as a query string and as a form body.
    for (const bool post : {false, true}) {
      auto res = post ? client.Post("/_dev/fault", query, "application/x-www-form-urlencoded")
                      : client.Get((std::string("/_dev/fault?") + query).c_str());
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 400);
      EXPECT_NE(res->body, "ok\n");
    }
    // A normal answer after each refusal shows that no part of the switch took hold.
    Request step = Step(101);
    EXPECT_EQ(DevPeer::Result(step.Post(server_->Port())), 0);
  }
  // The bounds themselves are statuses.
  for (const int status : {200, 599}) {
    auto set = client.Get(
        ("/_dev/fault?method=tutorial/complete&kind=http_status&status=" + std::to_string(status)).c_str());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    Request step = Step(102);
    const auto a = step.Post(server_->Port());
    ASSERT_TRUE(a.connected);
    EXPECT_EQ(a.status, status);
    // The empty body tells a faulted 200 from a normal reply, which carries an envelope.
    EXPECT_TRUE(a.body.empty());
  }
}

// Idle clients hold no worker for long: with more idle connections than workers, a request is still
// answered, and the server closes the idle ones itself.
TEST_F(DevServerFaultTest, IdleConnectionsDoNotStallOthers) {
  std::vector<int> idle;
  for (int i = 0; i < 20; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server_->Port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    idle.push_back(fd);
  }
  Request step = Step(101);
  EXPECT_EQ(DevPeer::Result(step.Post(server_->Port())), 0);
  for (const int fd : idle) {
    // The end of a connection counts as readable, so poll returns 1 once the server closes it; 0
    // would mean a minute passed without that.
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 60000), 1) << "an idle connection was kept open";
    char byte;
    // recv gives 0 for an orderly close and -1 for a reset; a positive value would mean the server
    // sent data nobody asked for.
    EXPECT_LE(::recv(fd, &byte, 1, 0), 0);
    ::close(fd);
  }
}

}  // namespace
