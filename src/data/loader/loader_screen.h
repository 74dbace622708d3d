#pragma once
// LoaderScreen: the overlay between scenes. A leaving scene calls Out to cover the screen, with the
// plain screen fade (Fade) or with the loading animation (Screen, the Ae file Id::Ae::LoadScreen on the
// LOADER layer), waits until IsBusy is false and changes scene; the new scene loads behind the cover,
// then calls In and waits again. One of the restartable services: made by the start-up after the
// loaders, which waits for Ready. Main thread only.

#include <cstdint>
#include <memory>

namespace Qv {
class AePlayer;
class Atlas;
class Task;
}  // namespace Qv

class LoaderScreen {
 public:
  enum class Mode : int32_t { None = 0, Fade = 1, Screen = 2, Count = 3 };

  // The task at USER_SCREEN_UPDATE and the animation and its atlas through the loaders; mode Fade,
  // nothing drawn. A second Init without teardown does nothing.
  static void Init();
  // The animation and its atlas are ready.
  static bool Ready();
  // Teardown before a restart (name kept as the rest of the game calls it). Safe to call twice.
  static void OnDestory();

  // Uncover. None keeps the current mode.
  static void In(Mode mode, float time);
  // Cover (callers pass Fade or Screen).
  static void Out(Mode mode, float time);
  static bool IsBusy() { return is_busy_; }

  // The task body (public for tests that step it directly).
  static void UpdateMain();

  // State for tests and the debug overlay.
  static Mode GetMode() { return m_Mode; }
  static bool IsDisp() { return m_IsDisp; }
  static const std::shared_ptr<Qv::AePlayer>& Ae() { return m_Ae; }

 private:
  static void StartAnimation(bool restart, float alpha);

  static inline bool is_busy_ = false;
  static std::unique_ptr<Qv::Task> m_Task;  // defined where Task is complete
  static inline std::shared_ptr<Qv::AePlayer> m_Ae;
  static inline std::shared_ptr<Qv::Atlas> m_Atlas;
  static inline Mode m_Mode = Mode::Fade;
  static inline float m_Timer = 0.0f;
  static inline float m_Wait = 0.0f;
  static inline bool m_IsIn = false;
  static inline bool m_IsDisp = false;
};
