// The loader core: first-come-first-served admission over the pool of four readers, the Loading
// flag, requests queued during the walk, and teardown with readers still lent out.

#include "data/loader/loader_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/loader_test_fixture.h"

namespace {

using Loader::System;

// What a probe did, kept outside it because the queue frees probes once they end.
struct ProbeLog {
  int updates = 0;
  bool destroyed = false;
};

// A request that records its updates; what it does in each update is up to the test.
class Probe : public System::Request {
 public:
  using Step = std::function<void(Probe&)>;
  Probe(std::shared_ptr<ProbeLog> log, Step step) : log_(std::move(log)), step_(std::move(step)) {}
  ~Probe() override { log_->destroyed = true; }
  void Update() override {
    ++log_->updates;
    if (step_) step_(*this);
  }

 private:
  std::shared_ptr<ProbeLog> log_;
  Step step_;
};

std::shared_ptr<ProbeLog> Queue(Probe::Step step = {}) {
  auto log = std::make_shared<ProbeLog>();
  new Probe(log, std::move(step));
  return log;
}

class LoaderSystemTest : public LoaderTest::Fixture {};

TEST_F(LoaderSystemTest, AdmissionIsFirstComeFirstServed) {
  ASSERT_EQ(System::PoolCount(), 4);
  // Five requests that keep their readers, then one that needs none and ends at once.
  std::vector<Probe*> holders;
  std::vector<std::shared_ptr<ProbeLog>> logs;
  for (int i = 0; i < 5; ++i) {
    logs.push_back(Queue([&holders](Probe& p) {
      if (std::find(holders.begin(), holders.end(), &p) == holders.end()) holders.push_back(&p);
    }));
  }
  auto quick = Queue([](Probe& p) {
    p.ReturnReader();
    p.End();
  });
  EXPECT_EQ(System::RequestCount(), 6);

  System::Update();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(logs[i]->updates, 1) << i;
  EXPECT_EQ(logs[4]->updates, 0);  // pool empty: the walk stops here
  EXPECT_EQ(quick->updates, 0);    // blocked behind it though it needs no reader
  EXPECT_EQ(System::PoolCount(), 0);

  System::Update();
  EXPECT_EQ(logs[4]->updates, 0);
  EXPECT_EQ(logs[0]->updates, 2);  // admitted requests keep running

  // One reader comes back: the fifth is admitted and, as it keeps it, the last stays blocked.
  ASSERT_EQ(holders.size(), 4u);
  holders[1]->ReturnReader();
  EXPECT_EQ(System::PoolCount(), 1);
  System::Update();
  EXPECT_EQ(logs[4]->updates, 1);
  EXPECT_EQ(quick->updates, 0);

  // A reader returned during the walk admits the next request in the same walk.
  holders[0]->ReturnReader();
  holders[0]->End();
  System::Update();
  EXPECT_EQ(quick->updates, 1);
  EXPECT_TRUE(quick->destroyed);
  EXPECT_TRUE(logs[0]->destroyed);
  EXPECT_EQ(System::PoolCount(), 1);  // the quick one gave its reader back
  EXPECT_EQ(System::RequestCount(), 4);
}

TEST_F(LoaderSystemTest, LoadingFollowsTheQueue) {
  EXPECT_FALSE(System::Loading());
  auto a = Queue([](Probe& p) {
    p.ReturnReader();
    p.End();
  });
  EXPECT_TRUE(System::Loading());  // at construction, before any update
  System::Update();
  EXPECT_FALSE(System::Loading());  // in the walk in which the last one ended
  EXPECT_TRUE(a->destroyed);
  auto b = Queue();
  EXPECT_TRUE(System::Loading());
  EXPECT_EQ(System::RequestCount(), 1);
}

TEST_F(LoaderSystemTest, RequestsQueuedDuringTheWalkRunInTheSameWalk) {
  std::shared_ptr<ProbeLog> child;
  auto parent = Queue([&child](Probe& p) {
    child = Queue([](Probe& c) {
      c.ReturnReader();
      c.End();
    });
    p.ReturnReader();
    p.End();
  });
  System::Update();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->updates, 1);
  EXPECT_TRUE(child->destroyed);
  EXPECT_FALSE(System::Loading());
  EXPECT_EQ(System::PoolCount(), 4);
}

TEST_F(LoaderSystemTest, ReturningTwiceGivesBackOneReader) {
  auto log = Queue([](Probe& p) {
    p.ReturnReader();
    p.ReturnReader();  // as after an error retry: nothing is held any more
    EXPECT_FALSE(p.HasReader());
    EXPECT_TRUE(p.Start());
    // Asking again while holding one takes no second reader.
    EXPECT_TRUE(p.GetReader());
    EXPECT_TRUE(p.GetReader());
    EXPECT_EQ(System::PoolCount(), 3);
    p.ReturnReader();
  });
  System::Update();
  EXPECT_EQ(log->updates, 1);
  EXPECT_EQ(System::PoolCount(), 4);
}

TEST_F(LoaderSystemTest, TeardownTakesReadersBackBeforeThePoolGoes) {
  std::vector<std::shared_ptr<ProbeLog>> logs;
  for (int i = 0; i < 3; ++i) logs.push_back(Queue());  // keep their readers
  System::Update();
  EXPECT_EQ(System::PoolCount(), 1);
  System::OnDestroy();
  for (const auto& l : logs) EXPECT_TRUE(l->destroyed);
  EXPECT_FALSE(System::Loading());
  EXPECT_EQ(System::PoolCount(), 0);
  System::OnDestroy();  // twice is harmless
  System::Init();
  EXPECT_EQ(System::PoolCount(), 4);
}

}  // namespace
