#pragma once
// The desktop command's options and its input script (the play command and the tests run the game
// through these). Parsing never touches the host, so every refusal is known before a window opens.
//
// An input script is a text file of one event a line, blank lines and "#" comments ignored:
//   FRAME down|move|up FINGER X Y   a finger (0..9) at X, Y in screen units: the picture of a 1920 by
//                                  1080 window, origin top left (other window sizes scale with it)
//   FRAME back                      the back key, pressed and released
//   FRAME text STRING               text typed into the focused field (the rest of the line, UTF-8)
//   FRAME enter                     the return key in the focused field
// FRAME counts the game's frames from 1; an event is seen by the game in that frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace App {

struct InputEvent {
  enum class Kind { DOWN, MOVE, UP, BACK, TEXT, ENTER };
  long frame = 0;
  Kind kind = Kind::DOWN;
  int finger = 0;
  float x = 0.0f;  // screen units, origin top left
  float y = 0.0f;
  std::string text;  // TEXT
};

class InputScript {
 public:
  static constexpr int kMaxFingers = 10;
  static constexpr float kWidth = 1920.0f;  // screen units of x and y
  static constexpr float kHeight = 1080.0f;

  // False with "line N: ..." in `error` for the first line that is not an event.
  bool Parse(std::string_view text, std::string* error);
  bool Load(const std::string& path, std::string* error);

  // Events in frame order (a frame's events in the order written).
  const std::vector<InputEvent>& Events() const { return events_; }
  long LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

  // Hands the events of `frame` to the platform's input, in physical pixels of a `w` by `h` window.
  void Inject(long frame, int w, int h);

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;  // first event not injected yet
};

struct PlayOptions {
  long frames = -1;                 // --frames: -1 runs until the window closes
  std::string screenshot;           // --screenshot: absolute; the last frame's picture
  std::vector<long> screenshot_at;  // --screenshot-at: ascending, no repeats
  std::string input;                // --input: absolute path of the script
  bool fixed_step = false;          // --fixed-step
  int width = 1920;
  int height = 1080;
  bool hidden = false;
  bool help = false;  // --help: print the usage and stop
  int run_stage = 0;  // --run: 0 for none (development builds)
  int run_chara = 0;
  bool debug_menu = false;  // --debug-menu (development builds)

  // False with the reason in `error` (a wrong option, a missing or malformed value).
  bool Parse(int argc, const char* const* argv, std::string* error);

  // Where the numbered picture of `frame` goes: beside the --screenshot file (or screenshot.png in the
  // working folder), the frame number before the extension: shot.png -> shot-000120.png.
  std::string NumberedScreenshot(long frame) const;
};

// The usage text, one option a line.
std::string PlayUsage(std::string_view program);

// A whole non-negative decimal number that fits a long; nothing else (no sign, spaces or suffix).
bool ParseCount(std::string_view text, long* out);

}  // namespace App
