#pragma once
// StartUp: the start-up sequence run from the boot splash (and again after every restart). One task steps
// it: the settings record, the project lookup (API and web bases), the version check, the resource,
// master-data and storage addresses, then the restartable services (UserEntry::InitRestart). While it
// runs the scene manager is held and the screen is kept awake. A new package version leaves the player
// on the store page; maintenance quits.

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/util/life_token.h"

namespace Qv {
class Task;
}
namespace Popup {
class OneWindow;
}

class StartUp {
 public:
  // Minimum real seconds from Start before the sequence may end.
  static constexpr float TOS_DISP_TIME = 2.0f;

  // One run of the sequence.
  class Implement {
   public:
    enum class State : int32_t {
      START = 0,
      SAVELOAD = 1,
      SAVELOAD_ERR = 2,
      GET_PROJECT_URL = 3,
      CHECK_VERSION = 4,
      PACKAGE = 5,
      MAINTENANCE = 6,
      INIT_USER_ENTRY = 7,
      INIT_USER_ENTRY_WAIT = 8,
      END = 9,
      NONE = 10,  // waiting for a server reply, or for ever
    };

    // One step; then the real frame time is added to Time.
    void Update();
    // Ends the run at the task's next step.
    void OnDestroy() { Active = false; }

    bool Active = true;
    State GetState() const { return state_; }
    float Time() const { return time_; }
    const std::shared_ptr<Popup::OneWindow>& Window() const { return win_; }

   private:
    void SendProjectUrl();
    void SendCheckVersion();
    void InitUserEntry();

    State state_ = State::START;
    float time_ = 0.0f;
    std::shared_ptr<Popup::OneWindow> win_;
    Qv::LifeToken life_;  // the reply callbacks check it, so a replaced run is never touched
    friend class StartUp;
  };

  // Starts a new run (replacing a running one), holds the scene manager and keeps the screen awake.
  static void Start();
  // The run in progress, or nullptr.
  static Implement* Current() { return impl_.get(); }
  // A version text from the server as it may go into an address: letters, digits, '.', '_', '-', at
  // most 32 characters, not "." or "..".
  static bool ValidVersion(std::string_view version);

  // Tests: drops the run and its task and lets the scene manager and the screen go.
  static void ResetForTest();

  // The sequence has finished; false from Start until then.
  static inline bool Ready = false;

 private:
  static void Update();

  static inline std::shared_ptr<Implement> impl_;
  static inline Qv::Task* task_ = nullptr;
};
