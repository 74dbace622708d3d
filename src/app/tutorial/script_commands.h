#pragma once
// The 24 commands of the tutorial script language, one class per opcode (ScriptFormat::Op). Start reads
// the operands and starts the command; Update runs every frame until it returns true. The interpreter
// keeps one object per opcode for the whole process, so each Start resets its command's fields.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/tutorial/script_player.h"
#include "data/master/id_master.h"
#include "net/user/tutorial_data.h"

namespace Script {

enum class ScriptCheckPoint : int32_t { Point01 = 0, Point02 = 1, Point03 = 2, Point04 = 3, Point05 = 4, Max = 5 };

// The running gacha scene's "draw finished" flag, registered by the application; unset or empty (no
// gacha scene running) makes GachaCheckPoint Point01 a script error.
inline std::function<std::optional<bool>()> GachaEndPlay;

class Wait : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 private:
  float time_ = 0.0f;
};

class Jump : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class TapWait : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;
};

class FadeIn : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class FadeOut : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class FadeWait : public CommandBase {
 public:
  bool Update(Qv::BinaryReader& r) override;
};

// Waits for a server request to have run and the client to be idle again: one current when it starts,
// or one begun since it started, counted so that a request that began and ended between two of its
// frames is not missed. A request that was over before it started does not count.
class ApiWait : public CommandBase {
 public:
  enum class eStep { None = 0, Start = 1, End = 2 };
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 private:
  eStep step_ = eStep::None;
  uint64_t mark_ = 0;
};

class AeAreaTap : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;
};

class Clear : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class SceneChangeLoad : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class SceneChangeWait : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 private:
  std::string scene_name_;
};

class LoaderScreenWait : public CommandBase {
 public:
  bool Update(Qv::BinaryReader& r) override;
};

class FlagSet : public CommandBase {};

class FlagCheck : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

// Marks a flag complete through the server and waits for its answer. The end of the first-run tutorial
// is reported to the attribution service once the server has recorded it; a request the player gives
// up ends the command with the flag still open (its step stays current and runs again).
class FlagComplete : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 private:
  bool check_flag_ = false;
  uint64_t run_ = 0;  // which start a reply belongs to (the object serves every script)
};

class TutorialText : public CommandBase {
 public:
  enum class eStep { Start = 0, Wait = 1, Main = 2 };
  static constexpr float WaitTime = 0.5f;
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 protected:
  // Fills the window's layers once it has loaded; false ends the script.
  virtual bool Show();
  bool Step();

  eStep step_ = eStep::Start;
  float time_ = 0.0f;
  Id::SYSTEM_TEXT text_id_{};
  std::shared_ptr<Qv::AePlayer> ae_;
};

class TutorialDescription : public TutorialText {
 public:
  static constexpr std::array<int32_t, 9> atlas_ids_ = {19, 20, 21, 22, 23, 24, 25, 26, 27};
  // The picture of an operand: tutorial_01 .. tutorial_09 for 0..8; any other index (negative ones too)
  // shows tutorial_01.
  static int32_t AtlasIdOf(int32_t index);
  void Start(Qv::BinaryReader& r) override;

 protected:
  bool Show() override;

 private:
  std::shared_ptr<Qv::Atlas> atlas_;
  int32_t atlas_id_ = 19;
};

class TutorialGachaTap : public CommandBase {
 public:
  enum class eStep { None = 0, Start = 1, Main = 2 };
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 private:
  eStep step_ = eStep::None;
};

class FilterOff : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class FilterOn : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class MainGameCheckPoint : public CommandBase {
 public:
  int Dist = 2000;
  // Whether `point` is reached at run distance d (result: the run shows its result).
  static bool Reached(int32_t point, float d, bool result, int dist);
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 private:
  int32_t point_ = 0;
};

class MainGamePause : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class MainGameResume : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
};

class GachaCheckPoint : public CommandBase {
 public:
  void Start(Qv::BinaryReader& r) override;
  bool Update(Qv::BinaryReader& r) override;

 private:
  int32_t point_ = 0;
};

// One object per opcode, in opcode order.
std::array<std::unique_ptr<CommandBase>, 24> MakeCommands();

}  // namespace Script
