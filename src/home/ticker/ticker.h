#pragma once
// The one-line news strip of the home scene: each line rests, a line wider than the frame slides left
// until its end shows, rests again, leaves quickly to the left and the next line runs in from the right.
// Time is the engine frame time in seconds.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Qv {
class AePlayer;
class AeLayerTextPos;
class Atlas;
}  // namespace Qv

namespace Home {

class Ticker {
 public:
  static constexpr float TEXT_SPEED = 150;
  static constexpr float TEXT_NEXT_SPEED = 4000;
  static constexpr float TEXT_DISP_TIME = 5.0f;
  static constexpr float TEXT_MARGIN = 34;

  enum class State { NONE = 0, STOP = 1, SLIDE = 2, STOP2 = 3, NEXT_TEXT = 4, NEXT_TEXT2 = 5 };

  // `lines` is the home scene's list of ticker lines; it must outlive the ticker. Starts the loads.
  explicit Ticker(const std::vector<std::string>* lines);
  // Over a player the caller made (tests).
  Ticker(const std::vector<std::string>* lines, std::shared_ptr<Qv::Atlas> atlas,
         std::shared_ptr<Qv::AePlayer> ae);

  // Once the loads are done.
  void Start();
  void Update();
  // One step of dt seconds.
  void Update(float dt);
  void Disp();
  void Destroy();

  // Drawn width of a line: colour escapes ('#' and six digits, or '#' and 'r') add nothing.
  static float GetSizeW(std::string_view str, int font_size);

  State GetState() const { return state_; }
  int TextIndex() const { return text_index_; }
  float Time() const { return time_; }
  float FrameSizeW() const { return frame_size_w_; }
  float ScrollThreshold() const { return scroll_thres_hold_; }
  // The moving text layer (after Start with at least one line), or null.
  Qv::AeLayerTextPos* TextLayer() const;
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

 private:
  const std::vector<std::string>* lines_ = nullptr;
  State state_ = State::NONE;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::AeLayerTextPos> text_;
  int text_index_ = 0;
  float time_ = 0;
  float frame_size_w_ = 0;
  float scroll_thres_hold_ = 0;
};

}  // namespace Home
