#pragma once
// How the engine UI of the menu screens scales to the device screen: against the 1920 x 1080 reference,
// matching the width on screens up to 16:9 and the height on wider ones (the framework's virtual screen
// does the same, so list entries drawn by the framework sit where the UI put them).

#include "platform/host/object.h"

namespace Platform {
class UiCanvas;
}

// Screen pixels per canvas unit for a screen of w x h pixels.
float CanvasScaleFor(int screen_w, int screen_h);
// The match weight of the width-or-height mode: 1 (height) on screens wider than 16:9, else 0 (width).
float CanvasMatchFor(int screen_w, int screen_h);

// On a UI canvas: sets the canvas scale when the scene starts and again whenever the screen size changes.
class CanvasScalerSetting : public Platform::Component {
 public:
  void Start() override;
  void Update() override;
  float Match() const { return match_; }

 private:
  void Apply();
  int w_ = -1, h_ = -1;
  float match_ = 0;
};

// The companion of the character lists' canvas: the same scaling (the lists' own canvas uses the expand
// mode, which gives the same scale against this reference).
class ScrollViewCanvas : public Platform::Component {
 public:
  void OnAttach() override;
  void Update() override;

 private:
  int w_ = -1, h_ = -1;
};
