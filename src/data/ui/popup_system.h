#pragma once
// The one queue every modal window goes through. Opening a window queues it; the head is updated each
// frame and may read touch, the others wait (and may draw). While anything is queued the rest of the
// game reads no touch and the scene's UI event system is off.
//
// Windows are shared objects: the queue keeps the ones it holds alive, and a caller that keeps its
// pointer can go on reading Done (and Result) after the window has left the queue. Open windows with
// Popup::System::Open<T>(args...), which constructs and queues in one step.

#include <functional>
#include <memory>
#include <utility>

namespace Platform {
class SceneObject;
class UiEventSystem;
}  // namespace Platform

namespace Popup {

class System;

class BaseWindow {
 public:
  // Only System::Open makes one, so every window that exists has been queued.
  class Token {
    friend class System;
    Token() = default;
  };

  explicit BaseWindow(Token) {}
  virtual ~BaseWindow() = default;
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;

  // One step while at the head. Base: finishes.
  virtual void Update() { done_ = true; }
  // Every frame for every queued window. Base: nothing.
  virtual void Disp() {}
  // Clean-up when the window leaves the queue. Base: nothing.
  virtual void Delete() {}

  bool Done() const { return done_; }
  void SetDone(bool done) { done_ = done; }

  std::shared_ptr<BaseWindow> Next;  // queue link

 protected:
  // Runs right after the window has been queued (what a derived constructor would do once queued).
  virtual void Opened() {}

 private:
  friend class System;
  bool done_ = false;
};

// An engine-UI dialog shown through the queue.
class IPopup {
 public:
  virtual ~IPopup() = default;
  virtual void DialogOpen() = 0;
  virtual void DialogUpdate() = 0;
  virtual void Disp() = 0;
  virtual bool Done() const = 0;
  // The scene object carrying the dialog, when it has one: a dialog whose object is destroyed while it
  // is queued (scene change) is never called again.
  virtual Platform::SceneObject* PopupObject() const { return nullptr; }
};

class System {
 public:
  static void Init();
  // Deletes every queued window; the shared resources of the system windows go too. Safe twice and
  // before Init.
  static void OnDestroy();
  // Restart teardown: deletes every queued window.
  static void ReStart();

  // Constructs a window and queues it.
  template <class T, class... Args>
  static std::shared_ptr<T> Open(Args&&... args) {
    auto win = std::make_shared<T>(BaseWindow::Token{}, std::forward<Args>(args)...);
    StartWindow(win);
    static_cast<BaseWindow&>(*win).Opened();
    return win;
  }
  static void StartWindow(std::shared_ptr<BaseWindow> win);

  static bool Active() { return active_; }
  static bool Enable() { return enable_; }
  static void SetEnable(bool on) { enable_ = on; }
  static bool LIFO() { return lifo_; }
  static void SetLIFO(bool on) { lifo_ = on; }
  // Whether the scene's UI event system exists and is on; setting it does nothing without one.
  static bool EventSystem();
  static void SetEventSystem(bool on);

  // The popup task (public for tests that step it by hand).
  static void Update();

  // Development and tests.
  static const std::shared_ptr<BaseWindow>& Head() { return head_; }
  static int QueuedCount();
  static bool Initialized() { return initialized_; }

 private:
  static void DeleteAll();

  static inline bool active_ = false;
  static inline bool enable_ = true;
  static inline bool lifo_ = false;
  static inline bool initialized_ = false;
  static inline std::shared_ptr<BaseWindow> head_;
  static inline Platform::UiEventSystem* event_system_ = nullptr;
  static inline int scene_handler_ = 0;
};

// Queues an engine-UI dialog.
class UIWindow : public BaseWindow {
 public:
  enum class State { None = 0, Main = 1 };

  UIWindow(Token t, IPopup* dialog);

  void Update() override;
  void Disp() override;
  void Delete() override;

  State GetState() const { return state_; }

 protected:
  void Opened() override;

 private:
  bool DialogAlive() const;

  IPopup* dialog_ = nullptr;
  Platform::SceneObject* object_ = nullptr;
  State state_ = State::None;
};

}  // namespace Popup
