#pragma once
// What a screen sees of the rewarded-video flow: start it, step it every frame until Finish, then read
// whether it paid, how much gold the server granted and, on failure, which text to show. The flow that
// is installed at start-up serves every screen; the result screen installs a stand-in where none is.

#include <cstdint>
#include <memory>

namespace Platform {

class RewardedAds {
 public:
  enum class Purpose : int32_t { RESULT = 0, GACHA = 1 };

  virtual ~RewardedAds() = default;
  virtual void Play(Purpose item, int32_t log_id) = 0;
  virtual void Update() = 0;
  virtual bool Finish() const = 0;
  virtual bool Success() const = 0;
  virtual int32_t AddGold() const = 0;
  virtual int32_t TextId() const = 0;  // master text id of the failure, -1 for none

  static void Install(std::shared_ptr<RewardedAds> flow) { current_ = std::move(flow); }
  static RewardedAds* Current() { return current_.get(); }

 private:
  static inline std::shared_ptr<RewardedAds> current_;
};

}  // namespace Platform
