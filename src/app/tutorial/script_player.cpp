#include "app/tutorial/script_player.h"

#include "app/tutorial/event_script.h"
#include "app/tutorial/script_commands.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_bytes.h"
#include "data/loader/loader_system.h"
#include "data/tutorial/script_format.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_player.h"
#include "framework/core/task.h"
#include "framework/debug/qv_debug.h"
#include "framework/draw/atlas.h"
#include "framework/input/touch.h"
#include "framework/util/binary_reader.h"

namespace Script {

namespace {

// The interpreter's task at USER_SCRIPT_COMMAND_MAIN.
Qv::Task& PlayerTask() {
  static Qv::Task task;
  return task;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Resources

std::shared_ptr<Qv::Atlas> Resources::GetAtlas(Id::Atlas id) {
  auto it = dic_atlas_.find(id);
  if (it != dic_atlas_.end()) return it->second;
  auto atlas = Loader::Atlas::LoadAsync(id);
  dic_atlas_.emplace(id, atlas);
  return atlas;
}

std::shared_ptr<Qv::AePlayer> Resources::Load(Id::Ae ae_id, Id::Atlas atlas_id) {
  auto atlas = GetAtlas(atlas_id);
  auto it = dic_ae_.find(ae_id);
  if (it != dic_ae_.end()) return it->second;
  auto ae = Loader::AePlayer::LoadAsync(ae_id, atlas, false);
  dic_ae_.emplace(ae_id, ae);
  return ae;
}

void Resources::Destroy() {
  for (auto& [id, ae] : dic_ae_)
    if (ae) ae->Stop();
  dic_ae_.clear();
  // References only: the scene may hold the same atlas through the loader's cache, so neither the atlas
  // nor its cache slot is touched; the last holder frees it.
  dic_atlas_.clear();
  EventScript::Filter::End();
  EventScript::Touch::End();
  EventScript::TouchAe::End();
  EventScript::TouchObj::End();
}

// ---------------------------------------------------------------------------------------------------
// Player

std::array<std::unique_ptr<CommandBase>, 24>& Player::Commands() {
  static std::array<std::unique_ptr<CommandBase>, 24> commands = MakeCommands();
  return commands;
}

void Player::Start(Id::Bytes id, Callback end_callback) {
  StartReader(Loader::Bytes::LoadAsync(id), std::move(end_callback),
              "tutorial script " + std::to_string(static_cast<int32_t>(id)));
}

void Player::StartReader(std::shared_ptr<Qv::BinaryReader> bin, Callback end_callback, std::string name) {
  Commands();
  bin_ = std::move(bin);
  first_ = true;
  checked_ = false;
  // A new file starts at its first command, whether or not one was running.
  reader_start_ = true;
  name_ = std::move(name);
  if (active_) {
    // The running script keeps its task, resources and end callback; what its command waited on ends.
    now_ = nullptr;
    now_op_ = -1;
    EventScript::Touch::End();
    EventScript::TouchAe::End();
    EventScript::TouchObj::End();
    Qv::Touch::Enable = false;
    return;
  }
  active_ = true;
  last_error_.clear();
  PlayerTask().Set([] { Update(); }, Qv::USER_SCRIPT_COMMAND_MAIN);
  resources_ = std::make_unique<Resources>();
  end_callback_ = std::move(end_callback);
  Qv::Touch::Enable = false;
}

void Player::End() {
  if (!active_) return;
  active_ = false;
  PlayerTask().Clear();
  if (resources_) resources_->Destroy();
  resources_.reset();
  now_ = nullptr;
  now_op_ = -1;
  bin_.reset();
  end_callback_ = nullptr;
  // Whatever the script was doing, the screens get their touch back (under the popup queue's own rule:
  // while a window is queued only the window reads it).
  Popup::System::SetEnable(true);
  Qv::Touch::Enable = !Popup::System::Active();
}

void Player::Fail(std::string_view why) {
  if (!active_) return;
  last_error_ = name_ + ": " + std::string(why);
  Qv::QvDebug::LogError("tutorial: " + last_error_);
  End();
}

bool Player::CheckFile() {
  const ScriptFormat::Checked c = ScriptFormat::Check(bin_->Data());
  if (!c.ok) {
    Fail(c.error);
    return false;
  }
  checked_ = true;
  return true;
}

void Player::Update() {
  if (!active_) return;
  if (Loader::System::Loading()) return;
  if (!bin_) return;
  if (!bin_->Ready()) {
    // Nothing is loading any more, so the file's read is over and found nothing.
    if (Loader::System::Initialized()) Fail("the file could not be read");
    return;
  }
  if (!checked_ && !CheckFile()) return;
  if (reader_start_) {
    reader_start_ = false;
    bin_->SetPos(4);
    const int32_t n = bin_->GetInt();
    bin_->SetPos(static_cast<int64_t>(bin_->Pos()) + static_cast<int64_t>(n) * 4);
  }
  // The commands may end or replace the script; keep the reader they run on alive for this frame.
  const std::shared_ptr<Qv::BinaryReader> bin = bin_;
  if (first_) {
    first_ = false;
    const size_t pos = bin->Pos();
    const int32_t op = bin->GetInt();
    if (op < 0 || op >= ScriptFormat::OP_COUNT) {  // the check ruled this out; never index with it
      Fail("opcode " + std::to_string(op) + " at byte " + std::to_string(pos));
      return;
    }
    now_ = Commands()[static_cast<size_t>(op)].get();
    now_op_ = op;
    now_->Start(*bin);
    if (!active_ || bin != bin_) return;  // the command ended or replaced the script
    Qv::Touch::Enable = false;
    if (bin->Error()) {
      Fail("a command at byte " + std::to_string(pos) + " reads past the end of the file");
      return;
    }
  }
  if (now_ == nullptr) return;
  const bool done = now_->Update(*bin);
  if (!active_ || bin != bin_) return;
  if (!done) return;
  first_ = true;
  now_ = nullptr;
  now_op_ = -1;
  Qv::Touch::Enable = false;
  if (!bin->AtEnd()) return;
  Callback callback = std::move(end_callback_);
  end_callback_ = nullptr;
  if (callback) callback();
  Qv::Touch::Enable = true;
  End();
}

}  // namespace Script
