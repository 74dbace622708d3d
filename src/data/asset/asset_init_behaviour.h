#pragma once
// Asset::InitBehaviour: one set-up of the asset registry, stepped once per frame by Asset::System.
// Stamp download and local read, then (when the stamps differ or the local side is unusable) list
// download and the new-list worker, then the table worker and the publish. Download failures raise the
// error latch and repeat the same download after it clears, without limit.
//
// Workers run on the pool on data owned by a shared block; each signals completion through its flag,
// and the main thread takes results over only after seeing it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/asset_install_data.h"
#include "data/asset/asset_list_data.h"
#include "data/asset/asset_system.h"
#include "platform/io/thread_pool.h"

namespace Asset {

class WebReader;

class InitBehaviour {
 public:
  enum class State {
    HASH_START = 0,
    HASH_READ = 1,
    LIST_START = 2,
    LIST_READ = 3,
    LIST_CREATE = 4,
    LIST_WAIT = 5,
    ITEM_START = 6,
    ITEM_WAIT = 7,
    ERROR = 8,
    STOP = 9,
  };

  InitBehaviour();
  ~InitBehaviour();
  InitBehaviour(const InitBehaviour&) = delete;
  InitBehaviour& operator=(const InitBehaviour&) = delete;

  void Step();
  State GetState() const { return state_; }
  // Whether the new list was downloaded in this set-up (tests).
  bool DownloadedList() const { return downloaded_list_; }

 private:
  // Everything the workers read and write.
  struct Work {
    std::string storage;      // StoragePath
    std::string server_path;  // ServerPath
    // local side (local-read worker)
    bool read_i = false;  // the local list is usable for reuse
    int64_t hash_i = 0;
    ListData list_i;
    InstallData inst_i;
    // new side
    int64_t hash_w = 0;
    std::vector<uint8_t> hash_byte;
    std::vector<uint8_t> list_byte;
    ListData list_w;
    InstallData inst_w;
    std::string list_error;  // new-list worker: the downloaded list was refused
    System::Tables tables;   // table worker
    Platform::CompletionFlag done;
  };

  void StartWorker(void (*job)(Work&));
  bool WorkerDone() const;
  void StartWeb(const std::string& url);
  void RaiseError(const std::string& text);
  void TakeLocalSide();

  static void LocalRead(Work& w);
  static void NewList(Work& w);
  static void BuildTables(Work& w);

  State state_ = State::HASH_START;
  State state_return_ = State::HASH_START;
  std::unique_ptr<WebReader> www_;
  std::string url_;
  bool thread_ = false;
  bool local_read_done_ = false;
  bool downloaded_list_ = false;
  std::shared_ptr<Work> work_;
};

}  // namespace Asset
