/*
 * Brings the asset list and its install bitmap up to date through a state machine that polls a web
 * reader and a pool worker on each Step. Downloaded bytes go into the shared Work block, where
 * LocalRead fills the stored side (_i fields) and NewList the side to publish (_w fields). One
 * worker runs at a time, and the main thread leaves its results alone until WorkerDone. The stored
 * side is taken over when the stamps match or the network is gone; otherwise a downloaded list
 * replaces it. BuildTables then prepares what is published.
 */
#include "data/asset/asset_init_behaviour.h"

#include <cstring>

#include "data/asset/asset_error.h"
#include "data/asset/asset_storage.h"
#include "data/asset/asset_web_reader.h"
#include "framework/debug/qv_debug.h"
#include "platform/io/http.h"

namespace Asset {

namespace {
constexpr size_t kStampBytes = 8;

// Reads the first eight bytes as a little-endian number: 01 02 followed by zeros gives 0x0201, or
// 513. The caller must already have checked that kStampBytes bytes are there.
int64_t Stamp(const std::vector<uint8_t>& bytes) {
  uint64_t v = 0;
  for (size_t i = 0; i < kStampBytes; ++i) v |= uint64_t{bytes[i]} << (8 * i);
  return static_cast<int64_t>(v);
}
}  // namespace

InitBehaviour::InitBehaviour() : work_(std::make_shared<Work>()) {
  work_->storage = System::StoragePath();
  work_->server_path = System::ServerPath();
}

// Defined where WebReader is a complete type, as its unique_ptr requires. A running worker is not
// waited for; its job holds its own reference to the Work block.
InitBehaviour::~InitBehaviour() = default;

void InitBehaviour::StartWorker(void (*job)(Work&)) {
  // Cleared before the job is queued, or WorkerDone could mistake the previous worker's signal for
  // this one's.
  work_->done.Reset();
  thread_ = true;
  auto run = [w = work_, job] {
    job(*w);
    w->done.Set();
  };
  // If the pool refuses the job, it runs right here and has signalled completion before this
  // returns.
  if (!Platform::ThreadPool::Shared().Submit(run)) run();
}

bool InitBehaviour::WorkerDone() const {
  return !thread_ || work_->done.IsSet();
}

void InitBehaviour::StartWeb(const std::string& url) {
  // Kept for error texts and for the repeat in ERROR, which passes url_ itself.
  url_ = url;
  www_ = std::make_unique<WebReader>(url_);
}

// Step resumes in the state that is current at this call, so a caller needing another one sets
// state_ first, as LIST_WAIT does. It must be a state that polls www_.
void InitBehaviour::RaiseError(const std::string& text) {
  Error::Set(text);
  www_.reset();
  state_return_ = state_;
  state_ = State::ERROR;
}

void InitBehaviour::TakeLocalSide() {
  work_->list_w = std::move(work_->list_i);
  work_->inst_w = std::move(work_->inst_i);
  // A moved-from bitmap keeps its old count_ over emptied bytes, so Get would index past the end;
  // fresh objects restore a consistent empty state.
  work_->list_i = ListData();
  work_->inst_i = InstallData();
}

void InitBehaviour::Step() {
  switch (state_) {
    case State::HASH_START:
      StartWeb(work_->server_path + System::HASH_FILE);
      StartWorker(&InitBehaviour::LocalRead);
      state_ = State::HASH_READ;
      return;

    case State::HASH_READ:
      if (!Platform::Http::NetworkReachable()) {
        if (!WorkerDone()) return;
        thread_ = false;
        // read_i is not required here: with no server stamp to compare, a parsed list will do even
        // if the stored stamp or bitmap was unusable.
        if (!work_->list_i.Ok() || work_->list_i.GroupDatas.empty()) {
          // Offline with nothing stored to run from: ask again once the player has seen the error.
          RaiseError("network error (" + url_ + ")");
          return;
        }
        www_.reset();
        TakeLocalSide();
        state_ = State::ITEM_START;
        return;
      }
      // The local worker may still be running; thread_ stays true, so the repeated download waits
      // for it too.
      if (www_->Failed()) {
        RaiseError(www_->Error());
        return;
      }
      if (!www_->Done() || !WorkerDone()) return;
      thread_ = false;
      work_->hash_byte = www_->TakeBytes();
      www_.reset();
      if (work_->hash_byte.size() < kStampBytes) {
        RaiseError("hash error (" + url_ + ")");
        return;
      }
      work_->hash_w = Stamp(work_->hash_byte);
      // hash_i means something only when read_i is set, so that is tested first.
      if (!work_->read_i || work_->hash_i != work_->hash_w) {
        state_ = State::LIST_START;
      } else {
        TakeLocalSide();
        state_ = State::ITEM_START;
      }
      return;

    case State::LIST_START:
      StartWeb(work_->server_path + System::LIST_FILE);
      state_ = State::LIST_READ;
      return;

    case State::LIST_READ:
      if (www_->Failed()) {
        RaiseError(www_->Error());
        return;
      }
      if (!www_->Done()) return;
      work_->list_byte = www_->TakeBytes();
      www_.reset();
      state_ = State::LIST_CREATE;
      return;

    case State::LIST_CREATE:
      StartWorker(&InitBehaviour::NewList);
      downloaded_list_ = true;
      state_ = State::LIST_WAIT;
      return;

    case State::LIST_WAIT:
      if (!WorkerDone()) return;
      thread_ = false;
      if (!work_->list_error.empty()) {
        // A list the store can't take: nothing local was touched; fetch it again after the prompt.
        const std::string text = work_->list_error + " (" + url_ + ")";
        // NewList does not clear this itself, so the next attempt would otherwise fail on the old
        // text.
        work_->list_error.clear();
        state_ = State::LIST_READ;
        RaiseError(text);
        return;
      }
      state_ = State::ITEM_START;
      return;

    case State::ITEM_START:
      StartWorker(&InitBehaviour::BuildTables);
      state_ = State::ITEM_WAIT;
      return;

    case State::ITEM_WAIT:
      if (!WorkerDone()) return;
      thread_ = false;
      state_ = State::STOP;
      System::Publish(std::move(work_->tables), std::move(work_->inst_w));
      return;

    case State::ERROR:
      if (Error::Active()) return;
      // Only the download is repeated: state_return_ is HASH_READ or LIST_READ, so LocalRead is
      // not started again.
      StartWeb(url_);
      state_ = state_return_;
      return;

    case State::STOP:
      return;
  }
}

void InitBehaviour::LocalRead(Work& w) {
  w.read_i = true;
  const auto hash = Storage::Read(w.storage + System::HASH_FILE);
  if (!hash || hash->size() < kStampBytes) {
    w.read_i = false;
  } else {
    w.hash_i = Stamp(*hash);
  }
  auto list = Storage::Read(w.storage + System::LIST_FILE);
  if (!list) {
    w.read_i = false;
    w.list_i = ListData();
  } else {
    // Decoded in place, with the file's buffer as both source and target.
    w.list_i = ListData(*list, *list);
    // Empty input leaves the ListData constructor without an error, so it needs its own test.
    if (!w.list_i.Ok() || list->empty()) {
      Qv::QvDebug::LogWarning("local asset list refused: " + w.list_i.ErrorText());
      w.read_i = false;
      w.list_i = ListData();
    }
  }
  const int count = static_cast<int>(w.list_i.ItemList.size());
  const auto inst = Storage::Read(w.storage + System::INST_FILE);
  // A bitmap that does not fit the list is as good as none: start clean and reinstall. So is one
  // whose store is missing or shorter than the list says: its bits would claim bytes that are gone.
  const int64_t store = Storage::GetSize(w.storage + System::DATA_FILE);
  // The sign is tested before the cast, since a negative size would turn into a huge unsigned one
  // and pass.
  const bool store_ok = store >= 0 && static_cast<uint64_t>(store) >= w.list_i.StoreSize();
  if (!inst || !store_ok || !w.inst_i.Assign(*inst, count)) {
    w.read_i = false;
    w.inst_i.Init(count);
  }
}

void InitBehaviour::NewList(Work& w) {
  // Decoded into a separate buffer because list_byte is stored further down exactly as it was
  // downloaded.
  std::vector<uint8_t> plain(w.list_byte.size());
  ListData list(w.list_byte, plain);
  if (!list.Ok() || w.list_byte.empty()) {
    w.list_error = list.Ok() ? "list error: empty list" : list.ErrorText();
    return;
  }
  InstallData inst(static_cast<int>(list.ItemList.size()));

  // Carry over every stored item that kept its offset and hash.
  const auto& olds = w.list_i.ItemList;
  const auto& news = list.ItemList;
  size_t o = 0;
  size_t n = 0;
  // Merge walk over two lists sorted by Pos. With old offsets 0, 100, 200 and new ones 0, 150,
  // 200, the pairs at 0 and 200 are compared, while 100 and 150 are skipped.
  while (o < olds.size() && n < news.size()) {
    if (news[n].Pos == olds[o].Pos) {
      if (news[n].Hash == olds[o].Hash && w.inst_i.Get(olds[o].Index)) inst.Set(news[n].Index);
      ++o;
      ++n;
    } else if (olds[o].Pos < news[n].Pos) {
      ++o;
    } else {
      ++n;
    }
  }

  // The list and bitmap go first, so an interruption leaves no stamp-matching list behind.
  Storage::Delete(w.storage + System::LIST_FILE);
  Storage::Delete(w.storage + System::INST_FILE);
  Storage::Write(w.storage + System::HASH_FILE, w.hash_byte);
  Storage::Write(w.storage + System::LIST_FILE, w.list_byte);
  // Stopping before this write leaves a list without a bitmap; LocalRead then clears read_i and
  // starts with no item installed.
  Storage::Write(w.storage + System::INST_FILE, inst.Snapshot());

  StorageWriter data(w.storage + System::DATA_FILE, false);
  if (!data.IsOpen() || !data.SetLength(static_cast<int64_t>(list.StoreSize()))) {
    Qv::QvDebug::LogError("file open error.(" + w.storage + System::DATA_FILE + ")");
  }
  data.Close();

  w.list_w = std::move(list);
  w.inst_w = std::move(inst);
}

void InitBehaviour::BuildTables(Work& w) {
  w.tables = System::BuildTables(w.list_w, w.server_path);
}

}  // namespace Asset
