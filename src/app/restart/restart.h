#pragma once
// Restart: the scene component of "Restart". At its start it tears every restartable service down (the
// asset readers are closed before any file is touched), deletes the downloaded asset store when the
// cache clear asked for it, and loads the boot scene "_Start_" straight through the platform, so the
// whole start-up runs again while the long-lived services stay. It has no per-frame work.

#include "framework/core/base_scene.h"

class Restart : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "Restart";

  // Set by the title's cache-clear confirmation; cleared by every restart.
  static inline bool DATA_CLEAR_FLG = false;
  // Debug switch; nothing to switch yet.
  static void DebugOn() {}

  void Start() override;
};

class FullInstall;

namespace App {
// Registers "Restart" and "FullInstall" with the platform (called with the other scenes at start).
void RegisterRestartScenes();
}  // namespace App
