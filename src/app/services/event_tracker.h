#pragma once
// EventTracker: named in-app events for the install-attribution SDK (gacha draws by kind and count, the
// end of the first-run tutorial), and the push client's registration token handed to that SDK as its
// uninstall-tracking token.
//
// A restartable service: Create makes one object kept across scene loads (nothing when it exists) and
// Destroy removes it, so restarts leave one object and one token subscription; the SDK itself is
// initialised once per process.

#include <string_view>

#include "platform/host/object.h"

class EventTracker {
 public:
  static constexpr const char* OBJECT_NAME = "EventTracker";
  // Name of the object the SDK reports back to.
  static constexpr const char* CALLBACK_OBJECT = "AttributionCallbacks";

  // Hands the push client's token to the attribution SDK. It subscribes when it is made rather than at
  // its first frame: the desktop client answers in the very next frame, before that frame's updates.
  class TrackerUnInstall : public Platform::Component {
   public:
    void OnAttach() override;
    void OnDestroy() override;
    void OnTokenReceived(std::string_view sender, std::string_view token);

   private:
    int subscription_ = 0;
  };

  static void Create();
  static void Destroy();

  static void PayGacha1();    // "pay_gacha_1"
  static void PayGacha11();   // "pay_gacha_11"
  static void GoldGacha1();   // "gold_gacha_1"
  static void GoldGacha11();  // "gold_gacha_11"
  static void AdGacha();      // "ad_gacha"
  static void ClearTutorial();  // "tutorial_clear"
  // The operation named as the screens name it ("PayGacha1", "AdGacha", ...); false (nothing sent) for
  // a name that is none of the six.
  static bool Track(std::string_view operation);

  static bool Exists() { return instance_ != nullptr; }
  // Tests: forget that the SDK was initialised (with Platform::Attribution::ResetForTest).
  static void ResetForTest();

 private:
  static void Send(std::string_view event);
  static inline TrackerUnInstall* instance_ = nullptr;
  static inline bool sdk_initialized_ = false;
};
