#pragma once
// Text input: SDL's text input with IME composition for our own text fields, and the phone's
// on-screen keyboard (none on the desktop; tests install a scripted one).

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// Editing from the keyboard and the IME, queued in arrival order and taken by the focused field.
struct TextEdit {
  enum class Kind { COMMIT, BACKSPACE, DELETE_FORWARD, LEFT, RIGHT, HOME, END, RETURN };
  Kind kind = Kind::COMMIT;
  std::string text;  // COMMIT: the committed UTF-8 text
};

class TextInput {
 public:
  // Registers with the host's event dispatch (Start does it too).
  static void Init();
  // Stops text input and forgets queued edits and the composition (tests, quit).
  static void Shutdown();

  // Text input (and the IME) on or off for a focused field.
  static void Start();
  static void Stop();
  static bool Active();
  // Where the IME candidate list should appear, in window points from the top left.
  static void SetCandidateRect(int x, int y, int w, int h);

  // Takes the next queued edit; false when none is left.
  static bool Poll(TextEdit& out);
  // The IME's uncommitted text and its cursor (in code points), empty when nothing is composing.
  static const std::string& Composition();
  static int CompositionCursor();

  // Test seam: what a keyboard and an IME would send, as SDL events through the host's dispatch.
  static void InjectCommit(std::string_view utf8);
  static void InjectComposition(std::string_view utf8, int cursor);
  static void InjectKey(TextEdit::Kind kind);
};

// The on-screen keyboard request, as the phone's keyboard takes it.
enum class KeyboardType {
  DEFAULT,
  ASCII_CAPABLE,
  NUMBERS_AND_PUNCTUATION,
  URL,
  NUMBER_PAD,
  PHONE_PAD,
  NAME_PHONE_PAD,
  EMAIL_ADDRESS
};

struct KeyboardRequest {
  std::string text;
  KeyboardType type = KeyboardType::DEFAULT;
  bool autocorrection = true;
  bool multiline = false;
  bool secure = false;
  bool alert = false;
  std::string placeholder;
};

class ScreenKeyboard {
 public:
  // Whether this device has an on-screen keyboard (false on the desktop unless a scripted keyboard
  // is installed).
  static bool IsSupported();
  // Opens the keyboard; nullptr where there is none.
  static std::shared_ptr<ScreenKeyboard> Open(const KeyboardRequest& request);

  // Tests: while installed, IsSupported is true and Open gives a scripted keyboard driven by the
  // test through Last().
  static void InstallScripted(bool on);
  static std::shared_ptr<ScreenKeyboard> Last();

  virtual ~ScreenKeyboard() = default;
  const KeyboardRequest& Request() const { return request_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // The player pressed done / backed out.
  bool Done() const { return done_; }
  bool WasCanceled() const { return canceled_; }
  bool Active() const { return active_; }
  virtual void Close() { active_ = false; }

  // Scripting (tests), also what the SDL keyboard does with its events.
  void Type(std::string_view utf8) { text_.append(utf8); }
  // Removes the last code point.
  void Backspace();
  void Submit() {
    done_ = true;
    active_ = false;
  }
  void Cancel() {
    canceled_ = true;
    active_ = false;
  }

 protected:
  explicit ScreenKeyboard(const KeyboardRequest& request) : request_(request), text_(request.text) {}

 private:
  KeyboardRequest request_;
  std::string text_;
  bool done_ = false;
  bool canceled_ = false;
  bool active_ = true;
};

}  // namespace Platform
