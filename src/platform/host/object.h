#pragma once
// Scene objects: a small tree of named objects carrying components, as the game's scenes expect.
// Objects belong to the active scene unless marked to survive scene loads.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class SceneObject;

// Per-object behaviour. The host calls Start once before the first Update, then Update once per frame
// while the object is active in the hierarchy; OnDestroy runs when the object (or the component) goes.
class Component {
 public:
  virtual ~Component() = default;
  virtual void OnAttach() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

  SceneObject* Owner() const { return owner_; }
  bool Started() const { return started_; }

 private:
  friend class SceneObject;
  friend class ObjectWorld;
  SceneObject* owner_ = nullptr;
  bool started_ = false;
};

class SceneObject {
 public:
  // A new root object of the active scene (or a child of `parent`).
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  // Destroys the object and its children at the end of the current frame's update
  // (at once when no frame is running). Safe with nullptr and twice.
  static void Destroy(SceneObject* object);
  // Whether `object` still names a live object (pointers to destroyed objects may be tested).
  static bool Alive(const SceneObject* object);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetActive(bool active) { active_ = active; }
  bool ActiveFlag() const { return active_; }
  bool ActiveWithParents() const;
  bool Destroyed() const { return destroyed_; }

  // nullptr moves the object to the root of its scene.
  void SetParent(SceneObject* parent);
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }

  // Path lookup below this object: "a/b/c" names a child, its child, and so on.
  SceneObject* Find(std::string_view path) const;
  // Depth-first search of the whole subtree by name.
  SceneObject* FindNested(std::string_view name) const;

  // Keeps the object (it must be a root) across scene loads.
  void KeepAcrossScenes();
  bool Persistent() const;

  template <class T, class... Args>
  T* Attach(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Adopt(std::move(c));
    return raw;
  }

  template <class T>
  T* Attached() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class ObjectWorld;
  explicit SceneObject(std::string name) : name_(std::move(name)) {}
  void Adopt(std::unique_ptr<Component> c);

  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// The objects of the running game: the active scene's roots and the persistent roots.
class ObjectWorld {
 public:
  static const std::vector<SceneObject*>& SceneRoots();
  static const std::vector<SceneObject*>& PersistentRoots();
  // Finds a root (scene roots first, then persistent) by path, "root/child/...".
  static SceneObject* FindByPath(std::string_view path);

  // Host side: one pass of Start/Update over scene objects, then over persistent objects.
  static void UpdateAll();
  // Destroys every non-persistent object (scene unload).
  static void DestroySceneObjects();
  // Destroys everything (quit, tests).
  static void DestroyAll();
  // Frees objects whose Destroy was asked during the update.
  static void FlushDestroyed();

 private:
  friend class SceneObject;
  static void DestroyNow(SceneObject* object);
  static void UpdateTree(SceneObject* object);
};

}  // namespace Platform
