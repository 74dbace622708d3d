#pragma once
// The host: window, GL ES context, frame pacing and the frame order. Everything else in the game runs
// inside Host::RunFrame, on the main thread.
//
// Frame order (fixed; later code relies on which frame things first happen in):
//   1. platform events (input, window close, lifecycle)   4. per-frame routines, once each
//      and the HTTP client's poll
//   2. pending scene load                                  5. render hook (cameras in depth order)
//   3. scene objects' update, then persistent objects'     6. swap, pacing to the target frame rate
// The system object is persistent, so the framework's per-frame update runs after the scene objects'.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

struct HostConfig {
  std::string title = "雲海疾駆 RUN";
  int width = 1920;  // window size in physical pixels
  int height = 1080;
  bool vsync = true;
  bool hidden = false;  // no visible window even where a display exists
};

enum class LifecycleEvent { PAUSE, RESUME, QUIT };

class Host {
 public:
  // Brings up SDL video, the window and a GL ES 3.0 context. With SDL_VIDEODRIVER=offscreen (or no
  // display at all) the window is an offscreen EGL surface. False with a message in Error().
  static bool Init(const HostConfig& config);
  // Tears everything down: objects, routines, context, window. Safe twice and before Init.
  static void Shutdown();
  static bool Initialized();
  // Changes whenever the GL context is made or destroyed (GL names belong to the serial they were
  // made under).
  static uint64_t ContextSerial();
  static const std::string& Error();
  static bool Headless();

  // One whole frame in the order above. False once quitting has been asked.
  static bool RunFrame();
  static void RequestQuit();
  static bool QuitRequested();

  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();
  // Pacing sleeps to the target rate unless off (tests, benchmarks).
  static void SetPacing(bool on);

  // Physical size of the drawable in pixels. In tests it can be set without a window.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int w, int h);
  // Called with the new drawable size when the window changes size.
  static int AddResizeHandler(std::function<void(int w, int h)> handler);
  static void RemoveResizeHandler(int id);

  // The renderer registers one hook that draws the frame before the swap.
  static void SetRenderHook(std::function<void()> hook);
  // Called once per frame before the render hook, after routines (e.g. GUI passes).
  static void AddLifecycleHandler(std::function<void(LifecycleEvent)> handler);

  // The renderer may draw into a frame buffer of its own; it then hands the host its read-back.
  using PixelReader = std::function<bool(std::vector<uint8_t>& rgba, int& w, int& h)>;
  static void SetPixelReader(PixelReader reader);

  // Reads back the current frame as RGBA rows, top row first.
  static bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
  static bool SaveScreenshot(const std::string& png_path);
  // Reads the frame after its render and before the swap (the back buffer is undefined after it).
  static void RequestScreenshot(std::string png_path);
  static void CaptureNextFrame(std::function<void(const std::vector<uint8_t>& rgba, int w, int h)> sink);

  // Test hosts: frames draw their pixels only when a picture of them is asked for (CaptureNextFrame,
  // RequestScreenshot, DrawNextFrame). The other frames do all their work, GL uploads included, but no
  // draw, clear or copy reaches the pixels, which on a software driver is most of a frame's cost.
  // Reading the pixels after a frame that drew none fails. Off by default.
  static void SetPictureFramesOnly(bool on);
  static void DrawNextFrame();
  // Whether the render now running draws its pixels (false only inside a frame that draws none).
  static bool FrameDrawn();

  // Screen sleep (kept awake during start-up) and full-screen control.
  static void SetScreenSaver(bool allowed);
  static void SetFullScreen(bool on);
};

}  // namespace Platform
