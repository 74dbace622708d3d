// A server reply that lands after its target has gone does nothing: the target's life token ends with it
// (or at End), and the reply's callback returns before it touches the target. Over the real client and
// the loopback server.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api_test_server.h"
#include "framework/util/life_token.h"
#include "net/endpoints/api_tutorial.h"
#include "net/client/web_utility.h"

namespace {

using namespace NetTest;

// A screen-like target that sends one request and counts the replies it took in.
class Target {
 public:
  explicit Target(int* landed) : landed_(landed) {}
  void Send() {
    auto api = Network::Api::Create<Network::ApiTutorialComplete>(101, false);
    WebUtility::Connect<Network::ApiTutorialComplete>(
        api, [this, life = life_.Take()](Network::ApiTutorialComplete&) {
          if (!life) return;
          ++*landed_;
        });
  }
  void End() { life_.End(); }

 private:
  int* landed_;
  Qv::LifeToken life_;
};

enum class Fate { KEPT, ENDED, DESTROYED, ENDED_THEN_SENT_AGAIN };

struct Case {
  const char* name;
  Fate fate;
  int landed;
};

class LateReplyTest : public NetFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(LateReplyTest, OnlyATargetThatIsStillThereTakesItsReply) {
  int landed = 0;
  auto target = std::make_unique<Target>(&landed);
  target->Send();
  switch (GetParam().fate) {
    case Fate::KEPT:
      break;
    case Fate::ENDED:
      target->End();
      break;
    case Fate::DESTROYED:
      target.reset();
      break;
    case Fate::ENDED_THEN_SENT_AGAIN:
      target->End();
      target->Send();  // only this later request's reply lands
      break;
  }
  ASSERT_GT(RunUntil([] { return WebUtility::PendingCount() == 0; }), 0);
  EXPECT_EQ(landed, GetParam().landed);
  EXPECT_TRUE(Windows().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LateReplyTest,
                         ::testing::Values(Case{"kept", Fate::KEPT, 1}, Case{"ended", Fate::ENDED, 0},
                                           Case{"destroyed", Fate::DESTROYED, 0},
                                           Case{"endedThenSentAgain", Fate::ENDED_THEN_SENT_AGAIN, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

using LateTutorialReplyTest = NetFixture;

// A restart replaces the tutorial record while a flag's completion is under way: the flag goes into
// neither record, and the caller still hears of the success.
TEST_F(LateTutorialReplyTest, AFlagCompletedAfterTheRecordWasReplacedGoesNowhere) {
  int successes = 0;
  UserData::Tutorial()->Complete(
      Id::TUTORIAL_FLAGS::GAME_KUI, [&] { ++successes; }, nullptr);
  UserData::OnDestroy();
  UserData::Init();
  ASSERT_GT(RunUntil([] { return WebUtility::PendingCount() == 0; }), 0);
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(UserData::Tutorial()->Check(Id::TUTORIAL_FLAGS::GAME_KUI));
  EXPECT_EQ(Server::Get().Count(), 1u);
}

}  // namespace
