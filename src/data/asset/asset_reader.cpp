/*
 * Turns an asset slot into checked plain bytes through a small state machine driven once per
 * frame. ReadAsync records the item and Start picks the path: read the store on the pool, or wait
 * for an installer request and then descramble its bytes on the pool. Workers write only to the
 * Shared block, under its mutex, and Step collects the result once the done flag is set. A failed
 * check enters ERROR and starts over when the error latch clears. Live readers sit in a ring
 * around a sentinel.
 */
#include "data/asset/asset_reader.h"

#include "data/asset/asset_error.h"
#include "data/asset/asset_secret_code.h"
#include "data/asset/asset_storage.h"
#include "data/asset/asset_system.h"

namespace Asset {

namespace {
void Run(std::function<void()> job) {
  // At quit the pool refuses work; the job then runs here so its flag is still set.
  if (!Platform::ThreadPool::Shared().Submit(job)) job();
}
}  // namespace

// The ring's sentinel: it has no Shared block, is never stepped or counted, and points to itself
// when no reader is live.
Reader& Reader::Entry() {
  static Reader entry;
  return entry;
}

Reader::Reader() {
  prev_ = this;
  next_ = this;
}

std::unique_ptr<Reader> Reader::Create() {
  std::unique_ptr<Reader> r(new Reader());
  r->shared_ = std::make_shared<Shared>();
  r->shared_->path = System::StoragePath() + System::DATA_FILE;
  // If data.bin does not exist yet the handle stays closed; the store worker and the synchronous
  // Read both try to open it again.
  r->shared_->reader = std::make_unique<StorageReader>(r->shared_->path);
  r->Link();
  return r;
}

Reader::~Reader() {
  if (this != &Entry()) Delete();
}

// Inserts just before the sentinel, so Update steps readers in the order they were created.
void Reader::Link() {
  Reader& e = Entry();
  prev_ = e.prev_;
  next_ = &e;
  e.prev_->next_ = this;
  e.prev_ = this;
}

void Reader::Unlink() {
  if (prev_ == nullptr) return;
  prev_->next_ = next_;
  next_->prev_ = prev_;
  prev_ = nullptr;
  next_ = nullptr;
}

void Reader::ReadAsync(Group grp, int id) {
  if (deleted_) return;
  if (shared_ && thread_) {
    // A new read while a worker of the old one may still run: abandon that worker's result.
    std::lock_guard<std::mutex> lock(shared_->mut);
    // NextRun bumps the number too, but an empty item or a pending download does not reach it
    // here. With run 1 queued, a restart from the store bumps to 2 and then 3, so the old worker
    // sees 3 != 1 and returns.
    ++shared_->run;
    thread_ = false;
  }
  // A restart during a read is not counted again, so read_count_ counts reading readers, not
  // calls.
  if (!reading_) ++read_count_;
  reading_ = true;
  bin_.reset();
  req_.reset();
  const Item* item = System::FindItem(grp, id);
  if (item == nullptr || item->Empty()) {
    // Nothing to read: ends with empty Bytes in the next step (no download, no error).
    item_ = Item{};
    state_ = State::NONE;
    return;
  }
  item_ = *item;
  Start();
}

void Reader::ReadAsync(Group grp, std::string_view name) {
  // GetItemId gives 0 for an unknown name, which is a real slot; -1 makes FindItem return null
  // instead.
  ReadAsync(grp, System::HasItem(grp, name) ? System::GetItemId(grp, name) : -1);
}

// A null request means there is nothing to wait for, so the item is read from the store. Also the
// retry entry after an error.
void Reader::Start() {
  req_ = Installer::InstallAsync(item_.GetGroup(), item_.Id);
  if (req_) {
    state_ = State::INSTALL;
  } else {
    StartStoreWorker();
    state_ = State::THREAD;
  }
}

uint64_t Reader::NextRun() {
  std::lock_guard<std::mutex> lock(shared_->mut);
  ++shared_->run;
  // Reset under the lock together with the new run number, so a late worker can neither set the
  // flag nor leave bytes for this read.
  shared_->done.Reset();
  shared_->bin.reset();
  thread_ = true;
  return shared_->run;
}

void Reader::StartStoreWorker() {
  const uint64_t run = NextRun();
  Run([s = shared_, item = item_, run] {
    // Held for the whole job, which is what makes Delete, a restart and the synchronous Read wait
    // for it.
    std::lock_guard<std::mutex> lock(s->mut);
    // A worker of an abandoned read (the reader was deleted or restarted) leaves everything alone.
    if (s->run != run) return;
    // The store may have been created after this reader (its first download made it).
    if (s->reader && !s->reader->IsOpen()) s->reader = std::make_unique<StorageReader>(s->path);
    if (s->reader) {
      auto bin = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(item.Size));
      if (s->reader->ReadAt(item.Pos, *bin) && SecretCode::Revert(*bin) == item.Hash) s->bin = std::move(bin);
    }
    // Set on failure too, with bin left null; Step tells success from failure by bin alone.
    s->done.Set();
  });
}

void Reader::StartDownloadWorker() {
  const uint64_t run = NextRun();
  std::shared_ptr<const std::vector<uint8_t>> bytes = req_ ? req_->Bytes() : nullptr;
  req_.reset();
  Run([s = shared_, item = item_, bytes = std::move(bytes), run] {
    std::lock_guard<std::mutex> lock(s->mut);
    if (s->run != run) return;
    if (s->reader && bytes && bytes->size() == static_cast<size_t>(item.Size)) {
      auto bin = std::make_shared<std::vector<uint8_t>>(bytes->size());
      if (SecretCode::Revert(*bytes, *bin) == item.Hash) s->bin = std::move(bin);
    }
    s->done.Set();
  });
}

void Reader::FinishRead(bool counted_off) {
  reading_ = false;
  if (!counted_off) --read_count_;
  state_ = State::NONE;
}

void Reader::Step() {
  if (!reading_) return;
  switch (state_) {
    case State::NONE:
      FinishRead(false);  // an empty slot or unknown item
      return;
    case State::INSTALL:
      // A request that ended without bytes also goes on to the worker, which then leaves bin null
      // and so leads to ERROR.
      if (req_ && req_->Loading()) return;
      StartDownloadWorker();
      state_ = State::THREAD;
      return;
    case State::THREAD: {
      if (!shared_->done.IsSet()) return;
      thread_ = false;
      {
        std::lock_guard<std::mutex> lock(shared_->mut);
        bin_ = std::move(shared_->bin);
      }
      if (bin_) {
        FinishRead(false);
        return;
      }
      // Without clearing the install bit, the retry would read the same bad bytes from the store
      // again. reading_ stays true until a retry succeeds or the reader is deleted or restarted.
      Installer::Reset(item_.Index);
      Error::Set("data error (" + item_.Name + ")");
      state_ = State::ERROR;
      return;
    }
    case State::ERROR:
      if (Error::Active()) return;
      Start();
      return;
  }
}

Reader::Bytes_t Reader::Read(Group grp, int id) {
  if (deleted_ || !shared_) return nullptr;
  const Item* found = System::FindItem(grp, id);
  if (found == nullptr || found->Empty() || !Installer::Check(found->Index)) return nullptr;
  // Copied, because FindItem points into the registry's tables.
  const Item item = *found;
  auto bin = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(item.Size));
  std::lock_guard<std::mutex> lock(shared_->mut);  // the handle's cursor is shared with this reader's worker
  if (shared_->reader && !shared_->reader->IsOpen())
    shared_->reader = std::make_unique<StorageReader>(shared_->path);
  if (!shared_->reader || !shared_->reader->ReadAt(item.Pos, *bin)) return nullptr;
  if (SecretCode::Revert(*bin) != item.Hash) return nullptr;
  return bin;
}

Reader::Bytes_t Reader::Read(Group grp, std::string_view name) {
  if (!System::HasItem(grp, name)) return nullptr;
  return Read(grp, System::GetItemId(grp, name));
}

void Reader::Delete() {
  if (deleted_ || this == &Entry()) return;
  if (shared_) {
    std::lock_guard<std::mutex> lock(shared_->mut);  // waits for a running worker
    // A worker still queued keeps Shared alive through its own pointer, finds the number changed
    // and returns.
    ++shared_->run;
    shared_->reader.reset();
    shared_->bin.reset();
  }
  req_.reset();
  bin_.reset();
  if (reading_) {
    reading_ = false;
    --read_count_;
  }
  thread_ = false;
  state_ = State::NONE;
  Unlink();
  deleted_ = true;
}

void Reader::Manager::Update() {
  Reader& e = Entry();
  for (Reader* r = e.next_; r != &e;) {
    Reader* next = r->next_;
    r->Step();
    r = next;
  }
}

// Ends because Delete unlinks each reader, moving e.next_ forward until the sentinel points to
// itself.
void Reader::Manager::Release() {
  Reader& e = Entry();
  while (e.next_ != &e) e.next_->Delete();
}

int Reader::Manager::Count() {
  int n = 0;
  const Reader& e = Entry();
  for (const Reader* r = e.next_; r != &e; r = r->next_) ++n;
  return n;
}

}  // namespace Asset
