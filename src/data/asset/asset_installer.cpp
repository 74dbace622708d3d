#include "data/asset/asset_installer.h"

#include <algorithm>

#include "data/asset/asset_error.h"
#include "data/asset/asset_list_data.h"
#include "data/asset/asset_secret_code.h"
#include "data/asset/asset_storage.h"
#include "data/asset/asset_system.h"
#include "data/asset/asset_web_reader.h"
#include "framework/debug/qv_debug.h"

namespace Asset {

void Installer::Init() {
  store_ = std::make_shared<Store>();
  store_->path_data = System::StoragePath() + System::DATA_FILE;
  store_->path_inst = System::StoragePath() + System::INST_FILE;
  installing_ = false;
}

void Installer::SetUp(InstallData inst, std::array<std::string, GROUP_SIZE> server_paths) {
  if (!store_) Init();
  bitmap_ = std::make_shared<InstallData>(std::move(inst));
  {
    std::lock_guard<std::mutex> lock(store_->mut);
    store_->bitmap = bitmap_;
  }
  server_paths_ = std::move(server_paths);
}

Installer::RequestPtr Installer::InstallAsync(Group grp, int id) {
  const Asset::Item* item = System::FindItem(grp, id);
  if (item == nullptr || item->Empty() || !bitmap_) return nullptr;
  if (bitmap_->Get(item->Index)) return nullptr;
  if (auto it = dic_.find(item->Index); it != dic_.end()) {
    // A request already written stays listed until the next update; after a Reset it is stale.
    if (it->second->Loading()) return it->second;
    dic_.erase(it);
  }
  auto req = std::make_shared<Request>(*item);
  dic_.emplace(item->Index, req);
  web_queue_.push_back(req);
  installing_ = true;
  return req;
}

Installer::RequestPtr Installer::InstallAsync(Group grp, std::string_view name) {
  if (!System::HasItem(grp, name)) return nullptr;
  return InstallAsync(grp, System::GetItemId(grp, name));
}

bool Installer::Check() {
  return bitmap_ && bitmap_->Installed();
}

bool Installer::Check(Group grp, int id) {
  const Asset::Item* item = System::FindItem(grp, id);
  return item != nullptr && Check(item->Index);
}

bool Installer::Check(Group grp, std::string_view name) {
  return System::HasItem(grp, name) && Check(grp, System::GetItemId(grp, name));
}

bool Installer::Check(int index) {
  return bitmap_ && bitmap_->Get(index);
}

// The writer sets bits with atomic byte operations, so a clear from here never loses its set.
void Installer::Reset(int index) {
  if (bitmap_) bitmap_->Reset(index);
}

bool Installer::FilesOpen() {
  if (!store_) return false;
  std::lock_guard<std::mutex> lock(store_->mut);
  return store_->open;
}

const std::string& Installer::ItemUrl(const Asset::Item& item, std::string& out) {
  out = ValidGroup(item.Grp) ? server_paths_[static_cast<size_t>(item.Grp)] : std::string();
  out += ListData::EncodeUrlPart(item.Name, false);
  return out;
}

void Installer::StartDownload() {
  std::string url;
  ItemUrl(web_req_->item_, url);
  // A body longer than the listed size can never pass the check: refused as soon as it is longer.
  const uint64_t size = static_cast<uint64_t>(std::max(web_req_->item_.Size, 0));
  web_reader_ = std::make_shared<WebReader>(std::move(url), size);
  web_state_ = WebState::LOAD;
}

void Installer::StepDownload(bool& idle) {
  switch (web_state_) {
    case WebState::WAIT:
      if (web_queue_.empty()) {
        idle = true;
        return;
      }
      // Nothing new starts while the player is looking at an error.
      if (Error::Active()) return;
      web_req_ = web_queue_.front();
      web_queue_.pop_front();
      StartDownload();
      return;
    case WebState::LOAD:
      if (web_reader_->Failed()) {
        Error::Set(web_reader_->Error());
        web_reader_.reset();
        web_state_ = WebState::ERROR;
        return;
      }
      if (web_reader_->Done()) {
        web_req_->bytes_ = std::make_shared<const std::vector<uint8_t>>(web_reader_->TakeBytes());
        web_req_->progress_ = 1.0f;
        web_reader_.reset();
        write_queue_.push_back(web_req_);
        web_req_.reset();
        web_state_ = WebState::WAIT;
      }
      return;
    case WebState::ERROR:
      if (Error::Active()) return;
      StartDownload();
      return;
  }
}

void Installer::StepWrite(bool idle) {
  if (write_req_) {
    if (!write_req_->written_.IsSet()) return;
    RequestPtr req = std::move(write_req_);
    write_req_.reset();
    if (req->bad_ || req->unwritable_) {
      // Never written and never marked: fetch it again once the player has seen the error. A store
      // that refused good bytes is the device's storage, not the download.
      if (req->unwritable_)
        Error::Set("cannot write " + (store_ ? store_->path_data : std::string(System::DATA_FILE)) + " (" +
                       req->item_.Name + ")",
                   Error::Kind::STORAGE);
      else
        Error::Set("data error (" + req->item_.Name + ")");
      req->bad_ = false;
      req->unwritable_ = false;
      req->progress_ = 0.0f;
      req->bytes_.reset();
      req->written_.Reset();
      web_queue_.push_front(req);
      return;
    }
    if (auto it = dic_.find(req->item_.Index); it != dic_.end() && it->second == req) dic_.erase(it);
    return;
  }
  if (!write_queue_.empty()) {
    write_req_ = write_queue_.front();
    write_queue_.pop_front();
    QueueWrite(write_req_);
    return;
  }
  if (idle) {
    close_time_ = CLOSE_FRAMES;
    installing_ = false;
  }
}

void Installer::Update() {
  if (!installing_) {
    if (store_ && FilesOpen()) {
      if (--close_time_ <= 0) Close();
    }
    return;
  }
  bool idle = false;
  StepDownload(idle);
  StepWrite(idle);
}

void Installer::QueueWrite(const RequestPtr& req) {
  std::shared_ptr<Store> store = store_;
  if (!Platform::ThreadPool::Shared().Submit([store, req] { Write(store, req); })) Write(store, req);
}

void Installer::Write(const std::shared_ptr<Store>& store, const RequestPtr& req) {
  std::lock_guard<std::mutex> lock(store->mut);
  const Asset::Item& item = req->item_;
  if (store->released || !store->bitmap) {
    req->written_.Set();
    return;
  }
  // Length and hash first: a bad download must never reach data.bin or its bit.
  const auto& bytes = req->bytes_;
  bool good = bytes && item.Size >= 0 && bytes->size() == static_cast<size_t>(item.Size);
  if (good) {
    std::vector<uint8_t> plain(bytes->size());
    good = SecretCode::Revert(*bytes, plain) == item.Hash;
  }
  if (good && !store->open) {
    store->data = std::make_unique<StorageWriter>(store->path_data, false);
    store->inst = std::make_unique<StorageWriter>(store->path_inst, false);
    store->open = store->data->IsOpen() && store->inst->IsOpen();
    if (!store->open) {
      Qv::QvDebug::LogError("file open error.(" + store->path_data + ")");
      store->data.reset();
      store->inst.reset();
    }
  }
  // Plain descriptor writes: once Write returns, the readers' own handles see the bytes, so the bit
  // can follow.
  if (!good) {
    req->bad_ = true;
    req->written_.Set();
    return;
  }
  if (!(store->open && store->data->Seek(item.Pos) && store->data->Write(*bytes) && store->data->Seek(0))) {
    req->unwritable_ = true;
    req->written_.Set();
    return;
  }
  store->bitmap->Set(item.Index);
  const size_t at = static_cast<size_t>(item.Index) / 8;
  const uint8_t byte = store->bitmap->Byte(at);
  if (!(store->inst->Seek(static_cast<int64_t>(at)) &&
        store->inst->Write(std::span<const uint8_t>(&byte, 1)) && store->inst->Seek(0))) {
    // The item is in and usable now; the next start merely downloads it again.
    Qv::QvDebug::LogError("file write error.(" + store->path_inst + ")");
  }
  req->loading_.store(false, std::memory_order_release);
  req->written_.Set();
}

void Installer::Release() {
  if (store_) {
    std::lock_guard<std::mutex> lock(store_->mut);  // waits for a write in progress
    store_->released = true;
    store_->open = false;
    store_->data.reset();
    store_->inst.reset();
    store_->bitmap.reset();
  }
  web_reader_.reset();
  // Nothing will write these any more; let whoever waits on them stop waiting.
  for (auto& [index, req] : dic_) req->loading_.store(false, std::memory_order_release);
  dic_.clear();
  web_queue_.clear();
  write_queue_.clear();
  web_req_.reset();
  write_req_.reset();
  web_state_ = WebState::WAIT;
  installing_ = false;
  close_time_ = 0;
  bitmap_.reset();
  server_paths_ = {};
}

void Installer::Close() {
  if (!store_) return;
  std::lock_guard<std::mutex> lock(store_->mut);
  store_->data.reset();
  store_->inst.reset();
  store_->open = false;
}

}  // namespace Asset
