/*
 * Runs scripted adverts from one routine that wakes each frame: it counts frames until an advert
 * is prepared, waits for Play, then counts seconds until the outcome. InitRewardVideo has to come
 * first, as it copies the script and starts the routine. Play and Close only change flags; Pump
 * acts on them in a later pass and tells the listener.
 */
#include "platform/device/reward_video.h"

#include <SDL2/SDL_log.h>

#include <charconv>
#include <cstdlib>
#include <optional>

#include "platform/host/clock.h"

namespace Platform {
namespace {
std::optional<RewardVideo::Script>& SetOne() {
  static std::optional<RewardVideo::Script> script;
  return script;
}

// The whole text must be a number from 0 to 3600, so "3s" and an empty value fail. The upper bound
// also keeps the later conversion to int in range.
bool Number(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && out >= 0.0f && out <= 3600.0f;
}
}  // namespace

bool RewardVideo::ParseScript(std::string_view text, Script& out) {
  Script s;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view word = text.substr(0, comma);
    // A trailing comma leaves nothing to read and is accepted, while a leading or doubled comma
    // gives an empty word and fails.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const size_t eq = word.find('=');
    const std::string_view key = word.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : word.substr(eq + 1);
    float number = 0.0f;
    if (key == "unsupported" && eq == std::string_view::npos) {
      s.supported = false;
    } else if (key == "refuse" && eq == std::string_view::npos) {
      s.refuse_play = true;
    } else if (key == "never" && eq == std::string_view::npos) {
      s.prepare_frames = -1;
    } else if (key == "prepare" && Number(value, number)) {
      s.prepare_frames = static_cast<int>(number);
    } else if ((key == "finish" || key == "close" || key == "fail") && Number(value, number)) {
      // The last outcome word wins: "finish=3,fail=1" fails after 1 second.
      s.outcome = key == "finish" ? Outcome::FINISH : key == "close" ? Outcome::CLOSE : Outcome::FAIL;
      s.seconds = number;
    } else {
      out = Script{};
      return false;
    }
  }
  out = s;
  return true;
}

void RewardVideo::SetScript(const Script& script) {
  SetOne() = script;
}

const RewardVideo::Script& RewardVideo::CurrentScript() {
  if (SetOne()) return *SetOne();
  // The setting is read once, on the first call made with no script set; later changes to the
  // variable have no effect.
  static const Script from_setting = [] {
    Script s;
    const char* env = std::getenv(SETTING);
    if (env != nullptr && *env != '\0' && !ParseScript(env, s))
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "adverts: %s is not understood; the default script is used", SETTING);
    return s;
  }();
  return from_setting;
}

void RewardVideo::ResetScriptForTest() {
  SetOne().reset();
}

void RewardVideo::SetAppIds(std::string_view, std::string_view android_app_id) {
  // The desktop answers as the Android build would.
  app_id_ = std::string(android_app_id);
}

void RewardVideo::InitRewardVideo(Listener listener) {
  listener_ = std::move(listener);
  // A second call replaces the listener but must not start another Pump, which would count frames
  // and time twice.
  if (initialized_) return;
  initialized_ = true;
  script_ = CurrentScript();
  SDL_Log("adverts: rewarded video started (desktop stand-in)");
  StartRoutine(this, Pump(), "RewardVideo");
}

bool RewardVideo::Play() {
  if (!prepared_ || showing_) return false;
  // Cleared before the refusal test, so a refused advert is used up and Pump starts preparing
  // another.
  prepared_ = false;
  if (script_.refuse_play) return false;
  showing_ = true;
  started_sent_ = false;
  close_asked_ = false;
  elapsed_ = 0.0f;
  SDL_Log("adverts: playing");
  return true;
}

void RewardVideo::Deliver(const NetworkCallback& cb) {
  if (cb) cb(app_id_, NETWORK);
}

Routine RewardVideo::Pump() {
  for (;;) {
    // Waiting at the top gives every `continue` below a frame to wait for; without it the loop
    // would never yield.
    co_await NextFrame{};
    if (!showing_) {
      if (prepared_ || script_.prepare_frames < 0) continue;
      // With prepare=30 the 30th pass prepares the advert; 0 and 1 both prepare it on the first.
      if (++frames_ < script_.prepare_frames) continue;
      prepared_ = true;
      frames_ = 0;
      if (listener_.prepared) listener_.prepared(app_id_);
      continue;
    }
    // The start takes a pass of its own before time counts, so even finish=0 reports started in
    // one frame and finished in a later one.
    if (!started_sent_) {
      started_sent_ = true;
      Deliver(listener_.started);
      continue;
    }
    elapsed_ += GetClock().UnscaledDeltaTime();
    // Closing takes precedence: a close request in the frame where time runs out reports closed,
    // not finished or failed.
    const bool closed = close_asked_ || (script_.outcome == Outcome::CLOSE && elapsed_ >= script_.seconds);
    const bool over = elapsed_ >= script_.seconds;
    if (!closed && !over) continue;
    // The state is settled before the callback, so a listener that asks Showing already gets
    // false.
    showing_ = false;
    close_asked_ = false;
    frames_ = 0;  // the next advert is prepared from now
    if (closed) {
      SDL_Log("adverts: closed after %.2f s", static_cast<double>(elapsed_));
      Deliver(listener_.closed);
    } else if (script_.outcome == Outcome::FAIL) {
      SDL_Log("adverts: failed");
      Deliver(listener_.failed);
    } else {
      SDL_Log("adverts: finished");
      Deliver(listener_.finished);
    }
  }
}

}  // namespace Platform
