/*
 * Keeps a forest of named objects and drives their components. The World singleton holds the two
 * root lists, the set of live pointers and the queue of deferred destructions; other objects hang
 * in their parent's child list. UpdateAll walks both root lists with a counter raised, so a
 * Destroy called from a component only marks and queues its object, and FlushDestroyed frees it
 * after the walk. DestroyNow does the freeing and unlinks the object from these lists first.
 */
#include "platform/host/object.h"

#include <algorithm>
#include <unordered_set>

#include "platform/host/routine.h"

namespace Platform {
namespace {

struct World {
  std::vector<SceneObject*> scene_roots;
  std::vector<SceneObject*> persistent_roots;
  std::unordered_set<const SceneObject*> alive;
  std::vector<SceneObject*> doomed;  // Destroy asked during an update pass
  int updating = 0;
};

World& W() {
  static World w;
  return w;
}

void EraseFrom(std::vector<SceneObject*>& v, SceneObject* o) {
  auto it = std::find(v.begin(), v.end(), o);
  if (it != v.end()) v.erase(it);
}

SceneObject* FindChildByPath(const SceneObject* from, std::string_view path) {
  const SceneObject* at = from;
  // Takes the first child whose name fits and does not go back to try a twin of the same name. For
  // "a/b" slash is 1, so the part is "a" and "b" is left for the next turn; an empty path gives
  // the start object itself.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* child : at->Children()) {
      if (child->Name() == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

}  // namespace

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(std::move(name));
  W().alive.insert(o);
  if (parent != nullptr && Alive(parent)) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    W().scene_roots.push_back(o);
  }
  return o;
}

bool SceneObject::Alive(const SceneObject* object) {
  // The set is asked before destroyed_ is read, because the pointer may name freed memory. A
  // queued object is still in the set, and the flag makes it count as dead.
  return object != nullptr && W().alive.count(object) != 0 && !object->destroyed_;
}

void SceneObject::Destroy(SceneObject* object) {
  if (!Alive(object)) return;
  if (W().updating > 0) {
    object->destroyed_ = true;
    W().doomed.push_back(object);
    return;
  }
  ObjectWorld::DestroyNow(object);
}

bool SceneObject::ActiveWithParents() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == this) return;
  for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  World& w = W();
  if (parent_ != nullptr) {
    EraseFrom(parent_->children_, this);
  } else {
    EraseFrom(w.scene_roots, this);
    EraseFrom(w.persistent_roots, this);
  }
  // persistent_ outlasts time spent under a parent, so a kept object that is detached again
  // returns to the persistent roots.
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(this);
  } else if (persistent_) {
    w.persistent_roots.push_back(this);
  } else {
    w.scene_roots.push_back(this);
  }
}

SceneObject* SceneObject::Find(std::string_view path) const { return FindChildByPath(this, path); }

SceneObject* SceneObject::FindNested(std::string_view name) const {
  for (SceneObject* child : children_) {
    if (child->name_ == name) return child;
    if (SceneObject* found = child->FindNested(name)) return found;
  }
  return nullptr;
}

void SceneObject::KeepAcrossScenes() {
  if (parent_ != nullptr || persistent_) return;
  persistent_ = true;
  EraseFrom(W().scene_roots, this);
  W().persistent_roots.push_back(this);
}

// Only the root's flag counts: a kept object later put under a scene root goes with that scene.
bool SceneObject::Persistent() const {
  const SceneObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root->persistent_;
}

void SceneObject::Adopt(std::unique_ptr<Component> c) {
  // Owner and storage are settled before OnAttach, so the hook can already use Owner() and find
  // its sibling components.
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  raw->OnAttach();
}

const std::vector<SceneObject*>& ObjectWorld::SceneRoots() { return W().scene_roots; }
const std::vector<SceneObject*>& ObjectWorld::PersistentRoots() { return W().persistent_roots; }

SceneObject* ObjectWorld::FindByPath(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view root_name = path.substr(0, slash);
  for (const auto* roots : {&W().scene_roots, &W().persistent_roots}) {
    for (SceneObject* root : *roots) {
      if (root->Name() != root_name) continue;
      if (slash == std::string_view::npos) return root;
      // A root lacking the rest of the path does not end the search; later roots of the same name
      // are tried too.
      if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

void ObjectWorld::UpdateTree(SceneObject* o) {
  if (!SceneObject::Alive(o) || !o->ActiveFlag()) return;
  // Index loops: components and children may be added while they update.
  const auto& comps = o->Components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    // During a pass Destroy only marks the object, so it can still be read here; the mark ends its
    // remaining updates and skips its children.
    if (!SceneObject::Alive(o)) return;
    if (!c->Started()) {
      c->started_ = true;
      c->Start();
    }
    c->Update();
  }
  const auto& kids = o->Children();
  for (size_t i = 0; i < kids.size(); ++i) UpdateTree(kids[i]);
}

void ObjectWorld::UpdateAll() {
  World& w = W();
  ++w.updating;
  // Scene objects first, then the persistent ones (the system object among them).
  for (size_t i = 0; i < w.scene_roots.size(); ++i) UpdateTree(w.scene_roots[i]);
  for (size_t i = 0; i < w.persistent_roots.size(); ++i) UpdateTree(w.persistent_roots[i]);
  --w.updating;
  FlushDestroyed();
}

void ObjectWorld::FlushDestroyed() {
  World& w = W();
  if (w.updating > 0) return;
  while (!w.doomed.empty()) {
    SceneObject* o = w.doomed.back();
    w.doomed.pop_back();
    if (w.alive.count(o) != 0) DestroyNow(o);
  }
}

void ObjectWorld::DestroyNow(SceneObject* o) {
  World& w = W();
  if (w.alive.count(o) == 0) return;
  // Marked first, so a Destroy on this object from within OnDestroy finds it dead and returns.
  o->destroyed_ = true;
  // Children first, last made first.
  while (!o->children_.empty()) DestroyNow(o->children_.back());
  for (auto it = o->components_.rbegin(); it != o->components_.rend(); ++it) {
    // Routines go while their host component still exists, and before OnDestroy.
    StopRoutines(it->get());
    (*it)->OnDestroy();
  }
  if (o->parent_ != nullptr && w.alive.count(o->parent_) != 0) {
    EraseFrom(o->parent_->children_, o);
  }
  EraseFrom(w.scene_roots, o);
  EraseFrom(w.persistent_roots, o);
  w.alive.erase(o);
  // A queued object can also be freed as the child of another; its entry must go too, or the queue
  // would keep a stale pointer.
  EraseFrom(w.doomed, o);
  delete o;
}

void ObjectWorld::DestroySceneObjects() {
  World& w = W();
  while (!w.scene_roots.empty()) DestroyNow(w.scene_roots.back());
}

void ObjectWorld::DestroyAll() {
  World& w = W();
  DestroySceneObjects();
  while (!w.persistent_roots.empty()) DestroyNow(w.persistent_roots.back());
  w.doomed.clear();
}

}  // namespace Platform
