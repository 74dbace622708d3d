/*
 * Checks the order in which the task list runs its tasks and how a walk through it copes when
 * tasks add, unlink, delete or relink tasks on the way. A task joins one shared list when it gets
 * a function and leaves it when cleared or destroyed, so a test keeps some Task objects alive and
 * calls Task::Update to walk them. The tasks write names to a log, and the sequence of names is
 * the result.
 */
#include "framework/core/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Qv::Task;

// Every test starts and ends with an empty list.
class TaskTest : public ::testing::Test {
 protected:
  void TearDown() override {
    tasks_.clear();
    EXPECT_EQ(Task::Count(), 0);
  }
  // The returned pointer is borrowed and holds until tasks_ is cleared. Growth of the vector moves
  // the unique_ptrs, not the tasks they own.
  Task* Make(const std::string& name, int32_t prio) {
    tasks_.push_back(std::make_unique<Task>([this, name] { log_.push_back(name); }, prio));
    return tasks_.back().get();
  }
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<std::string> log_;
};

TEST_F(TaskTest, RunsByPriorityThenCreationOrder) {
  struct Case {
    std::vector<std::pair<std::string, int32_t>> make;
    std::vector<std::string> expect;
  };
  const std::vector<Case> cases = {
      {{{"a", 5}, {"b", 5}, {"c", 3}}, {"c", "a", "b"}},
      {{{"x", 21}, {"y", 0}, {"z", 10}, {"w", 0}}, {"y", "w", "z", "x"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    // The previous case's tasks are still linked and would run again in this walk.
    tasks_.clear();
    log_.clear();
    for (const auto& [name, prio] : c.make) Make(name, prio);
    Task::Update();
    EXPECT_EQ(log_, c.expect);
  }
}

TEST_F(TaskTest, ClearSelfRunsExactlyOnce) {
  int runs = 0;
  auto t = std::make_unique<Task>(
      [&runs] {
        ++runs;
        // Takes no argument: it acts on the task that the walk is running. The object itself lives
        // on, merely unlinked.
        Task::ClearSelf();
      },
      Qv::QV_SCENE_MAIN);
  Make("after", Qv::QV_SCENE_MAIN);
  Task::Update();
  Task::Update();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(t->Linked());
  EXPECT_EQ(log_, (std::vector<std::string>{"after", "after"}));
}

TEST_F(TaskTest, TaskCreatedDuringWalkRunsThisFrameOnlyWhenAfterTheWalk) {
  // The creating task has priority 4. A new task at 10 lies ahead of the walk and runs in the same
  // Update; one at 2 lies behind it and first runs in the next Update, before A.
  for (int32_t new_prio : {10, 2}) {
    tasks_.clear();
    log_.clear();
    std::unique_ptr<Task> b;
    auto a = std::make_unique<Task>(
        [&] {
          log_.push_back("A");
          if (!b) b = std::make_unique<Task>([&] { log_.push_back("B"); }, new_prio);
        },
        4);
    Task::Update();
    const std::vector<std::string> first =
        new_prio > 4 ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{"A"};
    EXPECT_EQ(log_, first) << "B at priority " << new_prio;
    log_.clear();
    Task::Update();
    const std::vector<std::string> second =
        new_prio > 4 ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{"B", "A"};
    EXPECT_EQ(log_, second);
  }
}

TEST_F(TaskTest, ClearingTheNextTaskSkipsOnlyIt) {
  Task* b = nullptr;
  tasks_.push_back(std::make_unique<Task>(
      [&] {
        log_.push_back("A");
        // B is the task the walk would go to next, so a successor remembered before the call would
        // be stale here.
        b->Clear();
      },
      3));
  b = Make("B", 3);
  Make("C", 3);
  Task::Update();
  EXPECT_EQ(log_, (std::vector<std::string>{"A", "C"}));
}

TEST_F(TaskTest, ClearingTheRunningTaskFromItselfKeepsTheWalk) {
  // The running task unlinks itself and its successor: the walk continues after the successor.
  Task* self = nullptr;
  Task* next = nullptr;
  tasks_.push_back(std::make_unique<Task>(
      [&] {
        log_.push_back("A");
        // The running task leaves the list first, so the walk's place must still move on when the
        // successor goes as well.
        self->Clear();
        next->Clear();
      },
      1));
  self = tasks_.back().get();
  next = Make("B", 1);
  Make("C", 2);
  Task::Update();
  EXPECT_EQ(log_, (std::vector<std::string>{"A", "C"}));
}

TEST_F(TaskTest, DeletingTheRunningTaskInsideItsFunctionIsSafe) {
  // Kept out of tasks_, which would otherwise delete it a second time.
  auto* doomed = new Task();
  doomed->Set(
      [&] {
        log_.push_back("doomed");
        // Comes last because the function must not use its captures once its own task is gone.
        delete doomed;
      },
      5);
  Make("next", 5);
  Task::Update();
  EXPECT_EQ(log_, (std::vector<std::string>{"doomed", "next"}));
}

TEST_F(TaskTest, RelinkingItselfBehindLaterTasksRunsAgain) {
  Task* self = nullptr;
  int runs = 0;
  tasks_.push_back(std::make_unique<Task>(
      [&] {
        log_.push_back("A");
        // Set replaces both function and priority. The move from 1 to 9 puts the task behind B at
        // 5, so the same Update reaches it again.
        if (++runs == 1) self->Set([&] { log_.push_back("A2"); }, 9);
      },
      1));
  self = tasks_.back().get();
  Make("B", 5);
  Task::Update();
  EXPECT_EQ(log_, (std::vector<std::string>{"A", "B", "A2"}));
}

TEST_F(TaskTest, ClearTwiceOrNeverLinkedDoesNothing) {
  Task never;
  never.Clear();
  Task* t = Make("t", 3);
  t->Clear();
  // A repeated Clear must not lower the count again; TearDown would see a value other than zero.
  t->Clear();
  EXPECT_FALSE(t->Linked());
  Task::Update();
  EXPECT_TRUE(log_.empty());
  Task::ClearSelf();  // outside the walk: nothing to clear
}

TEST_F(TaskTest, PriorityAtOrAboveTheSentinelIsClampedAndTheWalkEnds) {
#ifdef NDEBUG
  // Both large priorities end up equal after clamping, so creation order decides and "huge" runs
  // before "sentinel".
  Make("huge", 0x7FFFFFFF);
  Make("sentinel", 0xFFFF);
  Make("low", 0);
  Task::Update();
  EXPECT_EQ(log_, (std::vector<std::string>{"low", "huge", "sentinel"}));
  EXPECT_EQ(tasks_[0]->GetPriority(), Task::MAX_PRIORITY);
#else
  // The death test runs Make in a child process, so this process's list stays empty.
  EXPECT_DEATH(Make("huge", 0xFFFF), "sentinel");
#endif
}

TEST_F(TaskTest, EmptyFunctionIsRefused) {
  Task t(Task::Func{}, 3);
  EXPECT_FALSE(t.Linked());
  EXPECT_EQ(Task::Count(), 0);
}

}  // namespace
