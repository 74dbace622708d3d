// The login chain against the loopback server: profile, characters, then the tutorial flags, all in
// before the caller goes on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_test_server.h"
#include "net/client/call_api.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_tutorial.h"

namespace {

using namespace NetTest;

// Adds a scripted account to NetFixture: three known paths get a filled record, and another path
// gets the default Reply, result 0 with the one-byte empty map 0x80.
class CallApiLoginTest : public NetFixture {
 protected:
  // The base must run first, because its SetUp calls Server::Reset, which would drop a script set
  // earlier.
  void SetUp() override {
    NetFixture::SetUp();
    PlayerData::SetPushNotifier([this](bool on) { pushes_.push_back(on); });
    Server::Get().SetScript([this](const Posted& p) { return Answer(p); });
  }
  // The notifier captures this fixture, so it is cleared before the fixture goes away. The script
  // captures it too and is cleared by the base's Server::Reset.
  void TearDown() override {
    PlayerData::SetPushNotifier(nullptr);
    NetFixture::TearDown();
  }

  // Runs on the server's thread, called by Handle after it has let go of the mutex. Tests
  // therefore set reply_qv_id_ before they call Login.
  Reply Answer(const Posted& p) {
    Reply r;
    if (p.path == "/user/login") {
      Network::ApiLogin::ResultData login;
      login.name = "runner";
      login.qv_id = reply_qv_id_;
      login.money = 1200;
      // The three amounts add up to the 18 (10 + 3 + 5) that Currency() is expected to give.
      login.qv_coin = Network::Api::CommonQvCoinResultData{10, 3, 5};
      login.push_enabled = true;
      login.chara_max = 30;
      login.select_chara_uid = 2;
      r.record = Encode(login);
    } else if (p.path == "/user_chara/get_list") {
      Network::ApiUserCharaList::ResultData list;
      for (int32_t uid : {1, 2, 3}) {
        Network::Api::CommonCharaResultData c;
        c.uid = uid;
        c.cid = 100 + uid;
        list.charas.push_back(c);
      }
      r.record = Encode(list);
    } else if (p.path == "/tutorial/get_completed_flags") {
      Network::ApiTutorialList::ResultData flags;
      // 101 is sent twice on purpose: three ids go out and the client must keep two, {101, 102}.
      flags.flag_ids = {101, 102, 101};
      r.record = Encode(flags);
    }
    return r;
  }

  std::string reply_qv_id_ = "QV-NEW";
  std::vector<bool> pushes_;
};

// The caller goes on only with the tutorial flags in: a finished player must not look new to the home.
TEST_F(CallApiLoginTest, OnEndRunsOnceWithProfileCharactersAndFlags) {
  // Must be saved before Login, since this id is what the posted forms are expected to carry as
  // their hash.
  Platform::Preferences::SetString(PlayerData::kPrefUserId, "saved-hash");
  int ends = 0;
  // The starting values -1 and 99 match neither expected count, so a callback that failed to fill
  // them in cannot pass.
  int charas_at_end = -1;
  size_t flags_at_end = 99;
  CallApi::Login(
      [&] {
        // The counts are taken inside the callback. Read after the wait, they could include data
        // that arrived too late for the caller.
        ++ends;
        charas_at_end = UserData::Chara()->Count();
        flags_at_end = UserData::Tutorial()->FlagIdList.size();
      },
      nullptr);
  ASSERT_GT(RunUntil([&] { return ends > 0; }), 0);
  EXPECT_EQ(charas_at_end, 3);
  EXPECT_EQ(flags_at_end, 2u);
  EXPECT_EQ(UserData::Player()->UserID, "saved-hash");
  EXPECT_EQ(UserData::Player()->UserName, "runner");
  EXPECT_EQ(UserData::Player()->Credit, 1200);
  EXPECT_EQ(UserData::Player()->Currency(), 18);
  EXPECT_EQ(UserData::Player()->SelectCharaUID, 2);
  ASSERT_NE(UserData::Chara()->Item(2), nullptr);
  EXPECT_EQ(UserData::Chara()->Item(2)->CharaId, 102);
  // Exactly one call with true: the login's push_enabled reaches the notifier once, not again for
  // the later replies.
  EXPECT_EQ(pushes_, std::vector<bool>{true});

  // Runs on until nothing is active or pending, so that a second callback or a fourth request
  // would show up in the checks below.
  ASSERT_GT(RunUntil([] { return !Network::System::Active() && WebUtility::PendingCount() == 0; }), 0);
  EXPECT_EQ(UserData::Tutorial()->FlagIdList, (std::vector<int32_t>{101, 102}));
  EXPECT_EQ(ends, 1);

  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[0].path, "/user/login");
  EXPECT_EQ(posted[1].path, "/user_chara/get_list");
  EXPECT_EQ(posted[2].path, "/tutorial/get_completed_flags");
  for (const Posted& p : posted) EXPECT_EQ(p.form.at("hash"), "saved-hash") << p.path;
}

// One saved id against one replied id. The name becomes the test's suffix, so it has to be unique
// and made of letters, digits or underscores.
struct QvIdCase {
  const char* name;
  std::string saved;
  std::string reply;
  std::string expected;
  bool written;
};

class CallApiQvIdTest : public CallApiLoginTest, public ::testing::WithParamInterface<QvIdCase> {};

// The Dirty flag tells a rewrite from no write. SetString leaves it true; for "differs" the
// login's save clears it, while for "same" it is still true at the end, though the stored text is
// QV-NEW in both.
TEST_P(CallApiQvIdTest, SavedTransferIdFollowsTheAccount) {
  const QvIdCase& c = GetParam();
  Platform::Preferences::SetString(PlayerData::kPrefUserId, "h");
  Platform::Preferences::SetString(PlayerData::kPrefQvId, c.saved);  // in memory only: Dirty until a save
  reply_qv_id_ = c.reply;
  bool done = false;
  CallApi::Login([&] { done = true; }, nullptr);
  ASSERT_GT(RunUntil([&] { return done; }), 0);
  EXPECT_EQ(Platform::Preferences::GetString(PlayerData::kPrefQvId), c.expected);
  // A rewrite saves the store at once; an equal id leaves it untouched.
  EXPECT_EQ(Platform::Preferences::Dirty(), !c.written);
  if (c.written) {
    // Reloading drops what is only in memory, so the id read next has to come from the saved
    // store.
    Platform::Preferences::ReloadForTest();
    EXPECT_EQ(Platform::Preferences::GetString(PlayerData::kPrefQvId), c.expected);
  }
  // The player in memory takes the id as replied, even in "noneInReply", where the saved one stays
  // QV-OLD.
  EXPECT_EQ(UserData::Player()->QvID, c.reply);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallApiQvIdTest,
                         ::testing::Values(QvIdCase{"differs", "QV-OLD", "QV-NEW", "QV-NEW", true},
                                           QvIdCase{"same", "QV-NEW", "QV-NEW", "QV-NEW", false},
                                           QvIdCase{"noneInReply", "QV-OLD", "", "QV-OLD", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A result other than 0 makes Envelope leave the body out and the client open a window. The error
// handler runs once that window is answered, and the chain stops there.
TEST_F(CallApiLoginTest, LoginErrorHandlerAppliesToTheLoginOnly) {
  Server::Get().SetScript([](const Posted&) {
    Reply r;
    r.result = 1004;
    return r;
  });
  int errors = 0, ends = 0;
  CallApi::Login([&] { ++ends; }, [&] { ++errors; });
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  // The client polls the window each frame, so the test plays the user by setting the answer and
  // then marking it done.
  Windows()[0].win->result = true;
  Windows()[0].win->done = true;
  ASSERT_GT(RunUntil([] { return !Network::System::Active(); }, 10), 0);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(ends, 0);
  // A single request shows that neither the character list nor the tutorial flags were asked for,
  // and that the login was not sent again.
  EXPECT_EQ(Server::Get().Count(), 1u);
  EXPECT_TRUE(log_->scenes.empty());
}

}  // namespace
