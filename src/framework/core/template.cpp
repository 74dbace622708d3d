/*
 * Recycles objects through two chains of nodes: entry_ holds waiting instances, pool_ holds empty
 * nodes. ReturnObject takes a node from pool_ and pushes it on entry_; GetObject pops it and gives
 * the node back. nodes_ owns the nodes of both chains, so the links are plain pointers. The pool
 * root is static and shared by every Template.
 */
#include "framework/core/template.h"

#include "framework/core/engine_ex.h"
#include "framework/core/sys.h"

namespace Qv {

void Template::SetTemplate(Instantiate make) {
  template_ = std::move(make);
  ready_ = static_cast<bool>(template_);
}

Platform::SceneObject* Template::EnsurePoolRoot() {
  // The root may have been destroyed since the last call, in which case a new one is made.
  if (EngineEx::Usable(pool_root_)) return pool_root_;
  pool_root_ = nullptr;
  if (EngineEx::Usable(Sys::Object)) {
    pool_root_ = Platform::SceneObject::Create("Pool", Sys::Object);
  } else {
    // No system object (tools, tests): a persistent root of its own.
    pool_root_ = Platform::SceneObject::Create("Pool");
    pool_root_->KeepAcrossScenes();
  }
  return pool_root_;
}

Template::Pool* Template::TakeNode() {
  if (pool_ != nullptr) {
    Pool* n = pool_;
    pool_ = n->Next;
    n->Next = nullptr;
    return n;
  }
  nodes_.push_back(std::make_unique<Pool>());
  return nodes_.back().get();
}

Platform::SceneObject* Template::GetObject(bool dont_destroy) {
  Platform::SceneObject* obj = nullptr;
  while (entry_ != nullptr && obj == nullptr) {
    Pool* n = entry_;
    entry_ = n->Next;
    // An instance destroyed while it waited (a scene teardown, say) is skipped.
    if (EngineEx::Usable(n->Object)) obj = n->Object;
    // The node is emptied and recycled whether or not its instance was still usable.
    n->Object = nullptr;
    n->Next = pool_;
    pool_ = n;
  }
  if (obj != nullptr) {
    obj->SetActive(true);
  } else {
    if (!template_) return nullptr;
    obj = template_();
    if (obj == nullptr) return nullptr;
  }
  // Reparenting also takes a reused instance out from under the pool root.
  if (dont_destroy && EngineEx::Usable(Sys::Object)) {
    obj->SetParent(Sys::Object);
  } else {
    obj->SetParent(nullptr);
    if (dont_destroy) obj->KeepAcrossScenes();  // no system object (tools, tests)
  }
  return obj;
}

void Template::ReturnObject(Platform::SceneObject* object) {
  if (!EngineEx::Usable(object)) return;
  object->SetActive(false);
  object->SetParent(EnsurePoolRoot());
  Pool* n = TakeNode();
  n->Object = object;
  n->Next = entry_;
  entry_ = n;
}

void Template::Delete() {
  // Without a template nothing is touched, so waiting instances stay.
  if (!template_) return;
  // The instances go first, because clearing nodes_ frees the chain this loop reads.
  for (Pool* n = entry_; n != nullptr; n = n->Next) EngineEx::Delete(n->Object);
  entry_ = nullptr;
  pool_ = nullptr;
  nodes_.clear();
  template_ = nullptr;
  ready_ = false;
}

// Counts instances destroyed while waiting too, until GetObject skips them.
int Template::Waiting() const {
  int count = 0;
  for (const Pool* n = entry_; n != nullptr; n = n->Next) ++count;
  return count;
}

}  // namespace Qv
