#pragma once
// The pause menu. Starts as the least the run scene needs (it never opens); the menu is built in this
// file pair.

#include <cstdint>

namespace Qv {
class AePlayer;
}

class Pause {
 public:
  void Create() { paused_ = false; }
  void Delete() {}
  void Update(Qv::AePlayer* ae_, bool pausetap) {}
  bool IsPause() const { return paused_; }
  bool IsEnd() const { return false; }
  void SetPause(bool pause) { paused_ = pause; }
  void PauseEnd() { paused_ = false; }

 private:
  bool paused_ = false;
};
