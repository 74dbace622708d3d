/*
 * Holds a list of purge callbacks under rising ids and runs them in order of registration on
 * UnloadUnused.
 */
#include "platform/host/resources.h"

#include <utility>
#include <vector>

namespace Platform {
namespace {
struct Purger {
  int id;
  std::function<void()> fn;
};
std::vector<Purger>& Purgers() {
  static std::vector<Purger> p;
  return p;
}
int next_id = 1;
int purge_count = 0;
}  // namespace

int Resources::AddPurger(std::function<void()> purge) {
  Purgers().push_back({next_id, std::move(purge)});
  return next_id++;
}

void Resources::RemovePurger(int id) {
  auto& p = Purgers();
  for (auto it = p.begin(); it != p.end(); ++it) {
    if (it->id == id) {
      p.erase(it);
      return;
    }
  }
}

void Resources::UnloadUnused() {
  // Index loop: a purge may register or remove purgers.
  auto& p = Purgers();
  for (size_t i = 0; i < p.size(); ++i) {
    // A copy, since a purge that registers another may make the vector move its elements while
    // this one runs.
    auto fn = p[i].fn;
    if (fn) fn();
  }
  // Rises once per pass, however many purgers ran.
  ++purge_count;
}

int Resources::PurgeCount() { return purge_count; }

}  // namespace Platform
