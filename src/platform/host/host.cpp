/*
 * Runs the game from one process-wide HostState. Init brings up SDL, the window and the GL
 * context, and Shutdown releases them once the objects and workers are gone. RunFrame starts the
 * clock's frame, pumps events into the state, runs queued and per-object work, then renders, takes
 * pictures, swaps and paces. Quit and picture requests are stored as fields and take effect when
 * RunFrame reaches the step that reads them.
 */
#include "platform/host/host.h"
#include "platform/host/main_queue.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "platform/host/clock.h"
#include "platform/io/http.h"
#include "platform/host/object.h"
#include "platform/gfx/png.h"
#include "platform/io/preferences.h"
#include "platform/host/routine.h"
#include "platform/host/scenes.h"
#include "platform/host/sdl_events.h"
#include "platform/io/thread_pool.h"

namespace Platform {
namespace {

// Bumped when a GL context is made and when it is destroyed; read by texture releases on any thread.
std::atomic<uint64_t> context_serial{0};

struct HostState {
  bool initialized = false;
  bool headless = false;
  bool quit = false;
  bool pacing = true;
  int fps = 60;
  int screen_w = 1920;
  int screen_h = 1080;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;
  std::function<void()> render;
  Host::PixelReader reader;
  std::vector<std::function<void(LifecycleEvent)>> lifecycle;
  std::vector<std::pair<int, std::function<void(int, int)>>> resize;
  int next_resize_id = 1;
  uint64_t frame_start = 0;
  std::string screenshot;
  std::function<void(const std::vector<uint8_t>&, int, int)> capture;
  bool picture_frames_only = false;
  bool draw_next = false;
  // Starts true so that a read before the first RunFrame is not refused.
  bool frame_drawn = true;
  bool in_render = false;
};

HostState& H() {
  static HostState h;
  return h;
}

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d != nullptr && *d != '\0') || (w != nullptr && *w != '\0');
}

void NotifyResize() {
  // Iterates over a copy, so a handler may add or remove handlers without invalidating the loop;
  // such changes count from the next notification.
  auto handlers = H().resize;
  for (auto& [id, fn] : handlers) {
    if (fn) fn(H().screen_w, H().screen_h);
  }
}

void Notify(LifecycleEvent e) {
  auto handlers = H().lifecycle;
  for (auto& fn : handlers) {
    if (fn) fn(e);
  }
}

void PumpEvents() {
  HostState& h = H();
  SDL_Event ev;
  while (SDL_PollEvent(&ev) != 0) {
    switch (ev.type) {
      case SDL_QUIT:
        h.quit = true;
        // Quitting does not cut the frame short: handlers hear of it here, the rest of RunFrame
        // still runs, and its return value then tells the caller to stop.
        Notify(LifecycleEvent::QUIT);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        // The phone may end a backgrounded game without another word.
        if (Preferences::Dirty()) Preferences::Save();
        Notify(LifecycleEvent::PAUSE);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Notify(LifecycleEvent::RESUME);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && h.window != nullptr) {
          int w = 0;
          int hh = 0;
          SDL_GL_GetDrawableSize(h.window, &w, &hh);
          // SetScreenSize stores its size before resizing the window, so when the drawable ends up
          // at that same size, the resulting event is dropped here and handlers are not told
          // twice. Empty sizes are ignored and the last good one stays.
          if (w > 0 && hh > 0 && (w != h.screen_w || hh != h.screen_h)) {
            h.screen_w = w;
            h.screen_h = hh;
            NotifyResize();
          }
        }
        break;
      default:
        break;
    }
    // Events handled above are passed on too, after the switch, so receivers already see the new
    // screen size.
    DispatchSdlEvent(ev);
  }
}

void Pace() {
  HostState& h = H();
  // A target of 0 or less means no pacing at all.
  if (!h.pacing || h.fps <= 0) return;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t budget = freq / static_cast<uint64_t>(h.fps);
  const uint64_t elapsed = SDL_GetPerformanceCounter() - h.frame_start;
  // At 60 fps the budget is about 16.67 ms; after 10 ms of work the remaining 6.67 ms is truncated
  // to a 6 ms sleep. With 1 ms or less to go it does not sleep. Adding on the left instead of
  // subtracting keeps the unsigned arithmetic from wrapping when the frame has overrun its budget.
  if (elapsed + freq / 1000 < budget) {
    SDL_Delay(static_cast<Uint32>((budget - elapsed) * 1000 / freq));
  }
}

}  // namespace

bool Host::Init(const HostConfig& config) {
  HostState& h = H();
  // An initialized host keeps its window and context, and the new config is ignored.
  if (h.initialized) {
    h.quit = false;  // a second Init resumes a host that was asked to quit (tests)
    return true;
  }
  h.error.clear();
  h.quit = false;
  // Workers stopped by an earlier quit stay stopped until a host starts again.
  ThreadPool::StartShared();

  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // An explicitly chosen driver wins. The hint has to be set before SDL_InitSubSystem, which picks
  // the driver.
  if ((driver == nullptr || *driver == '\0') && !HasDisplay()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // Stops SDL from synthesizing touches from the mouse and mouse events from touches, so one press
  // does not arrive twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    h.error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  // Asks SDL which driver it really started, so the flag is right whether offscreen came from the
  // hint above or from the environment.
  const char* current = SDL_GetCurrentVideoDriver();
  h.headless = current != nullptr && SDL_strcmp(current, "offscreen") == 0;

  // SDL reads these attributes when it creates the window and the context, so they must all be set
  // before either call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden || h.headless) flags |= SDL_WINDOW_HIDDEN;
  if (!h.headless) flags |= SDL_WINDOW_RESIZABLE;
  h.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              config.width, config.height, flags);
  if (h.window == nullptr) {
    h.error = std::string("window: ") + SDL_GetError();
    // Each failure undoes the SDL steps that came before it and leaves initialized false, so Init
    // can be called again.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return false;
  }
  h.context = SDL_GL_CreateContext(h.window);
  if (h.context == nullptr) {
    h.error = std::string("GL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(h.window);
    h.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return false;
  }
  SDL_GL_MakeCurrent(h.window, h.context);
  context_serial.fetch_add(1);
  SDL_GL_SetSwapInterval(config.vsync && !h.headless ? 1 : 0);
  SDL_GL_GetDrawableSize(h.window, &h.screen_w, &h.screen_h);
  // The drawable may report no size; the requested one then stands in, so the stored size is not
  // left empty.
  if (h.screen_w <= 0 || h.screen_h <= 0) {
    h.screen_w = config.width;
    h.screen_h = config.height;
  }
  h.initialized = true;
  return true;
}

void Host::Shutdown() {
  HostState& h = H();
  // Objects first: their teardown (the system object's among them) may still use the context.
  ObjectWorld::DestroyAll();
  Http::Shutdown();
  // Then the workers (a job may still be writing), then what the game stored.
  ThreadPool::ShutdownShared();
  if (Preferences::Dirty()) Preferences::Save();
  // The teardown above does not depend on a window, so it also runs for a host that was never
  // initialized; only the SDL and GL part is skipped.
  if (!h.initialized) return;
  h.render = nullptr;
  h.reader = nullptr;
  if (h.context != nullptr) {
    context_serial.fetch_add(1);  // its names die with it
    SDL_GL_DeleteContext(h.context);
  }
  if (h.window != nullptr) SDL_DestroyWindow(h.window);
  h.context = nullptr;
  h.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  h.initialized = false;
}

uint64_t Host::ContextSerial() {
  return context_serial.load();
}

bool Host::Initialized() {
  return H().initialized;
}
const std::string& Host::Error() {
  return H().error;
}
bool Host::Headless() {
  return H().headless;
}

bool Host::RunFrame() {
  HostState& h = H();
  // Taken before any work, so Pace subtracts the whole frame's work from the budget, not just the
  // rendering.
  h.frame_start = SDL_GetPerformanceCounter();
  GetClock().BeginFrame();
  if (h.initialized) PumpEvents();
  Http::Update();
  MainQueue::RunPosted();
  Scenes::ProcessPending();
  ObjectWorld::UpdateAll();
  ResumeRoutines();
  ObjectWorld::FlushDestroyed();
  if (h.initialized) {
    // Decided before the render, because the hook asks FrameDrawn() while it runs. In
    // pictures-only mode a pending capture, a screenshot path or DrawNextFrame turns drawing on
    // for this frame; the next line uses up the DrawNextFrame request.
    h.frame_drawn = !h.picture_frames_only || h.draw_next || h.capture || !h.screenshot.empty();
    h.draw_next = false;
    // The hook is called even in a frame that draws no pixels, since its other work must still
    // happen. Without a hook the frame is cleared to opaque black.
    if (h.render) {
      h.in_render = true;
      h.render();
      h.in_render = false;
    } else if (h.frame_drawn) {
      glViewport(0, 0, h.screen_w, h.screen_h);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!h.screenshot.empty()) {
      if (!SaveScreenshot(h.screenshot)) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "screenshot failed");
      h.screenshot.clear();
    }
    if (h.capture) {
      // The sink is moved out and its slot emptied before the call, so a sink that calls
      // CaptureNextFrame again registers for the following frame instead of being wiped. If the
      // read fails, the request is dropped and the sink is not called.
      auto sink = std::move(h.capture);
      h.capture = nullptr;
      std::vector<uint8_t> rgba;
      int w = 0;
      int hh = 0;
      if (ReadPixels(rgba, w, hh)) sink(rgba, w, hh);
    }
    SDL_GL_SwapWindow(h.window);
    Pace();
  }
  return !h.quit;
}

void Host::RequestQuit() {
  H().quit = true;
}
bool Host::QuitRequested() {
  return H().quit;
}

void Host::SetTargetFrameRate(int fps) {
  H().fps = fps;
}
int Host::TargetFrameRate() {
  return H().fps;
}
void Host::SetPacing(bool on) {
  H().pacing = on;
}

int Host::ScreenWidth() {
  return H().screen_w;
}
int Host::ScreenHeight() {
  return H().screen_h;
}

void Host::SetScreenSize(int w, int h) {
  HostState& s = H();
  if (w <= 0 || h <= 0) return;
  // Compared before the fields are overwritten; handlers run only on a real change, and after the
  // new size is stored.
  const bool changed = s.screen_w != w || s.screen_h != h;
  s.screen_w = w;
  s.screen_h = h;
  if (s.window != nullptr) SDL_SetWindowSize(s.window, w, h);
  if (changed) NotifyResize();
}

int Host::AddResizeHandler(std::function<void(int, int)> handler) {
  HostState& s = H();
  // Ids count up from 1 and are not reused after a removal, so a stale id cannot remove someone
  // else's handler.
  s.resize.emplace_back(s.next_resize_id, std::move(handler));
  return s.next_resize_id++;
}

void Host::RemoveResizeHandler(int id) {
  std::erase_if(H().resize, [id](const auto& r) { return r.first == id; });
}

void Host::SetRenderHook(std::function<void()> hook) {
  H().render = std::move(hook);
}

void Host::AddLifecycleHandler(std::function<void(LifecycleEvent)> handler) {
  H().lifecycle.push_back(std::move(handler));
}

void Host::SetPixelReader(PixelReader reader) {
  H().reader = std::move(reader);
}

bool Host::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  HostState& s = H();
  if (!s.initialized) return false;
  // A registered reader answers alone: neither the drawn check below nor the row flip applies to
  // it, so it must itself deliver the top row first.
  if (s.reader) return s.reader(rgba, w, h);
  if (!s.frame_drawn) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "host: the last frame drew no pixels (pictures only)");
    return false;
  }
  w = s.screen_w;
  h = s.screen_h;
  // Four bytes per pixel: 1920 x 1080 gives rows of 7680 bytes and a buffer of 8,294,400.
  const size_t row = static_cast<size_t>(w) * 4;
  rgba.resize(row * static_cast<size_t>(h));
  // Rows must be tightly packed to fit the buffer; a pack alignment of 8 left by other code would
  // pad rows of odd width past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  FlipRows(rgba, w, h);  // GL rows run bottom first
  return true;
}

bool Host::SaveScreenshot(const std::string& png_path) {
  std::vector<uint8_t> rgba;
  int w = 0;
  int h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  return WritePng(png_path, w, h, rgba.data());
}

void Host::RequestScreenshot(std::string png_path) {
  H().screenshot = std::move(png_path);
}

void Host::CaptureNextFrame(std::function<void(const std::vector<uint8_t>&, int, int)> sink) {
  // There is one slot, so a second request before the frame replaces the first.
  H().capture = std::move(sink);
}

void Host::SetPictureFramesOnly(bool on) {
  HostState& h = H();
  h.picture_frames_only = on;
  // Switching the mode either way forgets the last frame's verdict, so reads are allowed until the
  // next RunFrame decides anew.
  h.frame_drawn = true;
}
void Host::DrawNextFrame() {
  H().draw_next = true;
}
bool Host::FrameDrawn() {
  // A render outside the host's frame (a test or benchmark drawing by hand) always draws.
  const HostState& h = H();
  return !h.in_render || h.frame_drawn;
}

void Host::SetScreenSaver(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void Host::SetFullScreen(bool on) {
  HostState& h = H();
  // Does nothing without a window or on the offscreen driver.
  if (h.window == nullptr || h.headless) return;
  SDL_SetWindowFullscreen(h.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace Platform
