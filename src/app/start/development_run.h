#pragma once
// --run (development builds): once the start-up has reached the title, a run of the given stage with the
// given character starts instead. Like any player's run it needs an account whose login the server
// knows, or the run's result is refused: the saved account is logged in, or, on a machine without
// one, a development account is signed up first (and kept, so the next --run plays as the same one).
// Stage and character ids the master data lacks end it as a wrong command line.

#if QV_DEVELOP

#include <memory>
#include <string>

#include "framework/util/life_token.h"

namespace App {

class DevelopmentRun {
 public:
  // Short enough for the server's name rule (at most ten characters).
  static constexpr const char* USER_NAME = "DevRun";

  enum class Outcome { WAITING, STARTED, FAILED };

  // chara 0 keeps the character the game would choose.
  DevelopmentRun(int stage, int chara) : stage_(stage), chara_(chara) {}

  // Once a frame from the main loop, before the frame runs. STARTED and FAILED are final.
  Outcome Step();
  // Why it failed, for the command line.
  const std::string& Error() const { return error_; }

 private:
  enum class Phase { TITLE, SIGN_UP, LOGIN, END };

  bool Check();
  void SignUp();
  void LogIn();
  void Fail(std::string why);

  int stage_ = 0;
  int chara_ = 0;
  Phase phase_ = Phase::TITLE;
  Outcome outcome_ = Outcome::WAITING;
  std::string error_;
  // Replies that land after this object is gone find it ended.
  Qv::LifeToken life_;
};

}  // namespace App

#endif  // QV_DEVELOP
