/*
 * Hands out atlas objects before their contents arrive and fills them through queued requests.
 * LoadAsync returns the object in the scene's slot or goes to Queue, whose request borrows an
 * asset reader, passes the bytes to the atlas and waits until the parse succeeds or fails. The
 * slots in list_ are the shared state: Queue fills one early, the request stores into it again on
 * success, and ChangeScene replaces the whole list.
 */
#include "data/loader/loader_atlas.h"

#include "data/asset/asset_reader.h"
#include "data/asset/asset_system.h"
#include "data/loader/loader_system.h"
#include "framework/draw/atlas.h"
#include "framework/debug/qv_debug.h"

namespace Loader {

class Atlas::Request : public System::Request {
 public:
  Request(std::shared_ptr<Qv::Atlas> atlas, int id, bool cache)
      : atlas_(std::move(atlas)), id_(id), cache_(cache) {}

  void Update() override {
    switch (state_) {
      case START:
        Reader()->ReadAsync(Asset::Group::Atlas, id_);
        state_ = READING;
        [[fallthrough]];
      case READING: {
        if (Reader()->Reading()) return;
        std::vector<uint8_t> bytes;
        // Copied, because the reader's buffer is shared while the atlas takes a vector of its own;
        // a null buffer leaves the vector empty.
        if (const auto& bin = Reader()->Bytes()) bytes = *bin;
        // Given back before the parse, since the queue's walk stops at the first unstarted request
        // that finds no reader.
        ReturnReader();
        atlas_->SetDataAsync(std::move(bytes));
        state_ = WAIT;
        [[fallthrough]];
      }
      case WAIT:
        if (atlas_->Failed()) {
          // A file that does not parse stays failed; the request must not keep Loading up forever.
          Qv::QvDebug::LogWarning("atlas " + std::to_string(id_) + " failed: " + atlas_->ErrorText());
          state_ = END;
          End();
          return;
        }
        if (!atlas_->Ready()) return;
        // Into the cache of now: a cache renewed by a scene change meanwhile gets it too.
        if (cache_) Store(id_, atlas_);
        state_ = END;
        [[fallthrough]];
      case END:
        End();
        return;
    }
  }

 private:
  enum State { START = 0, READING = 1, WAIT = 2, END = 3 };
  std::shared_ptr<Qv::Atlas> atlas_;
  int id_;
  bool cache_;
  State state_ = START;
};

std::shared_ptr<Qv::Atlas> Atlas::Queue(int id, bool cache) {
  auto atlas = Qv::Atlas::Create();
  // The index is not checked here, so cache may be true only for an id inside list_.
  if (cache) list_[static_cast<size_t>(id)] = atlas;
  new Request(atlas, id, cache);  // the queue owns it
  return atlas;
}

std::shared_ptr<Qv::Atlas> Atlas::LoadAsync(Id::Atlas id) {
  const int no = static_cast<int>(id);
  // While list_ is empty, before Init or after OnDestroy, no id is inside it and loads go
  // uncached.
  const bool in_cache = no >= 0 && static_cast<size_t>(no) < list_.size();
  // A slot whose atlas is still loading is a hit too, so two calls in a row share one read.
  if (in_cache && list_[static_cast<size_t>(no)]) return list_[static_cast<size_t>(no)];
  return Queue(no, in_cache);
}

std::shared_ptr<Qv::Atlas> Atlas::LoadAsync(std::string_view name) {
  // An unknown name must not fall back on slot 0.
  if (!Asset::System::HasItem(Asset::Group::Atlas, name)) {
    Qv::QvDebug::LogWarning(std::string(name) + " is not exist");
    return Queue(-1, false);
  }
  return LoadAsync(static_cast<Id::Atlas>(Asset::System::GetItemId(Asset::Group::Atlas, name)));
}

void Atlas::Clear(Id::Atlas id) {
  if (!Asset::System::Active()) return;
  const int no = static_cast<int>(id);
  if (no >= 0 && static_cast<size_t>(no) < list_.size()) list_[static_cast<size_t>(no)].reset();
}

void Atlas::Clear(std::string_view name) {
  if (!Asset::System::Active() || !Asset::System::HasItem(Asset::Group::Atlas, name)) return;
  Clear(static_cast<Id::Atlas>(Asset::System::GetItemId(Asset::Group::Atlas, name)));
}

void Atlas::ChangeScene() {
  list_ = std::vector<std::shared_ptr<Qv::Atlas>>(Asset::System::GetItemGroup(Asset::Group::Atlas).size());
}

void Atlas::OnDestroy() {
  list_ = {};
}

std::shared_ptr<Qv::Atlas> Atlas::Cached(int id) {
  if (id < 0 || static_cast<size_t>(id) >= list_.size()) return nullptr;
  return list_[static_cast<size_t>(id)];
}

// The range is tested again because list_ may have been replaced since the request was queued.
void Atlas::Store(int id, const std::shared_ptr<Qv::Atlas>& atlas) {
  if (id >= 0 && static_cast<size_t>(id) < list_.size()) list_[static_cast<size_t>(id)] = atlas;
}

}  // namespace Loader
