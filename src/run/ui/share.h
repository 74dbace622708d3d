#pragma once
// Sharing a result: the screen is captured into "image.png" in the data folder first, and the share
// sheet opens only in a later frame, once that file has been written, so the image attached is always
// this share's (never missing, never the previous run's).

#include <cstdint>
#include <string>
#include <string_view>

class Share {
 public:
  static constexpr const char* IMAGE_NAME = "image.png";

  // Asks for the capture of the frame being drawn; the sheet follows when the file is there.
  static void Start(std::string_view text, std::string_view url);
  // Once per frame: opens the sheet when the capture has been written. Nothing while none is pending.
  static void Update();
  static bool Pending() { return pending_; }
  static std::string ImagePath();
  // Drops a pending share (scene end).
  static void Cancel();

 private:
  static inline bool pending_ = false;
  static inline bool written_ = false;
  static inline uint64_t generation_ = 0;
  static inline std::string text_;
  static inline std::string url_;
};
