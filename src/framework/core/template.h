#pragma once
// A pool of instances of a template object: instances handed back wait, inactive, under the "Pool"
// object (a child of the system object) and are handed out again before anything new is made.
// A steady get-and-return cycle allocates nothing: the chain nodes are recycled.
//
// The template is a function that builds one new instance (objects have no generic copy here).

#include <functional>
#include <memory>
#include <vector>

#include "platform/host/object.h"

namespace Qv {

class Template {
 public:
  using Instantiate = std::function<Platform::SceneObject*()>;

  struct Pool {
    Pool* Next = nullptr;
    Platform::SceneObject* Object = nullptr;
  };

  Template() = default;
  explicit Template(Instantiate make) { SetTemplate(std::move(make)); }
  ~Template() = default;  // instances are objects of the scene; Delete() destroys the waiting ones
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  static std::unique_ptr<Template> Create() { return std::make_unique<Template>(); }
  static std::unique_ptr<Template> Create(Instantiate make) {
    return std::make_unique<Template>(std::move(make));
  }

  void SetTemplate(Instantiate make);
  bool Ready() const { return ready_; }
  const Instantiate& Object() const { return template_; }

  // A waiting instance (activated) or a new one; parented to the system object when dont_destroy
  // (it survives scene loads), else to the scene root. Null when no template is set.
  Platform::SceneObject* GetObject(bool dont_destroy);
  // Deactivates the object and keeps it for the next GetObject. Ignored for a missing object.
  void ReturnObject(Platform::SceneObject* object);
  // Only with a template set: destroys every waiting instance, drops the nodes and the template.
  // Instances handed out and not returned are left alone.
  void Delete();

  // How many instances wait (tests).
  int Waiting() const;
  static Platform::SceneObject* PoolRoot() { return pool_root_; }

 private:
  Pool* TakeNode();
  static Platform::SceneObject* EnsurePoolRoot();

  Instantiate template_;
  bool ready_ = false;
  Pool* entry_ = nullptr;                     // returned instances, most recently returned first
  Pool* pool_ = nullptr;                      // spare nodes
  std::vector<std::unique_ptr<Pool>> nodes_;  // owner of every node of both chains
  static inline Platform::SceneObject* pool_root_ = nullptr;
};

}  // namespace Qv
