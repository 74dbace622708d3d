#pragma once
// The phone's system bars (status bar on top, navigation bar below) and its native select dialog. A
// desktop has neither: the bars only record what they were told (and full screen goes to the host),
// and the dialog is only its record here: it stays open, the frames going on, until Answer. The game
// draws it over the current scene and answers it from its buttons (app/start/back_key), as a phone's
// dialog would be shown over the running game. Main thread only.

#include <functional>
#include <string>

namespace Platform {

class SystemBars {
 public:
  enum class Mode { UNCHANGED = 0, HIDDEN = 1, TRANSLUCENT = 2 };

  // UNCHANGED leaves the bar as it is.
  static void Set(Mode status_bar, Mode navigation_bar);
  static void SetFullScreen();

  static Mode StatusBar() { return status_; }
  static Mode NavigationBar() { return navigation_; }
  // Calls since start (or since ResetForTest).
  static int SetCount() { return set_count_; }
  static int FullScreenCount() { return full_screen_count_; }
  static void ResetForTest();

 private:
  static inline Mode status_ = Mode::UNCHANGED;
  static inline Mode navigation_ = Mode::UNCHANGED;
  static inline int set_count_ = 0;
  static inline int full_screen_count_ = 0;
};

class NativeDialog {
 public:
  // The answer: false for the decide button, true for cancel and close.
  using Callback = std::function<void(bool)>;

  static void SetLabels(std::string decide, std::string cancel, std::string close);
  // Opens the dialog; it is kept open until Answer, which calls back. Never blocks. A dialog already
  // open is answered "go on" (true) first.
  static void ShowSelectDialog(std::string message, Callback callback);

  static bool Open() { return open_; }
  static const std::string& Message() { return message_; }
  static const std::string& DecideLabel() { return decide_; }
  static const std::string& CancelLabel() { return cancel_; }
  static const std::string& CloseLabel() { return close_; }
  static int ShowCount() { return show_count_; }
  // Answers the open dialog (headless hosts, tests); nothing when none is open.
  static void Answer(bool result);
  static void ResetForTest();

 private:
  static inline bool open_ = false;
  static inline std::string message_;
  static inline std::string decide_;
  static inline std::string cancel_;
  static inline std::string close_;
  static inline int show_count_ = 0;
  static inline Callback callback_;
};

}  // namespace Platform
