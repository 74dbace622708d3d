/*
 * Runs the master file download from end to end: a real HTTP server on loopback hands out a
 * generated file, and host frames are stepped until the tables are ready or the asset error latch
 * goes up. What the server answers is set before Start, which picks the environment and base
 * address and then calls MasterData::Init. The server's recorded paths double as a request count,
 * which tells a wait on the latch from a repeated fetch. Handler and test run on different threads
 * and share the server's state under one mutex.
 */
#include "data/master/master_data.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_server.h"
#include "data/asset/asset_error.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "framework/core/sys.h"
#include "platform/io/http.h"
#include "support/headless.h"
#include "tools/content/master_content.h"
#include "support/wait.h"

namespace {

using Env = ServerSetting::ResourceEnvironment;

// A loopback server for the master file: one body per path, with the first `fail_next` requests
// answered 500.
class MasterServer {
 public:
  MasterServer() {
    // The pattern takes every path, so a request for a wrong address is recorded as well. The path
    // is noted before the answer is chosen: requests answered 500 or 404 count in Paths() like the
    // others.
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      paths_.push_back(req.path);
      // A pending failure is used up by whichever request comes next, even one for a path that is
      // not served.
      if (fail_next_ > 0) {
        --fail_next_;
        res.status = 500;
        return;
      }
      if (req.path != path_) {
        res.status = 404;
        return;
      }
      res.set_content(std::string(body_.begin(), body_.end()), "application/octet-stream");
    });
    port_ = QvTest::StartLoopback(server_, thread_);
  }
  ~MasterServer() {
    // Stopping lets the listening thread leave its loop, and the join makes sure that no handler
    // still uses the mutex or the body when the members are destroyed.
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  void Serve(std::string path, std::vector<uint8_t> body) {
    // Path and body change under one lock, so a request sees the old pair or the new one, never a
    // new path with an old body.
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    body_ = std::move(body);
  }
  void FailNext(int n) {
    std::lock_guard lock(mutex_);
    fail_next_ = n;
  }
  std::vector<std::string> Paths() {
    std::lock_guard lock(mutex_);
    // The list is copied while the lock is held, so the caller can read it while the handler goes
    // on appending.
    return paths_;
  }
  int Port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string path_;
  std::vector<uint8_t> body_;
  int fail_next_ = 0;
  std::vector<std::string> paths_;
};

// The server is a member, so it already listens when SetUp runs and goes only after TearDown. Each
// test gets a new fixture, so its recorded paths start empty.
class MasterDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    // A latch left up by an earlier test would end the waits at once, so it is answered before
    // anything starts.
    Asset::Error::Retry();
    Qv::Sys::Create();
    ServerSetting::Create();
    SaveLoad::Init();
    ASSERT_GT(server_.Port(), 0);
  }
  void TearDown() override {
    // The tables go before the latch is answered; the other way round, a routine waiting on the
    // latch could be released to fetch again.
    MasterData::OnDestroy();
    Asset::Error::Retry();
    QvTest::ResetWorld();
    Platform::Http::Shutdown();  // drops curl's kept-alive connection, so the server stops at once
  }

  void Start(Env env, const std::string& base) {
    ServerSetting::SetResourceEnv(env);
    MasterData::ServerMasterDataPath = base;
    MasterData::Init();
  }

  // Steps frames until pred holds; the deadline only keeps a broken build from hanging.
  static bool RunUntil(const std::function<bool()>& pred) {
    // A negative result means that the deadline passed; 0 counts as success.
    return QvTest::StepUntil(
               pred, [] { QvTest::RunFrames(1); }, std::chrono::microseconds(200)) >= 0;
  }
  // Until the tables are ready; a raised error latch ends the wait as well (nothing is fetched again
  // until it is answered), so a failed download fails the test at once.
  static bool RunUntilReady() {
    if (!RunUntil([] { return MasterData::Ready() || Asset::Error::Active(); })) return false;
    EXPECT_FALSE(Asset::Error::Active()) << Asset::Error::Text();
    return MasterData::Ready();
  }

  MasterServer server_;
};

TEST_F(MasterDownload, ScrambledAndPlainFilesByEnvironment) {
  struct Case {
    Env env;
    bool local_file;
  };
  // The served form has to match the environment: scrambled for S3 and QV_DEV, plain for LOCAL.
  // The loopback server answers in all three rounds.
  for (const Case& c : {Case{Env::S3, false}, Case{Env::QV_DEV, false}, Case{Env::LOCAL, true}}) {
    SCOPED_TRACE(static_cast<int>(c.env));
    server_.Serve("/md/MasterData.bin", MasterContent::BuildFile(c.local_file));
    Start(c.env, server_.Base() + "md/");
    EXPECT_FALSE(MasterData::Ready());
    ASSERT_TRUE(RunUntil([] { return MasterData::Ready() || Asset::Error::Active(); }))
        << MasterData::LastError();
    ASSERT_TRUE(MasterData::Ready()) << Asset::Error::Text();
    EXPECT_EQ(MasterData::Chara()->Item(1).disp_name, "カゼ");
    EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_BACK), "戻る");
    EXPECT_EQ(MasterData::Datas(), nullptr) << "the root record is dropped after the build";
    // Torn down inside the loop, so that the next round's check for "not ready" right after Start
    // holds.
    MasterData::OnDestroy();
  }
}

TEST_F(MasterDownload, TextLanguageComesFromTheSettingsRecord) {
  // Set before Start because the language is chosen while the tables are built.
  SaveLoad::Data().Language = Platform::SystemLanguage::ENGLISH;
  server_.Serve("/MasterData.bin", MasterContent::BuildFile(false));
  Start(Env::S3, server_.Base());
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_BACK), "Back");
  // Changing the setting afterwards changes nothing until the tables are built again.
  SaveLoad::Data().Language = Platform::SystemLanguage::JAPANESE;
  EXPECT_EQ(MasterData::TextSystem()->Item(Id::SYSTEM_TEXT::COMMON_BACK), "Back");
}

TEST_F(MasterDownload, AddressIsJoinedAsItStands) {
  // The base ends in "md" without a slash, and none is put in. A request for /md/MasterData.bin
  // would get a 404, raise the latch and fail the wait.
  server_.Serve("/mdMasterData.bin", MasterContent::BuildFile(false));
  Start(Env::S3, server_.Base() + "md");
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(server_.Paths(), (std::vector<std::string>{"/mdMasterData.bin"}));
}

TEST_F(MasterDownload, TransportFailuresWaitForTheLatchAndRepeat) {
  server_.Serve("/MasterData.bin", MasterContent::BuildFile(false));
  server_.FailNext(2);
  // Compared as a difference, so latches raised by earlier tests do not matter.
  const int sets = Asset::Error::SetCount();
  Start(Env::S3, server_.Base());
  // Attempt 1 gets a 500 and leaves one path recorded; answering the latch releases attempt 2,
  // which gets the second 500. The answer after that lets the third request through, hence three
  // paths at the end.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
    EXPECT_EQ(Asset::Error::SetCount(), sets + attempt);
    EXPECT_NE(Asset::Error::Text().find("500"), std::string::npos) << Asset::Error::Text();
    QvTest::RunFrames(20);
    EXPECT_EQ(server_.Paths().size(), static_cast<size_t>(attempt)) << "no new request while the latch is up";
    EXPECT_FALSE(MasterData::Ready());
    Asset::Error::Retry();
  }
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(server_.Paths().size(), 3u);
  EXPECT_EQ(server_.Paths().back(), "/MasterData.bin");
}

TEST_F(MasterDownload, AFileThatDoesNotDecodeRaisesTheLatchAndIsFetchedAgain) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
  };
  // Both rows are valid JSON and the id is in range; only the repetition makes the file unusable.
  const std::string bad_json = R"({"Chara":[{"id":1},{"id":1}]})";
  const Case cases[] = {
      {"plain text where a scrambled file is expected", MasterContent::BuildFile(true)},
      {"an id given twice", MasterContent::EncodeFile(bad_json, false)},
      {"an empty body", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_.Serve("/MasterData.bin", c.body);
    // The cases share one server and one failure counter, so both are read afresh for each case
    // and compared as differences.
    const int failures = MasterData::DecodeFailures();
    const size_t requests = server_.Paths().size();
    Start(Env::S3, server_.Base());
    ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
    EXPECT_FALSE(MasterData::Ready());
    EXPECT_EQ(MasterData::DecodeFailures(), failures + 1);
    EXPECT_FALSE(MasterData::LastError().empty());
    // After a failed decode Chara() still gives a table, one without rows; after OnDestroy it
    // gives null.
    EXPECT_EQ(MasterData::Chara()->Length(), 0) << "nothing half-built is left";
    // Mended on the server; the player's acknowledgement fetches it again.
    server_.Serve("/MasterData.bin", MasterContent::BuildFile(false));
    // The mended file alone must not trigger a fetch: the count stays at one more than before
    // until the latch is answered.
    QvTest::RunFrames(5);
    EXPECT_EQ(server_.Paths().size(), requests + 1);
    Asset::Error::Retry();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(server_.Paths().size(), requests + 2);
    EXPECT_EQ(MasterData::Chara()->Length(), 8);
    MasterData::OnDestroy();
  }
}

TEST_F(MasterDownload, EmptyTablesStillBecomeReady) {
  std::string json = "{";
  for (const char* name :
       {"Chara", "Constants", "ConstantsFloat", "AtlasListBg", "TextSystem", "PowerUpPlaces", "Skill",
        "CharaKind", "StageDetail", "Stages", "TutorialItem", "Enemy", "SkillLevelUpRate", "Titles", "Quests",
        "QuestRewardSets", "QuestRewards", "ItemTypes", "Gachas"}) {
    // The text is longer than its opening brace from the second name on, so only the first goes
    // without a comma.
    json += std::string(json.size() > 1 ? "," : "") + "\"" + name + "\":[]";
  }
  json += "}";
  server_.Serve("/MasterData.bin", MasterContent::EncodeFile(json, false));
  Start(Env::S3, server_.Base());
  ASSERT_TRUE(RunUntilReady()) << MasterData::LastError();
  EXPECT_EQ(MasterData::Chara()->Length(), 0);
  EXPECT_EQ(MasterData::TextSystem()->Length(), 0);
}

TEST_F(MasterDownload, OnDestroyStopsADownloadInFlight) {
  server_.Serve("/MasterData.bin", MasterContent::BuildFile(false));
  server_.FailNext(1);
  Start(Env::S3, server_.Base());
  // The routine is caught waiting on the latch after its 500. Answering the latch once the tables
  // are torn down would make a surviving routine send a second request, and the 30 frames give
  // that request time to show up.
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  MasterData::OnDestroy();
  Asset::Error::Retry();
  QvTest::RunFrames(30);
  EXPECT_EQ(server_.Paths().size(), 1u) << "the old routine has stopped";
  EXPECT_FALSE(MasterData::Ready());
  EXPECT_EQ(MasterData::Chara(), nullptr);
  // A new start-up downloads again and gets there.
  Start(Env::S3, server_.Base());
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(server_.Paths().size(), 2u);
}

TEST_F(MasterDownload, OnDestroyWhileDecodingWaitsForTheJob) {
  // A large file keeps the worker busy for a while; OnDestroy must not free tables under it.
  server_.Serve("/MasterData.bin", MasterContent::EncodeFile(MasterContent::BuildJson({40}), false));
  Start(Env::S3, server_.Base());
  // Both conditions are needed: no transfer is active before the request goes out either, so only
  // the recorded path shows that the body has been asked for.
  ASSERT_TRUE(RunUntil([this] { return server_.Paths().size() == 1 && Platform::Http::ActiveCount() == 0; }));
  // One more frame lets the routine pick up the finished transfer and hand it on for decoding
  // before the teardown.
  QvTest::RunFrames(1);
  MasterData::OnDestroy();
  EXPECT_FALSE(MasterData::Ready());
  EXPECT_EQ(MasterData::Chara(), nullptr);
  QvTest::RunFrames(5);
  EXPECT_FALSE(MasterData::Ready()) << "a finished job does not bring torn-down tables back";
}

}  // namespace
