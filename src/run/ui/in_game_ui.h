#pragma once
// The run HUD. Starts as the least the run scene needs (nothing drawn, no button pressed); the HUD is
// built in this file pair.

#include <memory>
#include <string_view>

namespace Qv {
class Atlas;
}

class InGameUI {
 public:
  void Create(const std::shared_ptr<Qv::Atlas>& atlas) {}
  void Play(bool tutorial) {}
  void SetRate(float duration_rate, float cool_time_rate, bool use) {}
  bool Edge(int id, int no) const { return false; }
  void SetString(int id, std::string_view msg) {}
  void Disp() {}
  void Delete() {}
};
