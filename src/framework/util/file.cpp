/*
 * Wraps the platform's file layer in static whole-file and folder calls plus two stream wrappers.
 * The static calls pass straight through, apart from two cached folder strings, byte order mark
 * handling and creating the parent folder before a write. Reader and Writer each share one
 * Transfer, holding the stream, its mutex and a busy flag, with the job they hand to the thread
 * pool. Calls that move, resize or close the stream first wait for the flag to clear and then take
 * the mutex. The background calls set the flag, and their job takes the mutex itself.
 */
#include "framework/util/file.h"

#include <atomic>
#include <mutex>

#include "platform/io/files.h"
#include "platform/io/pool_activity.h"

namespace Qv {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Guards both strings below; an empty string means the folder has not been computed yet.
std::mutex g_path_mutex;
std::string g_data_path;    // DataPath cache
std::string g_stream_path;  // StreamAssetPath cache

// Gives the folder part without its trailing slash: "/a/b.txt" gives "/a", "/b.txt" gives "/" and
// "b.txt" gives an empty string.
std::string ParentOf(const std::string& filename) {
  const size_t slash = filename.find_last_of('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return filename.substr(0, slash);
}

}  // namespace

const std::string& File::DataPath() {
  std::lock_guard lock(g_path_mutex);
  if (g_data_path.empty()) g_data_path = Platform::Files::DataFolder() + "/";
  return g_data_path;
}

const std::string& File::StreamAssetPath() {
  std::lock_guard lock(g_path_mutex);
  if (g_stream_path.empty()) {
    std::string p = Platform::Files::PackageFolder();
    constexpr std::string_view kJar = "jar:file://";
    if (p.starts_with(kJar)) p.erase(0, kJar.size());
    g_stream_path = p + "/";
  }
  return g_stream_path;
}

std::string File::TempDataPath() {
  return Platform::Files::CacheFolder() + "/";
}

void File::ResetPathsForTest() {
  // The platform forgets its folders before the caches are cleared; in the other order, a DataPath
  // call in between could cache the old folder again.
  Platform::Files::ResetPathsForTest();
  std::lock_guard lock(g_path_mutex);
  g_data_path.clear();
  g_stream_path.clear();
}

bool File::Exist(const std::string& filename) {
  return Platform::Files::IsFile(filename);
}
bool File::ExistDirectory(const std::string& path) {
  return Platform::Files::IsDirectory(path);
}
void File::Delete(const std::string& filename) {
  Platform::Files::RemoveFile(filename);
}

bool File::DeleteDirectory(const std::string& path) {
  if (!Platform::Files::IsDirectory(path)) return false;
  return Platform::Files::RemoveTree(path);
}

std::optional<std::vector<uint8_t>> File::Read(const std::string& filename) {
  return Platform::Files::ReadAll(filename);
}

std::optional<std::string> File::ReadText(const std::string& filename) {
  auto bytes = Platform::Files::ReadAll(filename);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (std::string_view(text).starts_with(kBom)) text.erase(0, kBom.size());
  return text;
}

bool File::Write(const std::string& filename, std::span<const uint8_t> data) {
  CreateDirectoryForFile(filename);
  // The folder step's result is not looked at, so the value returned is that of the write alone.
  return Platform::Files::AtomicWrite(filename, data);
}

bool File::WriteText(const std::string& filename, std::string_view text) {
  // ReadText has already dropped the mark, so a file holding the same text without one also counts
  // as equal and stays as it is.
  if (const auto old = ReadText(filename); old && *old == text) return true;
  std::string out;
  out.reserve(kBom.size() + text.size());
  out.append(kBom).append(text);
  CreateDirectoryForFile(filename);
  return Platform::Files::AtomicWrite(filename, std::string_view(out));
}

bool File::CreateDirectory(const std::string& path) {
  return Platform::Files::CreateDirectories(path);
}

bool File::CreateDirectoryForFile(const std::string& filename) {
  const std::string dir = ParentOf(filename);
  if (dir.empty()) return true;  // a bare name lives in the current folder
  return Platform::Files::CreateDirectories(dir);
}

std::optional<int64_t> File::GetSize(const std::string& filename) {
  return Platform::Files::FileSize(filename);
}

std::optional<std::chrono::system_clock::time_point> File::GetTime(const std::string& filename) {
  return Platform::Files::WriteTime(filename);
}

bool File::SetTime(const std::string& filename, std::chrono::system_clock::time_point time) {
  return Platform::Files::SetWriteTime(filename, time);
}

// The stream shared between a wrapper and its background transfer, so neither outlives the other's
// use of it.
class File::Transfer {
 public:
  Platform::FileStream stream;  // guarded by mutex
  std::mutex mutex;
  std::atomic<bool> busy{false};  // a background transfer is under way

  // A transfer a fixed-step frame holds back is handed to the pool first, or this would wait for ever.
  void WaitIdle() {
    // The acquire pairs with the release store that ends a job, so what the transfer wrote is
    // visible to the caller once this returns.
    if (!busy.load(std::memory_order_acquire)) return;
    if (Platform::PoolJobsHeld()) Platform::ReleaseHeldPoolJobs();
    busy.wait(true, std::memory_order_acquire);
    if (Platform::PoolJobsHeld()) Platform::WaitForReleasedPoolJobs();
  }

  // Runs op on the shared pool (or here when the pool is gone); false when one is already running.
  template <class Op>
  static bool StartAsync(const std::shared_ptr<Transfer>& t, Op op) {
    bool expected = false;
    // The flag is claimed before the job is queued, so a second start is refused even while the
    // first is still waiting in the pool.
    if (!t->busy.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return false;
    // Capturing the shared pointer by value keeps the stream and mutex alive until the job has
    // finished.
    auto job = [t, op]() {
      {
        // The inner scope releases the mutex before busy is cleared, so a woken waiter does not
        // find it still held by this job.
        std::lock_guard lock(t->mutex);
        op(t->stream);
      }
      t->busy.store(false, std::memory_order_release);
      t->busy.notify_all();
    };
    // A stream operation that throws must not leave the transfer busy for ever.
    auto failed = [t](const std::string&) {
      t->busy.store(false, std::memory_order_release);
      t->busy.notify_all();
    };
    // If the pool refuses the job, the transfer runs on the calling thread and is complete before
    // true is returned.
    if (!Platform::ThreadPool::Shared().Submit(job, "file transfer", failed)) job();
    return true;
  }
};

namespace {

// Subtracting avoids the wrap that offset + size could have. With a buffer of 10 and offset 4,
// size 6 passes and 7 fails; offset 10 with size 0 also passes.
bool RangeOk(size_t buffer, size_t offset, size_t size) {
  return offset <= buffer && size <= buffer - offset;
}

}  // namespace

File::Reader::Reader(const std::string& filename) : t_(std::make_shared<Transfer>()) {
  // The outcome of opening is not reported here; callers find it through IsOpen.
  t_->stream.Open(filename, Platform::FileStream::Mode::READ);
}

File::Reader::~Reader() {
  Close();
}

bool File::Reader::IsOpen() const {
  // Takes the mutex without WaitIdle, so it blocks only while a job is actually using the stream,
  // not while one is queued.
  std::lock_guard lock(t_->mutex);
  return t_->stream.IsOpen();
}

uint64_t File::Reader::Length() const {
  std::lock_guard lock(t_->mutex);
  const int64_t n = t_->stream.Length();
  // A negative length from the stream becomes 0, since the return type is unsigned.
  return n < 0 ? 0u : static_cast<uint64_t>(n);
}

int64_t File::Reader::Read(std::span<uint8_t> data, size_t size) {
  return Read(data, 0, size);
}

int64_t File::Reader::Read(std::span<uint8_t> data, size_t offset, size_t size) {
  if (!RangeOk(data.size(), offset, size)) return -1;
  // The wait must come before the lock: the job needs this mutex to finish, so waiting while
  // holding it would deadlock.
  t_->WaitIdle();
  std::lock_guard lock(t_->mutex);
  return t_->stream.Read(data.data() + offset, size);
}

bool File::Reader::ReadAsync(std::span<uint8_t> data, size_t size) {
  return ReadAsync(data, 0, size);
}

bool File::Reader::ReadAsync(std::span<uint8_t> data, size_t offset, size_t size) {
  if (!RangeOk(data.size(), offset, size) || !IsOpen()) return false;
  uint8_t* dst = data.data() + offset;
  // The byte count is dropped, so the caller can learn from Reading() only that the transfer has
  // ended.
  return Transfer::StartAsync(t_, [dst, size](Platform::FileStream& s) { s.Read(dst, size); });
}

bool File::Reader::Reading() const {
  return t_->busy.load(std::memory_order_acquire);
}

bool File::Reader::Seek(int64_t offset) {
  t_->WaitIdle();
  std::lock_guard lock(t_->mutex);
  return t_->stream.Seek(offset);
}

void File::Reader::Close() {
  // Waiting first means a queued read still runs on the open stream rather than a closed one.
  t_->WaitIdle();
  std::lock_guard lock(t_->mutex);
  t_->stream.Close();
}

File::Writer::Writer(const std::string& filename, bool newfile) : t_(std::make_shared<Transfer>()) {
  t_->stream.Open(filename, newfile ? Platform::FileStream::Mode::WRITE_TRUNCATE
                                    : Platform::FileStream::Mode::WRITE_KEEP);
}

File::Writer::~Writer() {
  Close();
}

bool File::Writer::IsOpen() const {
  std::lock_guard lock(t_->mutex);
  return t_->stream.IsOpen();
}

int64_t File::Writer::Length() const {
  std::lock_guard lock(t_->mutex);
  // Passes the stream's figure through unchanged, including a negative one, unlike the reader's
  // Length.
  return t_->stream.Length();
}

bool File::Writer::SetLength(int64_t length) {
  t_->WaitIdle();
  std::lock_guard lock(t_->mutex);
  return t_->stream.SetLength(length);
}

int64_t File::Writer::Write(std::span<const uint8_t> data) {
  return Write(data, 0, data.size());
}

int64_t File::Writer::Write(std::span<const uint8_t> data, size_t offset, size_t size) {
  if (!RangeOk(data.size(), offset, size)) return -1;
  t_->WaitIdle();
  std::lock_guard lock(t_->mutex);
  return t_->stream.Write(data.data() + offset, size);
}

bool File::Writer::WriteAsync(std::span<const uint8_t> data) {
  return WriteAsync(data, 0, data.size());
}

bool File::Writer::WriteAsync(std::span<const uint8_t> data, size_t offset, size_t size) {
  if (!RangeOk(data.size(), offset, size) || !IsOpen()) return false;
  // Only the pointer is kept, so the caller must leave the data alive and unchanged until
  // Writing() is false.
  const uint8_t* src = data.data() + offset;
  return Transfer::StartAsync(t_, [src, size](Platform::FileStream& s) { s.Write(src, size); });
}

bool File::Writer::Writing() const {
  return t_->busy.load(std::memory_order_acquire);
}

bool File::Writer::Seek(int64_t offset) {
  t_->WaitIdle();
  std::lock_guard lock(t_->mutex);
  // Asks the stream directly because the mutex is already held; the wrapper's own IsOpen would
  // lock it a second time.
  if (offset < 0 || !t_->stream.IsOpen()) return false;
  // With a length of 10, seeking to 10 changes nothing, while seeking to 15 first grows the file
  // to 16 bytes. A failed extension leaves the position alone.
  if (t_->stream.Length() < offset && !t_->stream.SetLength(offset + 1)) return false;
  return t_->stream.Seek(offset);
}

void File::Writer::Close() {
  // The destructor comes through here too, so an explicit Close is followed by a second one on the
  // same stream.
  t_->WaitIdle();
  std::lock_guard lock(t_->mutex);
  t_->stream.Close();
}

}  // namespace Qv
