#pragma once
// ScreenUtil: on screens wider than 16:9 the side bars outside the design area get the package texture
// "Tex/SafeAreaTexture1_kelmo2"; on 16:9 and narrower screens they stay black.

#include <string_view>

class ScreenUtil {
 public:
  static constexpr const char* SIDE_TEXTURE = "Tex/SafeAreaTexture1_kelmo2";
  static constexpr float WIDE_RATIO = 1.7777778f;
  // A side picture larger than this is refused rather than loaded.
  static constexpr size_t kMaxTextureBytes = size_t{16} << 20;

  static void Init();
  // Nothing to tear down.
  static void OnDestroy() {}

  // The side bars are drawn (the screen is not 16:9).
  static bool Active();
  // Running on an iPhone with a notch; always false here (set only on wide screens).
  static bool iPhoneX() { return ios_; }

  // Whether a physical screen of w by h is wider than 16:9.
  static bool IsWide(int w, int h);
  // Whether the side texture was found and handed to the bars by the last Init.
  static bool TextureSet() { return texture_set_; }

 private:
  static inline bool ios_ = false;
  static inline bool texture_set_ = false;
};
