#pragma once
// The rewarded video the advert gacha plays before its draw, and the attribution events of draws. The videos belong to the application layer
// above the home, which registers these at start-up; unregistered (tools, tests of the home alone) a
// video cannot be played and reports the "not supported" text.

#include <functional>

#include "data/master/id_master.h"

namespace Home {

struct GachaAds {
  static inline std::function<void()> Play;  // starts the gacha's video
  static inline std::function<void()> Update;
  static inline std::function<bool()> Finish;
  static inline std::function<bool()> Success;
  static inline std::function<Id::SYSTEM_TEXT()> TextId;
  // The install-attribution event of a draw ("AdGacha", "GoldGacha1", "PayGacha11", ...).
  static inline std::function<void(const char*)> Track;

  static void DoPlay() {
    if (Play) Play();
  }
  static void DoUpdate() {
    if (Update) Update();
  }
  static bool IsFinish() { return !Finish || Finish(); }
  static bool IsSuccess() { return Success && Success(); }
  static Id::SYSTEM_TEXT FailText() { return TextId ? TextId() : Id::SYSTEM_TEXT::ADS_NOT_SUPPORT; }
  static void Reset() {
    Play = nullptr;
    Update = nullptr;
    Finish = nullptr;
    Success = nullptr;
    TextId = nullptr;
    Track = nullptr;
  }
};

}  // namespace Home
