/*
 * Checks coroutines that run in legs, one leg per ResumeRoutines pass, each tied to a host
 * component. StartRoutine runs the first leg inside the call; later legs need a pass, which the
 * tests trigger by hand. A routine leaves the live count when it finishes, throws, is stopped or
 * loses its host. The tests read progress from a log of numbers or from captured log lines.
 */
#include "platform/host/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <stdexcept>

#include "platform/host/object.h"
#include "support/headless.h"
#include "support/log_capture.h"

namespace {

using Platform::NextFrame;
using Platform::Routine;

// Logs id * 10 + i for each leg and id * 10 + 9 at the end: id 1 with two legs gives 10, 11, 19.
// The log is held by reference across suspensions, so it must outlive the routine.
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
  auto* host = Platform::SceneObject::Create("host")->Attach<Platform::Component>();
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
  auto* host = Platform::SceneObject::Create("host")->Attach<Platform::Component>();
  // The captures live in the lambda object, not in the coroutine, so the lambda has to stay in
  // scope until the routine is done.
  auto spawner = [&]() -> Routine {
    co_await NextFrame{};
    Platform::StartRoutine(host, Counter(log, 2, 1));
    log.push_back(1);
  };
  Platform::StartRoutine(host, spawner());
  Platform::ResumeRoutines();
  // The new routine's first leg runs within StartRoutine, so 20 comes before the spawner's own 1.
  // Its second leg, 29, must not run in this same pass.
  EXPECT_EQ(log, (std::vector<int>{20, 1}));
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{20, 1, 29}));
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
  std::vector<int> log;
  Platform::SceneObject* obj = Platform::SceneObject::Create("host");
  auto* host = obj->Attach<Platform::Component>();
  Platform::StartRoutine(host, Counter(log, 3, 5));
  Platform::SceneObject::Destroy(obj);
  Platform::ResumeRoutines();
  EXPECT_EQ(log, (std::vector<int>{30}));
  EXPECT_EQ(Platform::LiveRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnHostWhileRunning) {
  std::vector<int> log;
  auto* host = Platform::SceneObject::Create("host")->Attach<Platform::Component>();
  auto self_stop = [&]() -> Routine {
    co_await NextFrame{};
    log.push_back(1);
    // The routine is still running here, so it goes on to its next co_await and is simply not
    // resumed after that.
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

// A routine ended by an exception is logged with its name (or where it was started), whichever leg
// threw; one that ends normally logs nothing.
TEST_F(RoutineTest, FailedRoutinesAreLoggedWithTheirName) {
  auto* host = Platform::SceneObject::Create("host")->Attach<Platform::Component>();
  auto throwing = [](int legs, const char* what) -> Routine {
    for (int i = 0; i < legs; ++i) co_await NextFrame{};
    throw std::runtime_error(what);
  };
  auto quiet = []() -> Routine { co_await NextFrame{}; };
  struct Case {
    int legs;
    const char* name;
    std::string logged_as;
  };
  const Case cases[] = {
      {0, "boot loader", "boot loader"},  // throws inside StartRoutine's first leg
      {2, "asset wait", "asset wait"},    // throws in a later pass
      {1, nullptr, "routine_test.cpp:"},  // unnamed: the starter's file and line
  };
  for (const Case& c : cases) {
    QvTest::LogCapture log;
    // The routine keeps only a pointer to this text, so the string has to last through the passes
    // below.
    const std::string what = std::string("broken ") + std::to_string(c.legs);
    Platform::StartRoutine(host, quiet(), "quiet one");
    Platform::StartRoutine(host, throwing(c.legs, what.c_str()), c.name);
    // Three passes are enough for the longest case, which throws in the second.
    for (int i = 0; i < 3; ++i) Platform::ResumeRoutines();
    EXPECT_EQ(Platform::LiveRoutineCount(), 0);
    EXPECT_TRUE(log.Has({"routine", c.logged_as, what})) << c.logged_as;
    EXPECT_FALSE(log.Has({"quiet one"}));
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST(RoutineError, FailedCarriesTheExceptionText) {
  auto body = []() -> Routine {
    co_await NextFrame{};
    throw std::out_of_range("layer 7");
  };
  // Creating the routine runs none of its body. The first Resume reaches the co_await and returns
  // true; the second meets the exception, which is kept in the routine instead of leaving Resume.
  Routine r = body();
  EXPECT_TRUE(r.Resume());
  EXPECT_FALSE(r.Failed());
  EXPECT_FALSE(r.Resume());
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.Error(), "layer 7");
}

}  // namespace
