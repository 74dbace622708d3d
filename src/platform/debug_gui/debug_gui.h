#pragma once
// The development builds' debug GUI: Dear ImGui over our own renderer. One camera above every game
// layer draws the last finished GUI frame; finger 0 (or the mouse) is ImGui's pointer. Compiled only
// with QV_DEVELOP; a release build has none of it.
//
// Per frame: BeginFrame, the ImGui calls, EndFrame (any time before the cameras draw). A frame without
// BeginFrame draws nothing.

#if QV_DEVELOP

namespace Platform {

class DebugGui {
 public:
  // Context, font texture and camera; false (logged) without a renderer. Safe to call again.
  static bool Init();
  static void Shutdown();
  static bool Ready();

  // A new ImGui frame at the current screen size, with this frame's pointer.
  static void BeginFrame();
  // Finishes the frame: what it built is drawn by the GUI camera from now on.
  static void EndFrame();

  // What the last finished frame holds (tests).
  static int LastVertexCount();
  static int LastCommandCount();

  // Camera depth: above the loading overlay (99) and the page view (100).
  static constexpr float kDepth = 101.0f;
};

}  // namespace Platform

#endif  // QV_DEVELOP
