#pragma once
// The rewarded-video advert SDK's reward component. On the desktop it is a stand-in scripted by the
// setting QV_ADS_STANDIN (tests set the script directly): whether the SDK exists at all, how many frames
// it takes to prepare an advert (or never), and whether the advert then finishes, is closed early or
// fails after a number of seconds. Its callbacks come on the main loop (the routine pass), never inside
// the call that caused them. While an advert plays the game draws a placeholder card with a close button
// (Showing, Elapsed, Close); nothing is fetched and nothing leaves the machine.
//
// QV_ADS_STANDIN: comma-separated words, e.g. "prepare=30,finish=3":
//   unsupported     no advert SDK on this device
//   never           no advert is ever prepared
//   prepare=N       an advert is prepared N frames after start-up and after each advert (default 30)
//   finish=T        the advert plays to its end after T seconds (default 3)
//   close=T         the player closes the advert after T seconds
//   fail=T          the advert fails after T seconds of playing
//   refuse          an advert is prepared, but the SDK then refuses to play it (it is lost)

#include <functional>
#include <string>
#include <string_view>

#include "platform/host/object.h"
#include "platform/host/routine.h"

namespace Platform {

class RewardVideo : public Component {
 public:
  static constexpr const char* SETTING = "QV_ADS_STANDIN";
  enum class Outcome { FINISH, CLOSE, FAIL };
  struct Script {
    bool supported = true;
    int prepare_frames = 30;  // < 0: never prepared
    Outcome outcome = Outcome::FINISH;
    float seconds = 3.0f;
    bool refuse_play = false;
    bool operator==(const Script&) const = default;
  };
  // False (and the default script) for text it does not understand.
  static bool ParseScript(std::string_view text, Script& out);
  static void SetScript(const Script& script);
  // The script in force: the one set, else the setting's, else the default.
  static const Script& CurrentScript();
  static void ResetScriptForTest();
  // Whether this device has the SDK (the wrapper makes no component without it).
  static bool Supported() { return CurrentScript().supported; }

  using Callback = std::function<void(std::string_view app_id)>;
  using NetworkCallback = std::function<void(std::string_view app_id, std::string_view network)>;
  struct Listener {
    Callback prepared;
    NetworkCallback started, finished, failed, closed;
  };

  void SetAppIds(std::string_view iphone_app_id, std::string_view android_app_id);
  // Starts the rewarded-video service: preparation begins and the listener hears what happens.
  void InitRewardVideo(Listener listener);
  bool IsPrepared() const { return prepared_; }
  // Plays the prepared advert; false when none is prepared.
  bool Play();

  // The desktop card.
  bool Showing() const { return showing_; }
  float Elapsed() const { return elapsed_; }
  float Length() const { return script_.seconds; }
  void Close() { close_asked_ = showing_; }

  static int LiveCount() { return live_; }
  void OnAttach() override { ++live_; }
  void OnDestroy() override { --live_; }

  static constexpr const char* NETWORK = "desktop";

 private:
  Routine Pump();
  void Deliver(const NetworkCallback& cb);

  Listener listener_;
  Script script_;
  std::string app_id_;
  bool initialized_ = false;
  bool prepared_ = false;
  bool showing_ = false;
  bool started_sent_ = false;
  bool close_asked_ = false;
  int frames_ = 0;
  float elapsed_ = 0.0f;
  static inline int live_ = 0;
};

}  // namespace Platform
