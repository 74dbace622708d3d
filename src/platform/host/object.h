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

class GameObject;

// Per-object behaviour. The host calls Start once before the first Update, then Update once per frame
// while the object is active in the hierarchy; OnDestroy runs when the object (or the component) goes.
class Component {
 public:
  virtual ~Component() = default;
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

  GameObject* Owner() const { return owner_; }
  bool Started() const { return started_; }

 private:
  friend class GameObject;
  friend class ObjectWorld;
  GameObject* owner_ = nullptr;
  bool started_ = false;
};

class GameObject {
 public:
  // A new root object of the active scene (or a child of `parent`).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Destroys the object and its children at the end of the current frame's update
  // (at once when no frame is running). Safe with nullptr and twice.
  static void Destroy(GameObject* object);
  // Whether `object` still names a live object (pointers to destroyed objects may be tested).
  static bool Alive(const GameObject* object);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetActive(bool active) { active_ = active; }
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  bool Destroyed() const { return destroyed_; }

  // nullptr moves the object to the root of its scene.
  void SetParent(GameObject* parent);
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }

  // Path lookup below this object: "a/b/c" names a child, its child, and so on.
  GameObject* Find(std::string_view path) const;
  // Depth-first search of the whole subtree by name.
  GameObject* FindNested(std::string_view name) const;

  // Keeps the object (it must be a root) across scene loads.
  void DontDestroyOnLoad();
  bool Persistent() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class ObjectWorld;
  explicit GameObject(std::string name) : name_(std::move(name)) {}
  void Attach(std::unique_ptr<Component> c);

  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// The objects of the running game: the active scene's roots and the persistent roots.
class ObjectWorld {
 public:
  static const std::vector<GameObject*>& SceneRoots();
  static const std::vector<GameObject*>& PersistentRoots();
  // Finds a root (scene roots first, then persistent) by path, "root/child/...".
  static GameObject* FindByPath(std::string_view path);

  // Host side: one pass of Start/Update over scene objects, then over persistent objects.
  static void UpdateAll();
  // Destroys every non-persistent object (scene unload).
  static void DestroySceneObjects();
  // Destroys everything (quit, tests).
  static void DestroyAll();
  // Frees objects whose Destroy was asked during the update.
  static void FlushDestroyed();

 private:
  friend class GameObject;
  static void DestroyNow(GameObject* object);
  static void UpdateTree(GameObject* object);
};

}  // namespace Platform
