#pragma once
// The development builds' small debug hooks: two scenes that do nothing ("DebugMenu" and "CheckAe",
// places to try a screen by hand), the debug console's entry points and the DebugOn switches of the
// logging and profiling helpers. None of them does anything yet, and nothing of the game calls them;
// they are the names a developer wires a trial into. DebuggerHelper::Init starts the debug GUI when the
// console overlay is switched on.

#include "platform/host/object.h"

#if QV_DEVELOP

#include <functional>
#include <string_view>

class DebugMenu : public Platform::Component {
 public:
  static constexpr const char* SCENE_NAME = "DebugMenu";
  void Start() override {}
  void OnDestroy() override {}
};

class CheckAe : public Platform::Component {
 public:
  static constexpr const char* SCENE_NAME = "CheckAe";
  void Start() override {}
  void OnDestroy() override {}
};

// Named panels of the debug console; nothing is shown yet.
class DebugConsole {
 public:
  static void Set(std::string_view, std::function<void()>, bool) {}
  static void Clear(std::string_view) {}
  static void Create() {}
  static void ClearAll() {}
};

struct DebugLogApi {
  static void DebugOn() {}
};
struct DebugLogMasterData {
  static void DebugOn() {}
};
struct DebugCoin {
  static void DebugOn() {}
};
struct MemCheck {
  static void DebugOn() {}
};
struct ProfilingMeters {
  static void DebugOn() {}
  static void OnDestory() {}
};

class DebuggerHelper {
 public:
  // The debug GUI, when the framework's debug switches ask for the console overlay. True when it runs.
  static bool Init();
  static void OnDestroy() {}
};

#endif  // QV_DEVELOP
