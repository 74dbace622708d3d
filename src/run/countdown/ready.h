#pragma once
// The start countdown (before every run and retry) and the stage-clear banner: one-shot Ae animations
// drawn on FRONT; one that is not playing draws nothing.

#include <memory>

#include "data/ids/resource_id.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

class RunBanner {
 public:
  RunBanner(Id::Atlas atlas, Id::Ae ae, bool countdown_sound) : atlas_id_(atlas), ae_id_(ae), sound_(countdown_sound) {}
  void Create();
  void Start();
  void Disp();
  bool IsEnd() const;
  void Delete();

 private:
  Id::Atlas atlas_id_;
  Id::Ae ae_id_;
  bool sound_;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
};

class Ready : public RunBanner {
 public:
  Ready() : RunBanner(Id::Atlas::Countdown, Id::Ae::Countdown, true) {}
};

class StageClear : public RunBanner {
 public:
  StageClear() : RunBanner(Id::Atlas::StageClear, Id::Ae::StageClear, false) {}
};
