/*
 * Turns the command line into PlayOptions and a script file into a frame-ordered event list, then
 * feeds that list to the platform input as the frames pass. Both parsers work on string views,
 * stop at the first error and report it through an optional string. InputScript must be filled by
 * Load or Parse before Inject, which walks the list once with next_ and so expects rising frame
 * numbers.
 */
#include "app/start/play_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/input/input.h"
#include "platform/input/text_input.h"

namespace App {
namespace {

// Scripts are small; a larger file is a mistake (a picture or a log named by accident).
constexpr size_t kMaxScriptBytes = 4 << 20;
// The largest window side the renderer's targets take.
constexpr long kMaxSide = 16384;

// The result names the same file even if the working folder changes later: "shots/../a.png" in
// /work becomes /work/a.png. If the path cannot be resolved, it is returned unchanged.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// Stripping '\r' lets scripts with Windows line ends parse, as Load reads the file in binary. The
// result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The next space-separated word of `s`, taken off its front.
std::string_view Word(std::string_view& s) {
  // Skips the separator that the previous call left at the front. With nothing left the word is
  // empty, which the number parsers refuse.
  s = Trim(s);
  size_t n = 0;
  while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
  const std::string_view w = s.substr(0, n);
  s.remove_prefix(n);
  return w;
}

bool ParseFloat(std::string_view text, float* out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, *out);
  // The whole text must be used up: "12px" stores 12 in out but still returns false.
  return r.ec == std::errc() && r.ptr == end;
}

// The limit is tested while the value is still a long, so the narrowing to int cannot overflow. On
// failure out is untouched.
bool ParseInt(std::string_view text, int* out) {
  long v = 0;
  if (!ParseCount(text, &v) || v > 1000000) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

bool ParseCount(std::string_view text, long* out) {
  // The first character must be a digit because from_chars would accept "-5" for a long. A value
  // too large for a long fails through r.ec, and "12a" fails because r.ptr stops before the end.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  long v = 0;
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return false;
  *out = v;
  return true;
}

bool InputScript::Parse(std::string_view text, std::string* error) {
  // A failed parse keeps the events read before the bad line, so the list is only complete when
  // this returns true.
  events_.clear();
  next_ = 0;
  long line_no = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The newline is dropped with its line; the last line may lack one. For "1 enter\n2 back", nl
    // is 7 and 8 characters go, then nl is npos and the rest goes.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Blank and comment lines count too, so the number in an error matches a text editor's.
    ++line_no;
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const char* what) {
      if (error != nullptr) *error = "line " + std::to_string(line_no) + ": " + what;
      return false;
    };
    InputEvent ev;
    if (!ParseCount(Word(line), &ev.frame) || ev.frame < 1) return fail("the frame must be a number from 1");
    // Equal frames are allowed and keep their written order. Inject and LastFrame both rely on the
    // list never going back.
    if (!events_.empty() && ev.frame < events_.back().frame) return fail("frames must not go back");
    const std::string_view kind = Word(line);
    if (kind == "down" || kind == "move" || kind == "up") {
      ev.kind = kind == "down" ? InputEvent::Kind::DOWN
                : kind == "move" ? InputEvent::Kind::MOVE
                                 : InputEvent::Kind::UP;
      if (!ParseInt(Word(line), &ev.finger) || ev.finger >= kMaxFingers) return fail("the finger must be 0 to 9");
      // The ranges are written as negated "inside" tests because from_chars also reads "nan",
      // which fails every comparison and is refused this way.
      if (!ParseFloat(Word(line), &ev.x) || !ParseFloat(Word(line), &ev.y) || !(ev.x >= 0.0f && ev.x <= kWidth) ||
          !(ev.y >= 0.0f && ev.y <= kHeight))
        return fail("x and y must be numbers within 1920 by 1080");
      if (!Trim(line).empty()) return fail("more than FRAME KIND FINGER X Y");
    } else if (kind == "back" || kind == "enter") {
      ev.kind = kind == "back" ? InputEvent::Kind::BACK : InputEvent::Kind::ENTER;
      if (!Trim(line).empty()) return fail("nothing may follow back or enter");
    } else if (kind == "text") {
      ev.kind = InputEvent::Kind::TEXT;
      // Inner spaces stay, outer ones are trimmed. A '#' here is text, since only one at the start
      // of a line makes a comment: "5 text #1" types "#1".
      ev.text = std::string(Trim(line));
      if (ev.text.empty()) return fail("text needs the text to type");
    } else {
      return fail("the kind must be down, move, up, back, text or enter");
    }
    events_.push_back(std::move(ev));
  }
  return true;
}

bool InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = "cannot read " + path;
    return false;
  }
  // One byte more than the limit is requested, so an oversized file shows without being read
  // whole: 4194304 bytes pass, 4194305 do not.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short read sets the stream's fail state, so gcount and not the stream tells how much
  // arrived.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    if (error != nullptr) *error = path + " is larger than an input script can be";
    return false;
  }
  std::string why;
  if (Parse(text, &why)) return true;
  if (error != nullptr) *error = path + ": " + why;
  return false;
}

void InputScript::Inject(long frame, int w, int h) {
  // Using <= delivers events of a skipped frame late instead of blocking the list. next_ moves
  // past each event, so none is injected twice.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const InputEvent& ev = events_[next_++];
    // Physical pixels with the origin at the bottom left, as the touch list reads them.
    const float px = ev.x * static_cast<float>(w) / kWidth;
    // The script's y runs down and the platform's runs up, hence the subtraction. In a 1280 by 720
    // window, the point 960, 270 becomes px 640 and py 810 * 720 / 1080 = 540.
    const float py = (kHeight - ev.y) * static_cast<float>(h) / kHeight;
    switch (ev.kind) {
      case InputEvent::Kind::DOWN:
        Platform::Input::InjectDown(ev.finger, px, py);
        break;
      case InputEvent::Kind::MOVE:
        Platform::Input::InjectMove(ev.finger, px, py);
        break;
      case InputEvent::Kind::UP:
        Platform::Input::InjectUp(ev.finger, px, py);
        break;
      case InputEvent::Kind::TEXT:
        Platform::TextInput::InjectCommit(ev.text);
        break;
      case InputEvent::Kind::ENTER:
        Platform::TextInput::InjectKey(Platform::TextEdit::Kind::RETURN);
        break;
      case InputEvent::Kind::BACK:
        Platform::Input::InjectBackKey();
        break;
    }
  }
}

// Options before a bad one are already stored when this returns false. --help does not end the
// parsing, so a wrong option after it is still refused.
bool PlayOptions::Parse(int argc, const char* const* argv, std::string* error) {
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  std::vector<std::string_view> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // One value per option: a second one would silently win over the first.
    const std::string_view name = a == "-h" ? std::string_view("--help") : a;
    // Names are compared after -h is turned into --help, so giving both counts as a repeat.
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
      return fail(std::string(name) + " is given twice");
    seen.push_back(name);
    const bool takes_value = a == "--frames" || a == "--screenshot" || a == "--screenshot-at" ||
                             a == "--input" || a == "--size" || a == "--run";
    if (takes_value && i + 1 >= argc) return fail(std::string(a) + " needs a value");
    // The next argument is taken as the value whatever it looks like: in "--frames --hidden" the
    // number parser gets "--hidden" and refuses it.
    const std::string_view v = takes_value ? std::string_view(argv[++i]) : std::string_view();
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--frames") {
      if (!ParseCount(v, &frames) || frames < 1) return fail("--frames: not a number of frames from 1: " + std::string(v));
    } else if (a == "--screenshot") {
      if (v.empty()) return fail("--screenshot needs a file name");
      screenshot = Absolute(std::string(v));
    } else if (a == "--screenshot-at") {
      screenshot_at.clear();
      std::string_view rest = v;
      while (true) {
        const size_t comma = rest.find(',');
        long n = 0;
        // An empty piece is no number, so "10," and "10,,20" are refused.
        if (!ParseCount(rest.substr(0, comma), &n) || n < 1)
          return fail("--screenshot-at: not a list of frame numbers from 1: " + std::string(v));
        screenshot_at.push_back(n);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      std::sort(screenshot_at.begin(), screenshot_at.end());
      // unique drops only neighbouring repeats, so the sort has to come first: "120,60,120" ends
      // as 60, 120.
      screenshot_at.erase(std::unique(screenshot_at.begin(), screenshot_at.end()), screenshot_at.end());
    } else if (a == "--input") {
      if (v.empty()) return fail("--input needs a file name");
      input = Absolute(std::string(v));
    } else if (a == "--fixed-step") {
      fixed_step = true;
    } else if (a == "--size") {
      const size_t x = v.find('x');
      long w = 0, h = 0;
      // The split is at the first 'x', so "1280x720x2" leaves "720x2" as the height and is
      // refused.
      if (x == std::string_view::npos || !ParseCount(v.substr(0, x), &w) || !ParseCount(v.substr(x + 1), &h))
        return fail("--size: not WIDTHxHEIGHT: " + std::string(v));
      if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return fail("--size: " + std::string(v) + " is out of range: each side is 1 to " +
                    std::to_string(kMaxSide) + " pixels");
      width = static_cast<int>(w);
      height = static_cast<int>(h);
    } else if (a == "--hidden") {
      hidden = true;
#if QV_DEVELOP
    } else if (a == "--run") {
      const size_t colon = v.find(':');
      long stage = 0, chara = 0;
      // Without a colon chara stays 0, so "3" and "3:0" mean the same, while "3:" is refused for
      // its empty number. The upper limit is the largest 32-bit int, which keeps the casts below
      // exact.
      if (!ParseCount(v.substr(0, colon), &stage) || stage < 1 || stage > 0x7fffffff ||
          (colon != std::string_view::npos && (!ParseCount(v.substr(colon + 1), &chara) || chara > 0x7fffffff)))
        return fail("--run: not STAGE or STAGE:CHARA: " + std::string(v));
      run_stage = static_cast<int>(stage);
      run_chara = static_cast<int>(chara);
    } else if (a == "--debug-menu") {
      debug_menu = true;
#endif
    } else {
      return fail("unknown option: " + std::string(a));
    }
  }
  // Checked after the loop because the two options may come in either order. The list is sorted,
  // so back() is the highest frame: 60,120 with --frames 100 is refused for 120.
  if (frames > 0 && !screenshot_at.empty() && screenshot_at.back() > frames)
    return fail("--screenshot-at: frame " + std::to_string(screenshot_at.back()) + " is after the last frame (" +
                std::to_string(frames) + ")");
  return true;
}

std::string PlayOptions::NumberedScreenshot(long frame) const {
  const std::filesystem::path base = screenshot.empty() ? Absolute("screenshot.png") : screenshot;
  char number[32];
  // Six digits are a minimum width that keeps file names in frame order; frame 1234567 simply gets
  // seven.
  std::snprintf(number, sizeof number, "-%06ld", frame);
  // A name without an extension gets .png, so "shot" gives "shot-000120.png".
  const std::string ext = base.has_extension() ? base.extension().string() : std::string(".png");
  return (base.parent_path() / (base.stem().string() + number + ext)).string();
}

std::string PlayUsage(std::string_view program) {
  std::ostringstream out;
  // This text is separate from the option names in PlayOptions::Parse, so a new option has to be
  // added in both, under the same QV_DEVELOP condition.
  out << "usage: " << program << " [options]\n"
      << "  --frames N              stop after N frames (headless: 120, or up to the last scripted frame)\n"
      << "  --screenshot FILE       write the last frame as PNG (headless default: screenshot.png)\n"
      << "  --screenshot-at N[,N]   also write those frames, numbered: FILE-000120.png\n"
      << "  --input FILE            play the touches and keys of an input script\n"
      << "  --fixed-step            every frame is 1/60 s and waits for the loads and replies it started,\n"
      << "                          so the same script gives the same pictures on every run\n"
      << "  --size WxH              window size in pixels (default 1920x1080)\n"
      << "  --hidden                no visible window\n"
#if QV_DEVELOP
      << "  --run STAGE[:CHARA]     from the title straight into a run of that stage (signs up a\n"
      << "                          development account first where none is saved)\n"
      << "  --debug-menu            boot into the debug menu\n"
#endif
      << "  --help                  this text\n";
  return out.str();
}

}  // namespace App
