#pragma once
// Asset::Reader: turns (group, id) into the item's plain bytes. An installed item is read from
// data.bin on the pool; a missing one is downloaded by the installer first. The bytes are descrambled
// and checked against the item's hash; on a mismatch the item's install bit is cleared, the error
// latch is raised with "data error (<name>)", and after the player acknowledges it the item is
// downloaded again.
//
// Usage: make a reader once (Create), ReadAsync, poll Reading once per frame, then take Bytes; reuse it
// for the next item. Readers are owned by their users; dropping one deletes it. Each reader keeps its
// own read handle on data.bin so reads of different readers run in parallel while the installer writes.
// Everything but the pool workers runs on the main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "data/asset/asset_group.h"
#include "data/asset/asset_installer.h"
#include "platform/io/thread_pool.h"

namespace Asset {

class StorageReader;

class Reader {
 public:
  enum class State { NONE = 0, THREAD = 1, INSTALL = 2, ERROR = 3 };
  using Bytes_t = std::shared_ptr<std::vector<uint8_t>>;

  // A reader on the current store (StoragePath + "data.bin"), linked into the ring of live readers.
  // The registry must be active.
  static std::unique_ptr<Reader> Create();
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Starts an asynchronous read: Reading is true at once and stays true until Bytes holds the
  // checked plain bytes (at the earliest in the next Manager::Update). An unknown (group, id) or an
  // empty slot ends with empty Bytes, never a download.
  void ReadAsync(Group grp, int id);
  // By name without extension.
  void ReadAsync(Group grp, std::string_view name);

  // Synchronous read on the caller's thread: null when the item is not installed (nothing is
  // downloaded) or its bytes fail the check (no error is raised); else the plain bytes.
  Bytes_t Read(Group grp, int id);
  Bytes_t Read(Group grp, std::string_view name);

  bool Reading() const { return reading_; }
  // The plain bytes of the last finished read (null after a failed check or before any read).
  const Bytes_t& Bytes() const { return bin_; }
  // Wait-object form of Reading (original name keepWaiting).
  bool KeepWaiting() const { return reading_; }
  State GetState() const { return state_; }

  // Some asynchronous read of any reader is in progress.
  static bool ReadingAll() { return read_count_ > 0; }

  // Closes the handle, drops the request and bytes, ends a read in progress (waiting for a running
  // worker) and unlinks the reader. Safe to call twice.
  void Delete();
  bool Deleted() const { return deleted_; }

  class Manager {
   public:
    static void Init() {}
    // Steps every live reader once, in ring order (from Asset::System::Update, before the installer).
    static void Update();
    // Deletes every reader (registry teardown). The reader objects stay with their owners, deleted.
    static void Release();
    static int Count();
  };

 private:
  // What a pool worker touches; shared with the worker so a worker never outlives its data.
  struct Shared {
    std::mutex mut;    // held by the worker and by Delete
    std::string path;  // data.bin
    std::unique_ptr<StorageReader> reader;
    Bytes_t bin;
    Platform::CompletionFlag done;
    uint64_t run = 0;  // number of the read whose worker may write here; bumped to abandon one
  };

  Reader();
  void Start();
  uint64_t NextRun();
  void StartStoreWorker();
  void StartDownloadWorker();
  void Step();
  void Link();
  void Unlink();
  void FinishRead(bool counted_off);

  Reader* prev_ = nullptr;
  Reader* next_ = nullptr;
  std::shared_ptr<Shared> shared_;
  bool reading_ = false;
  bool thread_ = false;  // a worker of this reader has been started and not yet noticed as done
  bool deleted_ = false;
  Item item_;
  std::shared_ptr<Installer::Request> req_;
  Bytes_t bin_;
  State state_ = State::NONE;

  static Reader& Entry();
  static inline int read_count_ = 0;
};

}  // namespace Asset
