#pragma once
// Asset::Error: the one latch for download and data errors (asset list, items, banners, master data).
// A failing download calls Set and waits until Active clears; the error prompt shows one window while
// the latch is up and calls Retry when the player closes it, after which every waiting download starts
// again. Main thread only.

#include <string>
#include <string_view>

namespace Asset {

class Error {
 public:
  // What failed: a download (the network or what came over it) or the device's own storage (the data
  // folder is read-only or full), which the prompt names differently.
  enum class Kind { DOWNLOAD, STORAGE };

  // Raises the latch (again, if already up: the text and the kind are replaced).
  static void Set(std::string_view text, Kind kind = Kind::DOWNLOAD);
  static Kind What() { return kind_; }
  // Clears the latch and its text: the player has acknowledged the error.
  static void Retry();
  // Same effect as Retry (kept for callers of the old name).
  static void Restart() { Retry(); }
  static bool Active() { return active_; }
  // The last error's text (for logs; the prompt shows a fixed text). Empty while inactive.
  static const std::string& Text() { return text_; }
  // How many times Set has been called since start (tests and the debug overlay).
  static int SetCount() { return set_count_; }

 private:
  static inline bool active_ = false;
  static inline Kind kind_ = Kind::DOWNLOAD;
  static inline std::string text_;
  static inline int set_count_ = 0;
};

}  // namespace Asset
