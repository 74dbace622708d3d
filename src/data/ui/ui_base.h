#pragma once
// Bases of the Ae-animated panels (title and login panels, dialogs). A derived panel sets Ae and
// Atlas in Load, writes its contents in Init and reacts to input in UpdateUI; its owner calls
// UpdateMain and Disp once per frame (or the popup queue does, for a dialog).
//
// UIBase: load, then show. UIBaseInOut: the "In", "Loop" and "Out" markers of the panel animation,
// with callbacks when the appear and disappear animations end.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/host/object.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

class UIBase : public Platform::Component {
 public:
  enum class BaseState { None = 0, Load = 1, Main = 2 };

  // The animation and the atlas exist and both are loaded.
  virtual bool Ready() const;
  virtual void UpdateUI() {}
  virtual void Load() {}
  virtual void Clear() {}
  // Deletes the animation and the atlas and forgets both.
  virtual void Delete();
  virtual void Init() {}
  virtual void Disp();
  virtual void DispIn();
  virtual void DispOut();
  virtual void UpdateMain();

  void Open();
  void Close();

  // A new scene object named after T carrying a new T.
  template <class T>
  static T* Create() {
    Platform::SceneObject* obj = Platform::SceneObject::Create(TypeName<T>());
    return obj->Attach<T>();
  }

  void OnDestroy() override { Delete(); }

  BaseState GetState() const { return state_; }
  bool InitDone() const { return init_; }

  std::shared_ptr<Qv::AePlayer> Ae;
  std::shared_ptr<Qv::Atlas> Atlas;

 protected:
  bool init_ = false;

 private:
  template <class T>
  static std::string TypeName() {
    return ShortTypeName(typeid(T).name());
  }
  // The unqualified class name of a mangled type name.
  static std::string ShortTypeName(const char* mangled);

  BaseState state_ = BaseState::None;
};

class UIBaseInOut : public UIBase {
 public:
  enum class BaseState { None = 0, Load = 1, In = 2, Main = 3, Out = 4 };
  using Action = std::function<void()>;

  void Open(Action on_in_end = {});
  void Close(Action on_out_end = {});

  void DispIn() override;
  void DispOut() override;
  void UpdateMain() override;
  virtual void PreUpdate() {}
  virtual void DispLoop();
  virtual void DispStop();

  BaseState GetState() const { return state_; }

  std::function<bool()> CheckFunc;

 protected:
  // Plays a marker with Loop off; false (nothing played) without a ready animation holding it.
  bool PlayMarker(const std::shared_ptr<Qv::AePlayer>& ae, const std::string& marker);
  // The end test of the current marker animation.
  bool AtEnd() const;

 private:
  BaseState state_ = BaseState::None;
  Action on_in_end_;
  Action on_out_end_;
};
