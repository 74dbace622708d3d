/*
 * Finds the game's data, cache and asset folders and does its file work on top of POSIX calls and
 * std::filesystem. The data and asset paths are worked out once and cached. AtomicWrite fills a
 * temporary sibling and renames it over the target; the names in use are kept in a shared set so
 * that the sweeps, run by AtomicWrite and by the first DataFolder call, leave them alone.
 * RemoveTree deletes only below the data and cache folders. FileStream owns one descriptor, with
 * -1 meaning closed, and most failures come back as a return value.
 */
#include "platform/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace Platform {

namespace fs = std::filesystem;

namespace {

// Guards both cached paths. DataFolder holds it while its sweep takes g_temp_mutex, so code
// holding g_temp_mutex must not ask for a path.
std::mutex g_paths_mutex;
std::string g_data_path;    // cached DataFolder
std::string g_assets_path;  // cached PackageFolder

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0' ? std::string(v) : fallback;
}

std::string HomeDir() {
  return EnvOr("HOME", "/tmp");
}

// Drops trailing slashes but keeps a lone root: "/data//" gives "/data" and "/" stays.
std::string StripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string ComputeDataPath() {
  if (const char* dir = std::getenv("QV_DATA_DIR"); dir != nullptr && dir[0] != '\0') {
    return StripSlash(dir);
  }
  const std::string base = EnvOr("XDG_DATA_HOME", HomeDir() + "/.local/share");
  return StripSlash(base) + "/" + Files::kGameFolder;
}

std::string ComputeAssetsPath() {
  if (const char* dir = std::getenv("QV_ASSETS_DIR"); dir != nullptr && dir[0] != '\0') {
    return StripSlash(dir);
  }
  std::error_code ec;
  // Assets sit beside the executable, wherever the game is started from: /opt/game/run gives
  // /opt/game/assets. If the link cannot be read, the path is relative to the working directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  return (exe.parent_path() / "assets").string();
}

bool WriteAllFd(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // write may take only part of the data. If it takes 4 of 10 bytes, the next turn offers the
    // other 6.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// AtomicWrite's temporary names: "." + file name + ".tmp" + the six characters mkstemp picks.
constexpr std::string_view kTempMark = ".tmp";
constexpr size_t kTempRandom = 6;

std::string TempTemplate(const fs::path& target) {
  return "." + target.filename().string() + std::string(kTempMark) + std::string(kTempRandom, 'X');
}

// Whether `name` is a temporary sibling of AtomicWrite (of the file `of`, when given).
bool IsTempName(std::string_view name, std::string_view of = {}) {
  const size_t tail = kTempMark.size() + kTempRandom;
  // The shortest match is 12 characters: the dot, one character of file name and a tail of 4 + 6.
  // For ".a.tmpAb12Cd" the base is then 12 - 1 - 10 = 1 character, "a".
  if (name.size() < 2 + tail || name.front() != '.') return false;
  const std::string_view base = name.substr(1, name.size() - 1 - tail);
  if (!of.empty() && base != of) return false;
  if (name.substr(name.size() - tail, kTempMark.size()) != kTempMark) return false;
  for (const char c : name.substr(name.size() - kTempRandom)) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

// Temporary files of the writes running now in this process: a sweep must not take them.
std::mutex g_temp_mutex;
std::set<std::string> g_temps_in_flight;

bool RemoveIfStale(const fs::path& p) {
  {
    std::lock_guard lock(g_temp_mutex);
    if (g_temps_in_flight.count(p.string()) != 0) return false;
  }
  std::error_code ec;
  // Looks at the entry itself, so a symlink or folder with such a name stays.
  if (!fs::is_regular_file(fs::symlink_status(p, ec))) return false;
  return fs::remove(p, ec);
}

fs::path Resolve(const std::string& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return {};
  // Follows symlinks in the part that exists and normalises the rest, so a path not created yet
  // can be compared too.
  fs::path r = fs::weakly_canonical(abs, ec);
  if (ec) return abs.lexically_normal();
  return r;
}

}  // namespace

std::string Files::DataFolder() {
  std::lock_guard lock(g_paths_mutex);
  if (g_data_path.empty()) {
    g_data_path = ComputeDataPath();
    std::error_code ec;
    fs::create_directories(g_data_path, ec);
    // What writes killed half-way left behind would otherwise pile up for ever.
    Files::RemoveStaleTemporariesIn(g_data_path);
  }
  return g_data_path;
}

std::string Files::CacheFolder() {
  std::string p;
  if (const char* dir = std::getenv("QV_DATA_DIR"); dir != nullptr && dir[0] != '\0') {
    p = StripSlash(dir) + "/.cache";
  } else {
    p = StripSlash(EnvOr("XDG_CACHE_HOME", HomeDir() + "/.cache")) + "/" + kGameFolder;
  }
  std::error_code ec;
  fs::create_directories(p, ec);
  return p;
}

std::string Files::PackageFolder() {
  std::lock_guard lock(g_paths_mutex);
  if (g_assets_path.empty()) g_assets_path = ComputeAssetsPath();
  return g_assets_path;
}

void Files::ResetPathsForTest() {
  std::lock_guard lock(g_paths_mutex);
  g_data_path.clear();
  g_assets_path.clear();
}

bool Files::IsFile(const std::string& path) {
  std::error_code ec;
  const auto st = fs::status(path, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool Files::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return IsDirectory(path);
}

bool Files::RemoveFile(const std::string& path) {
  std::error_code ec;
  // The link itself is examined, so a symlink to a folder is removed like a file and its target is
  // untouched.
  const auto st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return true;
  if (fs::is_directory(st)) return false;
  fs::remove(path, ec);
  return !ec;
}

// Compares whole components, not characters: for the root /data/game, /data/game/a has "a" left
// over and passes, while /data/game2 fails because "game2" differs from "game".
bool Files::IsStrictlyInside(const std::string& path, const std::string& root) {
  const fs::path p = Resolve(path);
  const fs::path r = Resolve(root);
  if (p.empty() || r.empty()) return false;
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // trailing separator of the root
    if (pi == p.end() || *pi != *ri) return false;
  }
  // Something must remain below the root (the root itself is not "inside").
  for (; pi != p.end(); ++pi) {
    if (!pi->empty()) return true;
  }
  return false;
}

bool Files::RemoveTree(const std::string& path) {
  if (path.empty()) return false;
  // Symlinks are resolved in both paths, so one that leads out of the two folders is refused.
  if (!IsStrictlyInside(path, DataFolder()) && !IsStrictlyInside(path, CacheFolder())) {
    return false;
  }
  std::error_code ec;
  fs::remove_all(path, ec);
  return !ec;
}

std::optional<std::vector<uint8_t>> Files::ReadAll(const std::string& path, uint64_t max_size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  // The reported size is only a hint for the reserve, capped by the limit; reading goes on to the
  // real end, as a file may report 0 or grow.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(std::min<uint64_t>(st.st_size, max_size)));
  uint8_t buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // Too large is a failure, not a cut-off result. With a limit of 20000, reads of 16384 and 3616
    // bytes pass, and one byte more gives nullopt.
    if (out.size() + static_cast<size_t>(n) > max_size) {
      ::close(fd);
      return std::nullopt;
    }
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

bool Files::AtomicWrite(const std::string& path, std::span<const uint8_t> bytes, unsigned mode) {
  const fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  RemoveStaleTemporaries(path);
  // In the target's own folder, because rename cannot cross file systems.
  std::string tmpl = (dir / TempTemplate(target)).string();
  // Held from creating the file to recording its name, so a sweep that sees the new file also
  // finds it in the set. mkstemp replaces the X's in tmpl, which is the real name from then on.
  std::unique_lock temp_lock(g_temp_mutex);
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return false;
  g_temps_in_flight.insert(tmpl);
  // Released before the slow writing, and because Forget locks the same mutex when it is
  // destroyed.
  temp_lock.unlock();
  struct Forget {
    const std::string& name;
    ~Forget() {
      std::lock_guard lock(g_temp_mutex);
      g_temps_in_flight.erase(name);
    }
  } forget{tmpl};
  // mkstemp creates the file for its owner only; fchmod sets the wanted mode without the umask.
  bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
  ok = ok && WriteAllFd(fd, bytes.data(), bytes.size());
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close comes first in the expression so that it runs even after a failure.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Files::AtomicWrite(const std::string& path, std::string_view text, unsigned mode) {
  return AtomicWrite(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

int Files::RemoveStaleTemporaries(const std::string& path) {
  const fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const std::string name = target.filename().string();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsTempName(it->path().filename().string(), name) && RemoveIfStale(it->path())) ++removed;
  }
  return removed;
}

int Files::RemoveStaleTemporariesIn(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  // Symlinks are not followed: only the game's own folder is swept.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (IsTempName(it->path().filename().string()) && RemoveIfStale(it->path())) ++removed;
  }
  return removed;
}

std::optional<int64_t> Files::FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

std::optional<std::chrono::system_clock::time_point> Files::WriteTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  const auto d = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(d));
}

bool Files::SetWriteTime(const std::string& path, std::chrono::system_clock::time_point time) {
  std::error_code ec;
  // The file clock may count from another epoch, so the time is converted rather than copied.
  const auto ft = std::chrono::file_clock::from_sys(time);
  fs::last_write_time(path, std::chrono::time_point_cast<fs::file_time_type::duration>(ft), ec);
  return !ec;
}

FileStream& FileStream::operator=(FileStream&& o) noexcept {
  if (this != &o) {
    // The old descriptor would leak without this; the source is then set to -1 so that the two
    // streams do not close the same one.
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

bool FileStream::Open(const std::string& path, Mode mode) {
  // Closing first means a failed Open leaves the stream closed rather than on its former file.
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::READ:
      flags |= O_RDONLY;
      break;
    case Mode::WRITE_TRUNCATE:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case Mode::WRITE_KEEP:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

int64_t FileStream::Length() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool FileStream::SetLength(int64_t length) {
  return fd_ >= 0 && length >= 0 && ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

int64_t FileStream::Position() const {
  if (fd_ < 0) return -1;
  return static_cast<int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

bool FileStream::Seek(int64_t offset) {
  // Positions past the end are accepted; a later write there leaves a gap that reads as zeros.
  return fd_ >= 0 && offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t FileStream::Read(void* data, size_t size) {
  if (fd_ < 0) return -1;
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes read before the error are not reported, though the position has moved past them.
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t FileStream::Write(const void* data, size_t size) {
  if (fd_ < 0) return -1;
  // On failure part of the data may already be in the file.
  if (!WriteAllFd(fd_, static_cast<const uint8_t*>(data), size)) return -1;
  return static_cast<int64_t>(size);
}

void FileStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace Platform
