#pragma once
// GameManager: the screen set-up the whole game shares: full screen, several fingers, and the camera
// layer the loading overlay and system windows draw on (LOADER, above every scene layer).

class GameManager {
 public:
  static constexpr int LOADER_DEPTH = 99;

  // Full screen, multi-touch, the LOADER camera layer (depth 99, clears nothing, three-dimensional).
  static void Init();
  // Deletes the LOADER layer. Safe twice and before Init.
  static void OnDestroy();
  static bool Initialized() { return initialized_; }

 private:
  static inline bool initialized_ = false;
};
