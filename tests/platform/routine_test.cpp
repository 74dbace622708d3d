#include "platform/host/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/object.h"
#include "support/headless.h"

namespace {

using Platform::NextFrame;
using Platform::Routine;

Routine Counter(std::vector<int>& log, int id, int legs) {
  for (int i = 0; i < legs; ++i) {
    log.push_back(id * 10 + i);
    co_await NextFrame{};
  }
  log.push_back(id * 10 + 9);
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { QvTest::ResetWorld(); }
  void TearDown() override { QvTest::ResetWorld(); }
};

TEST_F(RoutineTest, FirstLegAtOnceThenOneLegPerPass) {
  std::vector<int> log;
  auto* host = Platform::GameObject::Create("host")->AddComponent<Platform::Component>();
  Platform::StartRoutine(host, Counter(log, 1, 2));
  EXPECT_EQ(log, (std::vector<int>{10}));
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{10, 11}));
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{10, 11, 19}));
  EXPECT_EQ(Platform::LiveRoutineCount(), 0);
  Platform::ResumeRoutines();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, RoutineStartedDuringThePassWaitsForTheNextPass) {
  std::vector<int> log;
  auto* host = Platform::GameObject::Create("host")->AddComponent<Platform::Component>();
  auto spawner = [&]() -> Routine {
    co_await NextFrame{};
    Platform::StartRoutine(host, Counter(log, 2, 1));
    log.push_back(1);
  };
  Platform::StartRoutine(host, spawner());
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{20, 1}));
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{20, 1, 29}));
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
  std::vector<int> log;
  Platform::GameObject* obj = Platform::GameObject::Create("host");
  auto* host = obj->AddComponent<Platform::Component>();
  Platform::StartRoutine(host, Counter(log, 3, 5));
  Platform::GameObject::Destroy(obj);
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{30}));
  EXPECT_EQ(Platform::LiveRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnHostWhileRunning) {
  std::vector<int> log;
  auto* host = Platform::GameObject::Create("host")->AddComponent<Platform::Component>();
  auto self_stop = [&]() -> Routine {
    co_await NextFrame{};
    log.push_back(1);
    Platform::StopRoutines(host);
    co_await NextFrame{};
    log.push_back(2);  // never reached
  };
  Platform::StartRoutine(host, self_stop());
  Platform::ResumeRoutines();
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{1}));
  EXPECT_EQ(Platform::LiveRoutineCount(), 0);
}

}  // namespace
