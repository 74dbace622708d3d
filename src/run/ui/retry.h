#pragma once
// The result screen. Starts as the least the run scene needs: the hand-over is recorded and the window
// waits; the window, its server call and its buttons are built in this file pair.

#include <cstdint>
#include <cstdio>
#include <string>

class Retry {
 public:
  void Create() { step_ = 0; }
  void Delete() {}
  void StartRetry(int chara_uid, uint64_t dist, int coin, int time, bool stage_clear, bool is_tutorial) {
    step_ = 1;
  }
  void StartHiscore() {}
  void Update(bool normal) {}
  void Disp() {}
  bool IsRetry() const { return false; }
  bool IsEnd() const { return false; }

  // The distance in 1/100 units as shown: "123.45".
  static std::string GetDistString(uint64_t num) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu.%02llu", static_cast<unsigned long long>(num / 100),
                  static_cast<unsigned long long>(num % 100));
    return buf;
  }

 private:
  int step_ = 0;
};
