/*
 * Keeps posted callbacks in one shared list, which RunPosted empties in posting order.
 */
#include "platform/host/main_queue.h"

#include <utility>
#include <vector>

namespace Platform {
namespace {
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}
}  // namespace

void MainQueue::Post(std::function<void()> work) {
  if (work) Queue().push_back(std::move(work));
}

void MainQueue::RunPosted() {
  std::vector<std::function<void()>> now;
  // Swapping first lets a callback call Post without invalidating the loop that is running it.
  now.swap(Queue());
  for (auto& work : now) work();
}

int MainQueue::Pending() {
  return static_cast<int>(Queue().size());
}

void MainQueue::Clear() {
  Queue().clear();
}

}  // namespace Platform
