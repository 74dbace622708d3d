#pragma once
// Shared set-up of the application-entry tests: a headless host over a temporary package folder with
// the development system windows, tap effect, built-in texts and the side-bar picture, and helpers to
// press the back key and tap in virtual coordinates.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/input/touch.h"
#include "platform/io/files.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/host/sdl_events.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/app_entry_content.h"
#include "tools/content/ui_content.h"
#include "support/wait.h"

namespace AppTest {

// Writes the package under a folder of its own (inside this process's data folder: CTest runs the cases
// in parallel processes) and points the package reader at it.
inline std::string WritePackage(const std::string& tag, bool with_side_texture = true) {
  namespace fs = std::filesystem;
  const std::string dir = Platform::Files::DataFolder() + "/app_pkg_" + tag;
  fs::remove_all(dir);
  std::string error;
  EXPECT_TRUE(UiContent::WritePackage(dir, &error)) << error;
  if (with_side_texture) {
    EXPECT_TRUE(AppEntryContent::WritePackage(dir, &error)) << error;
  }
  fs::create_directories(dir + "/PkgBytes");
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes",
                dir + "/PkgBytes/UserText.bytes", fs::copy_options::overwrite_existing);
  setenv("QV_ASSETS_DIR", dir.c_str(), 1);
  Platform::Files::ResetPathsForTest();
  return dir;
}

inline void ClearPackage() {
  unsetenv("QV_ASSETS_DIR");
  Platform::Files::ResetPathsForTest();
}

inline void ResetInput() {
  QvTest::ResetTouch();
}

// The back key as the desktop delivers it (Escape), pressed and released.
inline void PressBackKey() {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_ESCAPE;
  Platform::DispatchSdlEvent(ev);
  ev.type = SDL_KEYUP;
  Platform::DispatchSdlEvent(ev);
}

inline void Tap(const UiContent::Box& b) {
  QvTest::Tap(b, [] { QvTest::RunFrames(1); });
}

// Without `max` the wait is for work on the pool too (animations and atlases are read there): a generous
// wall-clock bound, since how many frames that takes depends on the machine. With `max`, frames.
inline bool RunUntil(const std::function<bool()>& pred, int max = -1) {
  if (max < 0)
    return QvTest::StepUntil(
               pred, [] { QvTest::RunFrames(1); }, std::chrono::microseconds(100)) >= 0;
  for (int i = 0; i < max; ++i) {
    if (pred()) return true;
    QvTest::RunFrames(1);
  }
  return pred();
}

}  // namespace AppTest
