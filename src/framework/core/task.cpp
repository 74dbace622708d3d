/*
 * Keeps the tasks in a circular doubly linked list closed by a sentinel, so linking and unlinking
 * need no special case for the ends. Update walks it from the sentinel's next task back to the
 * sentinel. A task counts as linked exactly while func_ is set, and now_ marks the walk's position
 * so that Clear can correct it.
 */
#include "framework/core/task.h"

#include <cassert>

namespace Qv {

Task* Task::now_ = nullptr;

Task& Task::Entry() {
  static Task entry;
  return entry;
}

Task::Task() : prev_(this), next_(this) {}

Task::Task(Func func, int32_t priority) : prev_(nullptr), next_(nullptr) {
  Set(std::move(func), priority);
}

Task::~Task() {
  if (this != &Entry()) Clear();
}

void Task::Set(Func func, int32_t priority) {
  if (func_) Clear();
  if (!func) return;
  assert(priority <= MAX_PRIORITY && "task priority at or above the sentinel's");
  if (priority > MAX_PRIORITY) priority = MAX_PRIORITY;

  Task& entry = Entry();
  // Stops at the first task with a higher priority. With 5, 5, 13 linked, a new 5 goes in just
  // before 13.
  Task* at = entry.next_;
  while (at != &entry && at->priority_ <= priority) at = at->next_;
  prev_ = at->prev_;
  next_ = at;
  at->prev_->next_ = this;
  at->prev_ = this;
  func_ = std::make_shared<const Func>(std::move(func));
  priority_ = priority;
}

void Task::Set(Func func) {
  if (!func_) return;  // replacing the function of an unlinked task would link nothing
  if (func) func_ = std::make_shared<const Func>(std::move(func));
}

void Task::Clear() {
  if (!func_) return;
  // Steps back so that the walk's now_->next_ reaches the task after the removed one instead of
  // following a null link.
  if (now_ == this) now_ = prev_;
  prev_->next_ = next_;
  next_->prev_ = prev_;
  prev_ = nullptr;
  next_ = nullptr;
  func_ = nullptr;
}

void Task::ClearSelf() {
  if (now_ != nullptr && now_ != &Entry()) now_->Clear();
}

void Task::Update() {
  Task& entry = Entry();
  now_ = entry.next_;
  while (now_ != &entry) {
    // Hold a reference: the function may clear, relink or delete its own task while it runs.
    if (std::shared_ptr<const Func> f = now_->func_) (*f)();
    now_ = now_->next_;
  }
  // Marks the walk as over, which makes ClearSelf do nothing until the next one.
  now_ = nullptr;
}

int Task::Count() {
  int n = 0;
  const Task& entry = Entry();
  for (const Task* t = entry.next_; t != &entry; t = t->next_) ++n;
  return n;
}

}  // namespace Qv
