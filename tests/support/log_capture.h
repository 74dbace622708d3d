#pragma once
// Test support: collects what the game writes to the SDL log (from any thread) while in scope.

#include <SDL2/SDL_log.h>

#include <mutex>
#include <string>
#include <vector>

namespace QvTest {

class LogCapture {
 public:
  LogCapture() {
    SDL_LogGetOutputFunction(&old_fn_, &old_data_);
    SDL_LogSetOutputFunction(&LogCapture::Write, this);
  }
  ~LogCapture() { SDL_LogSetOutputFunction(old_fn_, old_data_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Whether some line holds every one of the pieces.
  bool Has(std::initializer_list<std::string> pieces) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) {
      bool all = true;
      for (const std::string& p : pieces) all = all && line.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  static void Write(void* self, int, SDL_LogPriority, const char* message) {
    auto* c = static_cast<LogCapture*>(self);
    std::lock_guard lock(c->mutex_);
    c->lines_.emplace_back(message);
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  SDL_LogOutputFunction old_fn_ = nullptr;
  void* old_data_ = nullptr;
};

}  // namespace QvTest
