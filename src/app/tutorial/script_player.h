#pragma once
// Script::Player: the tutorial interpreter. It runs one tutorial script file (Id::Bytes) at a time on top
// of whatever scene is showing, one command per frame at most, from a task at USER_SCRIPT_COMMAND_MAIN.
// While a script runs global touch is off; only the touch waits (EventScript) let a chosen gesture
// through. Script::Resources is the running script's own cache of animations and atlases.
//
// A file is checked whole (ScriptFormat::Check) before its first command runs; a bad file, or a command
// that finds the game unable to do what it asks, ends the script with an error in the log and touch
// given back to the screens.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/ids/resource_id.h"

namespace Qv {
class AePlayer;
class Atlas;
class BinaryReader;
}  // namespace Qv

namespace Script {

class CommandBase {
 public:
  virtual ~CommandBase() = default;
  // Once, when the command is read: reads its operands.
  virtual void Start(Qv::BinaryReader&) {}
  // Every frame from the first on, until it returns true.
  virtual bool Update(Qv::BinaryReader&) { return true; }
};

// The running script's animations and atlases. It holds references only: the loader's per-scene cache
// may hand the same atlas to the scene, so nothing here deletes what it drops.
class Resources {
 public:
  std::shared_ptr<Qv::Atlas> GetAtlas(Id::Atlas id);
  // Keyed by the Ae id alone: a second request with another atlas gets the first player (the second
  // atlas is still loaded and cached).
  std::shared_ptr<Qv::AePlayer> Load(Id::Ae ae_id, Id::Atlas atlas_id);
  // Drops the cache and ends the filter and every touch wait.
  void Destroy();
  void Delete() { Destroy(); }

  size_t AeCount() const { return dic_ae_.size(); }
  size_t AtlasCount() const { return dic_atlas_.size(); }

 private:
  std::map<Id::Ae, std::shared_ptr<Qv::AePlayer>> dic_ae_;
  std::map<Id::Atlas, std::shared_ptr<Qv::Atlas>> dic_atlas_;
};

class Player {
 public:
  using Callback = std::function<void()>;

  // Runs the script file `id`. While one runs, the new file replaces it: the running command is
  // abandoned (its touch waits end), and the new file is read from its first command.
  static void Start(Id::Bytes id, Callback end_callback = nullptr);
  // The same over a reader the caller made (development tools and tests); it may still be filling.
  static void StartReader(std::shared_ptr<Qv::BinaryReader> bin, Callback end_callback = nullptr,
                          std::string name = "script");
  // Stops the running script and drops what it holds; touch goes back to the screens (the popup queue's
  // gate too). Nothing when none runs.
  static void End();
  static bool Active() { return active_; }
  static Resources* GetResources() { return resources_.get(); }

  // A command cannot go on (a missing text, layer or file): the script ends with `why` in the log.
  static void Fail(std::string_view why);

  // The last error that ended a script ("" when none; tests and the debug overlay).
  static const std::string& LastError() { return last_error_; }
  // The opcode being run, or -1.
  static int32_t NowOpcode() { return now_op_; }

  // The per-frame task body (public for tests that step it by hand).
  static void Update();

 private:
  static std::array<std::unique_ptr<CommandBase>, 24>& Commands();
  static bool CheckFile();

  static inline bool active_ = false;
  static inline std::shared_ptr<Qv::BinaryReader> bin_;
  static inline bool reader_start_ = true;
  static inline bool first_ = true;
  static inline bool checked_ = false;
  static inline CommandBase* now_ = nullptr;
  static inline int32_t now_op_ = -1;
  static inline std::unique_ptr<Resources> resources_;
  static inline Callback end_callback_;
  static inline std::string name_;
  static inline std::string last_error_;
};

}  // namespace Script
