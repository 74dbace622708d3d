// Tutorial flags: the store and its endpoints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_test_server.h"
#include "net/endpoints/api_tutorial.h"
#include "net/client/result_code.h"
#include "net/wire/generated_resolver.h"

namespace {

using namespace NetTest;
using Id::TUTORIAL_FLAGS;
using Network::Api;

// Checks the store of finished tutorial flags together with the requests that read and complete
// them. Flags enter the store directly, from a list reply, or through Complete, which posts a flag
// and stores it once the server accepts it. The later tests run Complete against the loopback
// server and watch the callbacks, the recorded posts and the windows. The store belongs to
// UserData and can be destroyed while a request is still under way.
struct SetDataCase {
  const char* name;
  std::vector<int32_t> held;
  std::vector<int32_t> reply;
  std::vector<int32_t> expected;
};

class TutorialSetDataTest : public ::testing::TestWithParam<SetDataCase> {};

// Flags already held go in one at a time through AddData, then the reply is merged in by SetData.
TEST_P(TutorialSetDataTest, AddsEachNewFlagOnceInOrder) {
  TutorialData data;
  for (int32_t f : GetParam().held) data.AddData(f);
  data.SetData(GetParam().reply);
  EXPECT_EQ(data.FlagIdList, GetParam().expected);
}

// The list is not sorted and held flags stay in front: with 102 held, a reply of 101, 102 skips
// 102 and appends 101, giving 102, 101. A repeat inside one reply is dropped as well.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialSetDataTest,
                         ::testing::Values(SetDataCase{"fresh", {}, {103, 101, 201}, {103, 101, 201}},
                                           SetDataCase{"twiceInReply", {}, {101, 101, 102}, {101, 102}},
                                           SetDataCase{"alreadyHeld", {102}, {101, 102}, {102, 101}},
                                           SetDataCase{"emptyReply", {401}, {}, {401}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers three shapes of reply: an empty map, a map whose flag_ids is nil, and a nil in place of
// the whole record.
TEST(TutorialDataTest, ReplyWithoutOrWithNilFlagsAddsNothing) {
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{0x80},
        std::vector<uint8_t>{0x81, 0xA8, 'f', 'l', 'a', 'g', '_', 'i', 'd', 's', 0xC0},
        std::vector<uint8_t>{0xC0}}) {
    auto decoded =
        Network::Wire::MessagePackSerializer::Deserialize<Network::ApiTutorialList::ResultData>(bytes);
    ASSERT_TRUE(decoded.Ok());
    TutorialData data;
    // A nil record decodes without error but yields no value, so an empty record stands in for it
    // and SetData sees no flags.
    data.SetData(decoded.value.value_or(Network::ApiTutorialList::ResultData{}).flag_ids);
    EXPECT_TRUE(data.FlagIdList.empty());
  }
}

TEST(TutorialDataTest, CheckTellsHeldFlags) {
  TutorialData data;
  // AddData takes the number that the server uses while Check takes the enum, so the cast ties the
  // two together.
  data.AddData(static_cast<int32_t>(TUTORIAL_FLAGS::GAME_KUI));
  EXPECT_TRUE(data.Check(TUTORIAL_FLAGS::GAME_KUI));
  EXPECT_FALSE(data.Check(TUTORIAL_FLAGS::GAME_END));
}

// The key has 16 characters, hence 0xA0 + 16 = 0xB0. A flag of 203 is above 127, the largest value
// MessagePack fits in a single byte, so it needs the marker 0xCC followed by 0xCB.
TEST(TutorialEndpointsTest, CompleteBodyIsAOneEntryMap) {
  const std::vector<uint8_t> body = Encode(Network::ApiTutorialComplete::SendData{203});
  std::vector<uint8_t> expected{0x81, 0xB0};
  const std::string key = "tutorial_flag_id";
  expected.insert(expected.end(), key.begin(), key.end());
  expected.push_back(0xCC);
  expected.push_back(0xCB);
  EXPECT_EQ(body, expected);
}

TEST(TutorialEndpointsTest, PathsBodiesAndRows) {
  // Constructed directly instead of through Api::Create, since only the path and the body are
  // looked at.
  auto list = std::make_shared<Network::ApiTutorialList>(false);
  EXPECT_EQ(list->Method(), "tutorial/get_completed_flags");
  // A record without fields is sent as an empty array, 0x90, and not as an empty map, which would
  // be 0x80.
  EXPECT_EQ(list->Body(), std::vector<uint8_t>{0x90});
  auto multi = std::make_shared<Network::ApiTutorialCompleteMulti>(std::vector<int32_t>{101, 102}, false);
  EXPECT_EQ(multi->Method(), "tutorial/complete_multi");
  EXPECT_EQ(Decode<Network::ApiTutorialCompleteMulti::SendData>(multi->Body()).tutorial_flag_ids,
            (std::vector<int32_t>{101, 102}));
  using Network::Wire::GeneratedResolverGetFormatterHelper;
  // type_info cannot be copied, so the list holds pointers; the objects behind them live until the
  // program ends.
  for (const std::type_info* t :
       {&typeid(Network::ApiTutorialList::SendData), &typeid(Network::ApiTutorialList::ResultData),
        &typeid(Network::ApiTutorialComplete::SendData), &typeid(Network::ApiTutorialComplete::ResultData),
        &typeid(Network::ApiTutorialCompleteMulti::SendData),
        &typeid(Network::ApiTutorialCompleteMulti::ResultData)})
    EXPECT_TRUE(GeneratedResolverGetFormatterHelper::Contains(*t)) << t->name();
}

using TutorialCompleteTest = NetFixture;

// A flag that is already held ends Complete at once. Neither callback runs, so a caller cannot
// wait for success to move on.
TEST_F(TutorialCompleteTest, HeldFlagSendsNothingAndCallsNothing) {
  TutorialData* data = UserData::Tutorial();
  data->AddData(203);
  int calls = 0;
  data->Complete(
      TUTORIAL_FLAGS::FIRST_GACHA_END, [&] { ++calls; }, [&] { ++calls; });
  EXPECT_FALSE(Network::System::Active());
  // A few frames are run so that a request sent late would still be counted.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Server::Get().Count(), 0u);
  EXPECT_EQ(calls, 0);
}

TEST_F(TutorialCompleteTest, SuccessSeesTheFlagAlreadyStored) {
  TutorialData* data = UserData::Tutorial();
  bool seen_in_success = false;
  int successes = 0;
  data->Complete(
      TUTORIAL_FLAGS::MIX_END,
      [&] {
        ++successes;
        // Asks the store from inside the callback, because a check made afterwards could not tell
        // whether the flag was stored before or after success ran.
        seen_in_success = UserData::Tutorial()->Check(TUTORIAL_FLAGS::MIX_END);
      },
      nullptr);
  ASSERT_GT(RunUntil([&] { return successes > 0; }), 0);
  EXPECT_TRUE(seen_in_success);
  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].path, "/tutorial/complete");
  EXPECT_EQ(Decode<Network::ApiTutorialComplete::SendData>(posted[0].record).tutorial_flag_id, 704);
}

// Runs the refused request twice, with and without an error callback, since that callback may be
// null.
TEST_F(TutorialCompleteTest, GivingUpRunsErrorAndNeverRestarts) {
  Server::Get().SetScript([](const Posted&) {
    Reply r;
    r.result = static_cast<int32_t>(Network::ResultCode::ERROR_API);
    return r;
  });
  for (const bool with_error : {true, false}) {
    int successes = 0, errors = 0;
    UserData::Tutorial()->Complete(
        TUTORIAL_FLAGS::GAME_START, [&] { ++successes; },
        with_error ? std::function<void()>([&] { ++errors; }) : nullptr);
    // Windows from the first pass remain in the list, so the second pass waits for the count to
    // grow rather than for a non-empty list.
    const size_t before = Windows().size();
    ASSERT_GT(RunUntil([&] { return Windows().size() > before; }), 0);
    // The answer is set before done, so it is in place when the window is seen as finished. With
    // result true the request is given up instead of resent.
    Windows().back().win->result = true;
    Windows().back().win->done = true;
    ASSERT_GT(RunUntil([] { return !Network::System::Active(); }, 10), 0);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(errors, with_error ? 1 : 0);
    // The refused flag must not be stored. The second pass depends on it too, as a held flag would
    // send nothing and no window would open.
    EXPECT_FALSE(UserData::Tutorial()->Check(TUTORIAL_FLAGS::GAME_START));
    // No scene change and no fade means that giving up did not send the game back to its start.
    EXPECT_TRUE(log_->scenes.empty());
    EXPECT_TRUE(log_->fades.empty());
  }
}

TEST_F(TutorialCompleteTest, ReplyAfterTheStoreIsGoneIsHarmless) {
  int successes = 0;
  UserData::Tutorial()->Complete(
      TUTORIAL_FLAGS::GAME_END, [&] { ++successes; }, nullptr);
  // The store is dropped while the request is still waiting, so the reply arrives with no store to
  // write to. The success callback has to run all the same.
  UserData::OnDestroy();
  UserData::OnDestroy();  // twice is safe
  ASSERT_GT(RunUntil([&] { return successes > 0; }), 0);
  // A store must exist again before Tutorial() can be used. The new one is empty, so the late
  // reply left nothing behind.
  UserData::Init();
  EXPECT_FALSE(UserData::Tutorial()->Check(TUTORIAL_FLAGS::GAME_END));
}

}  // namespace
