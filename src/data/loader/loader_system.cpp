#include "data/loader/loader_system.h"

#include "data/asset/asset_reader.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_banner.h"
#include "framework/core/task.h"
#include "platform/host/scenes.h"

namespace Loader {

std::array<std::unique_ptr<Asset::Reader>, System::READER_MAX> System::reader_;
std::unique_ptr<Qv::Task> System::task_;
std::vector<System::Request*> System::ended_list_;

// --- Request ---

System::Request::Request(bool /*sentinel*/) {
  prev_ = this;
  next_ = this;
}

System::Request::Request() {
  Request& e = Entry();
  prev_ = e.prev_;
  next_ = &e;
  e.prev_->next_ = this;
  e.prev_ = this;
  linked_ = true;
  ++request_count_;
}

System::Request::~Request() {
  if (this == &Entry()) return;
  Delete();
}

bool System::Request::GetReader() {
  if (reader_) return true;  // never take a second one (the first would be lost)
  if (reader_now_ <= 0) return false;
  --reader_now_;
  reader_ = std::move(System::reader_[static_cast<size_t>(reader_now_)]);
  start_ = true;
  return true;
}

void System::Request::ReturnReader() {
  if (!reader_) return;
  if (reader_now_ >= READER_MAX) {
    // Cannot happen while readers are only ever moved between the pool and requests; drop it
    // rather than overwrite a pooled one.
    reader_.reset();
    return;
  }
  System::reader_[static_cast<size_t>(reader_now_)] = std::move(reader_);
  ++reader_now_;
}

void System::Request::End() {
  if (!linked_) return;
  after_end_ = next_;
  prev_->next_ = next_;
  next_->prev_ = prev_;
  prev_ = nullptr;
  next_ = nullptr;
  linked_ = false;
  ended_ = true;
  --request_count_;
  // Freed after the walk (a request usually ends inside its own Update).
  if (this != &Entry()) ended_list_.push_back(this);
}

void System::Request::Delete() {
  ReturnReader();
  End();
}

// --- System ---

System::Request& System::Entry() {
  static Request entry(true);
  return entry;
}

void System::FreeEnded() {
  // Moved out first: a destructor must not see the list it is being freed from.
  std::vector<Request*> ended;
  ended.swap(ended_list_);
  for (Request* r : ended) delete r;
  ended.clear();
  ended_list_.swap(ended);  // keep the capacity
}

void System::Init() {
  if (initialized_) return;
  initialized_ = true;
  Atlas::Init();
  AePlayer::Init();
  Banner::Init();
  task_ = std::make_unique<Qv::Task>([] { System::Update(); }, Qv::USER_LOADER_UPDATE);
  for (auto& r : reader_) r = Asset::Reader::Create();
  reader_now_ = READER_MAX;
  ended_list_.reserve(64);
  scene_hook_ = Platform::Scenes::SubscribeActiveSceneChanged(
      [](const std::string&, const std::string&) { System::ChangeScene(); });
}

void System::OnDestroy() {
  if (initialized_) {
    Platform::Scenes::Unsubscribe(scene_hook_);
    scene_hook_ = -1;
    task_.reset();
    Banner::OnDestroy();
    AePlayer::OnDestroy();
    Atlas::OnDestroy();
  }
  initialized_ = false;
  // Every queued request (also any queued before Init) gives its reader back before the pool goes.
  Request& e = Entry();
  while (e.next_ != &e) e.next_->Delete();
  FreeEnded();
  for (auto& r : reader_) r.reset();
  reader_now_ = 0;
}

void System::ChangeScene() {
  Atlas::ChangeScene();
  AePlayer::ChangeScene();
  Banner::ChangeScene();
}

void System::Update() {
  if (!ended_list_.empty()) FreeEnded();
  if (!Loading()) return;
  Request& e = Entry();
  Request* r = e.next_;
  while (r != &e) {
    if (!r->start_ && !r->GetReader()) break;
    r->Update();
    // Read the successor after the update, so requests it queued (even as the last one) are
    // reached in this walk; one that ended itself remembers what followed it.
    r = r->linked_ ? r->next_ : r->after_end_;
  }
  FreeEnded();
}

}  // namespace Loader
