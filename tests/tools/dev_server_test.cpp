// The development server speaks the game's frame: a request made by the client's own frame code reaches
// the handler as its record, and the reply decodes with the client's own envelope and cipher.

#include "tools/dev_server/dev_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "net/records/common_records.h"
#include "net/wire/common_send_data.h"
#include "platform/io/http.h"
#include "support/wait.h"

namespace {

using Money = Network::Api::CommonMoneyResultData;

// This process's own folder (CTest runs the cases of one fixture in parallel processes).
std::string ProcessFolder() {
  const char* dir = std::getenv("QV_DATA_DIR");
  std::string folder = dir ? dir : QV_TEST_OUT_DIR;
  std::filesystem::create_directories(folder);
  return folder;
}

// The transfer moves on only while Http::Update is called, so waiting has to pump it. Finished is
// not success: callers check Done or the status themselves.
std::shared_ptr<Platform::HttpTransfer> Wait(std::shared_ptr<Platform::HttpTransfer> t) {
  QvTest::StepUntil([&] { return t->Finished(); }, [] { Platform::Http::Update(); },
                    std::chrono::milliseconds(1));
  return t;
}

// Each test gets a server on a content root with one file inside the served folder and one beside
// it, and a single method, test/add, whose answer shows what reached the handler.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Network::Wire::RegisterDefaultResolver();
    root_ = std::filesystem::path(ProcessFolder()) / "dev_server_content";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "resource");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server starts.
    std::ofstream(root_ / "resource" / "hash.bin", std::ios::binary) << "12345678";
    std::ofstream(root_ / "secret.txt") << "outside";
    DevServer::Options options;
    // Port 0 lets the system choose a free port, so parallel test processes do not collide; the
    // tests take the address from BaseUrl.
    options.port = 0;
    options.content_root = root_.string();
    server_ = std::make_unique<DevServer::Server>(options);
    // The sum carries both inputs: the record gives qty and the frame gives retry, at a hundred
    // per retry. A negative qty takes the refusal path, which answers with a code and a text but
    // no record.
    server_->Handle<Money, Money>("test/add", [](const Money& send, DevServer::Context& context) {
      if (send.qty < 0) return DevServer::Reply<Money>::Code(1004, "negative");
      Money reply;
      reply.qty = send.qty + 1 + context.retry * 100;
      return DevServer::Reply<Money>::Ok(reply);
    });
    ASSERT_TRUE(server_->Start()) << server_->Error();
  }
  void TearDown() override {
    Platform::Http::Shutdown();
    server_->Stop();
  }

  // Posts `qty` the way the client does and returns the decoded envelope (and the reply record's qty).
  Network::Api::CommonResultData Call(const std::string& method, int32_t qty, int32_t retry, int32_t* out) {
    // The frame must live until the reply is read, because the reply is deciphered with the iv the
    // request was sent with.
    Network::Api::CommonSendData frame = Network::Api::CommonSendData::Make("userhash");
    frame.retry = retry;
    Money send;
    send.qty = qty;
    EXPECT_EQ(
        frame.SetBody(Network::Wire::MessagePackSerializer::Serialize(send), AESManager::AESType::NORMAL),
        AESManager::Error::NONE);
    auto t = Wait(Platform::Http::PostForm(server_->BaseUrl() + method, frame.FormBody()));
    EXPECT_TRUE(t->Done()) << t->Error();
    // A refusal also travels as status 200; its code is in the envelope's result.
    EXPECT_EQ(t->Status(), 200);
    auto envelope =
        Network::Wire::MessagePackSerializer::Deserialize<Network::Api::CommonResultData>(t->Body());
    EXPECT_TRUE(envelope.Ok() && envelope.value);
    if (!envelope.value) return {};
    // On a refusal `out` is left as it was, so the caller's starting value shows that no record
    // came.
    if (envelope.value->result == 0 && envelope.value->body && out) {
      std::vector<uint8_t> plain;
      EXPECT_EQ(AESManager::DecryptRJ256(frame.iv, *envelope.value->body, AESManager::AESType::NORMAL, plain),
                AESManager::Error::NONE);
      auto record = Network::Wire::MessagePackSerializer::Deserialize<Money>(plain);
      EXPECT_TRUE(record.Ok() && record.value);
      if (record.value) *out = record.value->qty;
    }
    return *envelope.value;
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer::Server> server_;
};

TEST_F(DevServerTest, RecordsTravelBothWaysThroughTheCipher) {
  struct Case {
    int32_t qty, retry, result, reply;
  };
  // 41 + 1 + 0 = 42; 0 + 1 + 2 * 100 = 201; -5 is refused, so the reply keeps its starting 0.
  const Case cases[] = {{41, 0, 0, 42}, {0, 2, 0, 201}, {-5, 0, 1004, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qty);
    int32_t reply = 0;
    const auto envelope = Call("test/add", c.qty, c.retry, &reply);
    EXPECT_EQ(envelope.result, c.result);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(envelope.body.has_value(), c.result == 0);
    if (c.result != 0) {
      EXPECT_EQ(envelope.error.value_or(""), "negative");
    }
  }
  // The refused request counts as a call too.
  EXPECT_EQ(server_->Calls("test/add"), 3);
}

TEST_F(DevServerTest, AFrameThatDoesNotDecipherIsAnApiError) {
  // Written by hand, since Call builds well-formed frames. The first iv is too short for the
  // 32-byte block; the other two have a full iv, with a body that is not base64 (%20 decodes to a
  // space) and an empty one.
  const std::vector<std::string> forms = {
      "iv=short&hash=&date=20240305070809045&retry=0&body=AAAA",
      "iv=0123456789abcdef0123456789abcdef&hash=&date=20240305070809045&retry=0&body=not%20base64",
      "iv=0123456789abcdef0123456789abcdef&hash=&date=20240305070809045&retry=0&body=",
  };
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    auto t = Wait(Platform::Http::PostForm(server_->BaseUrl() + "test/add", form));
    ASSERT_TRUE(t->Done());
    auto envelope =
        Network::Wire::MessagePackSerializer::Deserialize<Network::Api::CommonResultData>(t->Body());
    ASSERT_TRUE(envelope.value);
    EXPECT_EQ(envelope.value->result, 1004);
    EXPECT_FALSE(envelope.value->body);
  }
}

TEST_F(DevServerTest, ContentIsServedOnlyFromItsFolders) {
  // Shows that content is served at all; without it, the refusals below could come from a server
  // that serves nothing.
  auto ok = Wait(Platform::Http::Get(server_->BaseUrl() + "resource/hash.bin"));
  EXPECT_EQ(ok->Status(), 200);
  EXPECT_EQ(std::string(ok->Body().begin(), ok->Body().end()), "12345678");
  // A plain climb out of the folder, the same climb with the dots percent-encoded, and a file that
  // lies in the root but in no served folder.
  for (const char* path : {"resource/../secret.txt", "resource/%2e%2e/secret.txt", "secret.txt"}) {
    SCOPED_TRACE(path);
    auto t = Wait(Platform::Http::Get(server_->BaseUrl() + path));
    EXPECT_NE(t->Status(), 200);
    // The status alone is not enough: an error reply must not carry the file's text either.
    EXPECT_EQ(std::string(t->Body().begin(), t->Body().end()).find("outside"), std::string::npos);
  }
}

TEST(DevServerStore, UsersAndCountersSurviveAReopen) {
  const std::string path = ProcessFolder() + "/dev_server_store.sqlite";
  std::remove(path.c_str());
  {
    // The inner block destroys this store before the file is opened again, so the values read
    // below come from disk.
    DevServer::Store store;
    ASSERT_TRUE(store.Open(path)) << store.Error();
    EXPECT_FALSE(store.LoadUser("h1"));
    EXPECT_TRUE(store.SaveUser("h1", {{"name", "りく"}, {"transfer_id", "T1"}, {"gold", 5}}));
    // Saving the same key again replaces the user, so gold reads 7 after the reopen.
    EXPECT_TRUE(store.SaveUser("h1", {{"name", "りく"}, {"transfer_id", "T1"}, {"gold", 7}}));
    EXPECT_EQ(store.NextId("uid"), 1);
    EXPECT_EQ(store.NextId("uid"), 2);
    // Counters are kept by name: "other" starts at 1 although "uid" has reached 2.
    EXPECT_EQ(store.NextId("other"), 1);
  }
  DevServer::Store store;
  ASSERT_TRUE(store.Open(path));
  auto user = store.LoadUser("h1");
  ASSERT_TRUE(user);
  EXPECT_EQ((*user)["gold"], 7);
  EXPECT_EQ((*user)["name"], "りく");
  EXPECT_EQ(store.FindUser("transfer_id", "T1").value_or(""), "h1");
  EXPECT_FALSE(store.FindUser("transfer_id", "T2"));
  // A key that is not a plain name never becomes part of a path expression.
  EXPECT_FALSE(store.FindUser("transfer_id\" OR 1=1 --", "T1"));
  EXPECT_FALSE(store.FindUser("a.b", "T1"));
  // 1 and 2 were given out before the reopen, so numbering goes on at 3 and no id is given twice.
  EXPECT_EQ(store.NextId("uid"), 3);
}

}  // namespace
