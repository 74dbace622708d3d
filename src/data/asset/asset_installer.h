#pragma once
// Asset::Installer: downloads missing items on demand, one at a time, and writes each into data.bin
// on a pool thread, setting its bit in the install bitmap (and in inst.bin) once its bytes are in.
//
// Before an item is written its length and hash are checked against the list: a short, long or
// corrupted download is never written and never marked installed; it raises the error latch with
// "data error (<name>)" and is downloaded again after the player acknowledges it. No new download
// starts while the latch is up.
//
// Main thread: InstallAsync, Check, Reset, Update, Release. Pool: the writer, under the installer lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset/asset_group.h"
#include "data/asset/asset_install_data.h"
#include "platform/io/thread_pool.h"

namespace Asset {

class WebReader;
class StorageWriter;

class Installer {
 public:
  enum class WebState { WAIT = 0, LOAD = 1, ERROR = 2 };
  // Idle frames after the last write before the store files are closed.
  static constexpr int CLOSE_FRAMES = 10;

  class Request {
   public:
    explicit Request(const Item& item) : item_(item) {}
    const Asset::Item& Item() const { return item_; }
    // The downloaded (still scrambled) bytes once Progress is 1; stays valid after Loading clears.
    std::shared_ptr<const std::vector<uint8_t>> Bytes() const { return bytes_; }
    // 0 until the download has finished, then 1.
    float Progress() const { return progress_; }
    // True until the bytes are written (or the installer is released).
    bool Loading() const { return loading_.load(std::memory_order_acquire); }
    // Wait-object form of Loading (original name keepWaiting).
    bool KeepWaiting() const { return Loading(); }

   private:
    friend class Installer;
    Asset::Item item_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;  // main thread writes before the writer is queued
    float progress_ = 0.0f;                              // main thread only
    std::atomic<bool> loading_{true};                    // cleared last by the writer (release)
    bool bad_ = false;                                   // writer: the bytes failed the length or hash check
    bool unwritable_ = false;                            // writer: good bytes the store could not take
    Platform::CompletionFlag written_;                   // writer: finished with this request
  };
  using RequestPtr = std::shared_ptr<Request>;

  // Paths from Asset::System::StoragePath; Installing cleared.
  static void Init();
  // Hands over the bitmap of the active list and each group's server path (the registry's publish).
  static void SetUp(InstallData inst, std::array<std::string, GROUP_SIZE> server_paths);

  // Null when the item is installed (or is an empty slot, or no list is active); else the item's
  // pending request, or a new one queued for download.
  static RequestPtr InstallAsync(Group grp, int id);
  static RequestPtr InstallAsync(Group grp, std::string_view name);

  // Every item installed.
  static bool Check();
  static bool Check(Group grp, int id);
  static bool Check(Group grp, std::string_view name);
  static bool Check(int index);
  // Clears one item's bit in memory (after a failed check of its bytes).
  static void Reset(int index);

  static bool Installing() { return installing_; }
  static void Update();
  // Drops everything (waits for a write in progress); the bitmap is gone afterwards.
  static void Release();
  // Closes the store files if open.
  static void Close();

  // Tests and the debug overlay.
  static bool FilesOpen();
  static int PendingCount() { return static_cast<int>(dic_.size()); }
  static const std::array<std::string, GROUP_SIZE>& ServerPaths() { return server_paths_; }
  static const std::string& ItemUrl(const Asset::Item& item, std::string& out);

 private:
  // What the writer touches, under its lock; shared with the writer job.
  struct Store {
    std::mutex mut;
    bool open = false;
    bool released = false;
    std::unique_ptr<StorageWriter> data;
    std::unique_ptr<StorageWriter> inst;
    std::shared_ptr<InstallData> bitmap;
    std::string path_data;
    std::string path_inst;
  };

  static void StartDownload();
  static void StepDownload(bool& idle);
  static void StepWrite(bool idle);
  static void QueueWrite(const RequestPtr& req);
  static void Write(const std::shared_ptr<Store>& store, const RequestPtr& req);

  static inline std::shared_ptr<Store> store_;
  static inline std::shared_ptr<InstallData> bitmap_;
  static inline std::array<std::string, GROUP_SIZE> server_paths_;
  static inline std::map<int, RequestPtr> dic_;
  static inline std::deque<RequestPtr> web_queue_;
  static inline RequestPtr web_req_;
  static inline std::shared_ptr<WebReader> web_reader_;
  static inline WebState web_state_ = WebState::WAIT;
  static inline std::deque<RequestPtr> write_queue_;
  static inline RequestPtr write_req_;
  static inline int close_time_ = 0;
  static inline bool installing_ = false;
};

}  // namespace Asset
