#pragma once
// The rewarded-video flow as the result screen sees it: start it, step it every frame until Finish, then
// read whether it paid, the gold the server granted and, on failure, which text to show. The flow is the
// application layer's (Ads), which installs it at start-up; without one (the run alone) no video can
// play and the screen is told "not supported".

#include <cstdint>

class RewardedVideoFlow {
 public:
  enum class Purpose : int32_t { RESULT = 0, GACHA = 1 };

  virtual ~RewardedVideoFlow() = default;
  virtual void Play(Purpose item, int32_t log_id) = 0;
  virtual void Update() = 0;
  virtual bool Finish() const = 0;
  virtual bool Success() const = 0;
  virtual int32_t AddGold() const = 0;
  virtual int32_t TextId() const = 0;  // master text id of the failure, -1 for none

  // The installer keeps the flow alive while it is installed; nullptr removes it.
  static void Install(RewardedVideoFlow* flow) { current_ = flow; }
  static RewardedVideoFlow* Current() { return current_; }

 private:
  static inline RewardedVideoFlow* current_ = nullptr;
};
