#pragma once
// AdsManager: the facade over the rewarded-video advert SDK. One wrapper component (RewardVideoManager)
// lives on an object kept across scene loads from Init (application entry) to Destroy (quit); the static
// forwarders answer false and do nothing when there is none. The wrapper turns the SDK's callbacks into
// the five callback slots here, which the flow (Ads) fills.

#include <functional>

#include "platform/host/object.h"

class AdsManager : public Platform::Component {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* OBJECT_NAME = "AdsManager";

  Callback onPrepared, onStart, onFinished, onFailed, onClose;

  virtual bool isReady() { return false; }
  virtual bool startAds() { return false; }
  virtual bool playAds() { return false; }
  virtual void endAds() {}
  virtual void debugOn() {}

  static bool StartAds() { return instance_ != nullptr && instance_->startAds(); }
  static bool IsReady() { return instance_ != nullptr && instance_->isReady(); }
  static bool PlayAds() { return instance_ != nullptr && instance_->playAds(); }
  static void EndAds() {
    if (instance_ != nullptr) instance_->endAds();
  }
  static void OnPrepared(Callback cb) { Store(&AdsManager::onPrepared, std::move(cb)); }
  static void OnStart(Callback cb) { Store(&AdsManager::onStart, std::move(cb)); }
  static void OnFinished(Callback cb) { Store(&AdsManager::onFinished, std::move(cb)); }
  static void OnFailed(Callback cb) { Store(&AdsManager::onFailed, std::move(cb)); }
  static void OnClose(Callback cb) { Store(&AdsManager::onClose, std::move(cb)); }

  // A new object kept across scene loads with the wrapper, when there is none.
  static void Init();
  // Removes the wrapper and its object; safe twice.
  static void Destroy();
  static void DebugOn() {}
  static AdsManager* Instance() { return instance_; }

 protected:
  static inline AdsManager* instance_ = nullptr;

 private:
  static void Store(Callback AdsManager::*slot, Callback cb) {
    if (instance_ != nullptr) instance_->*slot = std::move(cb);
  }
};
