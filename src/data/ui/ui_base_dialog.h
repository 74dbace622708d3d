#pragma once
// A dialog: one instance per dialog type, shown as a modal popup through the popup queue.
// StaticOpen queues it; the queue opens it, steps it while it is the head and draws it on LOADER every
// frame; the derived dialog sets Done (typically from the callback of its Close) to finish.

#include <functional>

#include "data/ui/popup_system.h"
#include "data/ui/popup_wrapper.h"
#include "data/ui/ui_base.h"
#include "framework/ae/ae_player.h"

template <class T>
class DialogBase : public UIBaseInOut, public Popup::IPopup {
 public:
  static T* Instance() {
    if (instance_ == nullptr) instance_ = UIBase::Create<T>();
    return instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }

  static void StaticOpen(std::function<void()> on_end = {}) {
    PopupWrapper::UIWindow(Instance(), [on_end] {
      if (on_end) on_end();
    });
  }

  bool Done() const override { return done_; }
  void SetDone(bool done) { done_ = done; }

  const std::shared_ptr<Qv::AePlayer>& FilterAe() const { return filter_ae_; }
  void SetFilterAe(std::shared_ptr<Qv::AePlayer> ae) { filter_ae_ = std::move(ae); }

  void DialogOpen() override {
    done_ = false;
    Open();
  }
  void DialogUpdate() override { UpdateMain(); }
  void Disp() override { UIBase::Disp(); }
  Platform::SceneObject* PopupObject() const override { return Owner(); }

  void Delete() override {
    UIBase::Delete();
    filter_ae_.reset();
    if (instance_ == this) instance_ = nullptr;
  }
  void DispOut() override {
    UIBaseInOut::DispOut();
    if (filter_ae_ && filter_ae_->Ready() && filter_ae_->CheckMarkerName("Out")) {
      filter_ae_->Play("Out");
      filter_ae_->Loop = false;
    }
  }
  void DispStop() override {
    UIBaseInOut::DispStop();
    if (filter_ae_) filter_ae_->Stop();
  }

 private:
  static inline T* instance_ = nullptr;
  bool done_ = false;
  std::shared_ptr<Qv::AePlayer> filter_ae_;
};
