#pragma once
// A bare client for the development-server tests: posts one record the way the game frames it and
// decodes the envelope and the reply record with the game's own code.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "net/records/common_result_data.h"
#include "net/wire/common_send_data.h"
#include "platform/io/http.h"
#include "tools/dev_server/dev_server.h"
#include "support/wait.h"

namespace DevTest {

template <class R>
struct Answer {
  int32_t result = -1;
  std::optional<R> record;
  std::string error;
};

template <class Send, class Result>
Answer<Result> Call(DevServer::Server& server, const std::string& method, const Send& send,
                    const std::string& hash = "",
                    AESManager::AESType type = AESManager::AESType::NORMAL) {
  Answer<Result> answer;
  Network::Api::CommonSendData frame = Network::Api::CommonSendData::Make(hash);
  EXPECT_EQ(frame.SetBody(Network::Wire::MessagePackSerializer::Serialize(send), type), AESManager::Error::NONE);
  auto t = Platform::Http::PostForm(server.BaseUrl() + method, frame.FormBody());
  QvTest::StepUntil([&] { return t->Finished(); }, [] { Platform::Http::Update(); },
                    std::chrono::milliseconds(1));
  EXPECT_TRUE(t->Done()) << t->Error();
  auto envelope = Network::Wire::MessagePackSerializer::Deserialize<Network::Api::CommonResultData>(t->Body());
  if (!envelope.Ok() || !envelope.value) {
    ADD_FAILURE() << "no envelope from " << method;
    return answer;
  }
  answer.result = envelope.value->result;
  answer.error = envelope.value->error.value_or("");
  constexpr bool decoded = std::tuple_size_v<decltype(Result::WireFields())> != 0;
  if (answer.result == 0 && envelope.value->body && decoded) {
    std::vector<uint8_t> plain;
    EXPECT_EQ(AESManager::DecryptRJ256(frame.iv, *envelope.value->body, type, plain), AESManager::Error::NONE);
    auto record = Network::Wire::MessagePackSerializer::Deserialize<Result>(plain);
    EXPECT_TRUE(record.Ok()) << method << ": " << Network::Wire::WireErrorName(record.error);
    answer.record = record.value;
  }
  return answer;
}

// Calls an endpoint class's method with its own records.
template <class ApiT>
Answer<typename ApiT::ResultData> CallApi(DevServer::Server& server, const typename ApiT::SendData& send,
                                          const std::string& hash = "",
                                          AESManager::AESType type = AESManager::AESType::NORMAL) {
  return Call<typename ApiT::SendData, typename ApiT::ResultData>(server, ApiT::method, send, hash, type);
}

// Sets a character's points in the server's store, as the server's debug path would (that path is in
// development builds only; the tests that need points run in both). False when there is no such
// player or character.
inline bool SetCharaPoints(DevServer::Server& server, const std::string& hash, int32_t chara_uid, int32_t kp) {
  auto state = server.Db().LoadUser(hash);
  if (!state || !state->contains("charas")) return false;
  bool found = false;
  for (auto& c : (*state)["charas"]) {
    if (c.value("uid", -1) == chara_uid) {
      c["kp"] = kp;
      found = true;
    }
  }
  return found && server.Db().SaveUser(hash, *state);
}

}  // namespace DevTest
