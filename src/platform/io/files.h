#pragma once
// The game's folders and the OS-level file operations under them.
//
// Persistent data lives in $XDG_DATA_HOME/<game>/ (~/.local/share/<game>/ when unset); tests point
// it elsewhere with QV_DATA_DIR. Local stores are replaced through AtomicWrite so a crash leaves the
// old or the new file, never half of one. Recursive deletes refuse anything outside the game's own
// folders.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Files {
 public:
  static constexpr const char* kGameFolder = "unkai_run";

  // Folders, without a trailing '/'; each is created on first use.
  static std::string DataFolder();
  // Per-game temporary cache folder ($XDG_CACHE_HOME/<game>, or <data>/.cache under QV_DATA_DIR).
  static std::string CacheFolder();
  // Read-only files shipped beside the program ($QV_ASSETS_DIR, else "<exe dir>/assets").
  static std::string PackageFolder();
  // Tests that change QV_DATA_DIR between cases call this to forget the cached folders.
  static void ResetPathsForTest();

  static bool IsFile(const std::string& path);  // exists and is not a directory
  static bool IsDirectory(const std::string& path);
  // mkdir -p; true when the folder exists afterwards.
  static bool CreateDirectories(const std::string& path);
  // Removes a file (not a directory); true when nothing is left at path.
  static bool RemoveFile(const std::string& path);
  // Removes a folder and its contents, only when it lies strictly inside the persistent data folder
  // or the temporary cache folder (symlinks resolved first). False when refused or failed.
  static bool RemoveTree(const std::string& path);
  // Whether path (resolved) lies strictly inside root (resolved).
  static bool IsStrictlyInside(const std::string& path, const std::string& root);

  // The whole file, read until its end; nullopt when it can't be opened. `max_size` bounds what a
  // damaged or hostile file can make us allocate.
  static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path,
                                                     uint64_t max_size = kDefaultMaxRead);
  static constexpr uint64_t kDefaultMaxRead = uint64_t{1} << 31;

  // Temporary file in the same folder, write all, fsync, rename over path, fsync the folder.
  // The folder must exist. False (and path untouched) on any failure. Temporary siblings of path left by
  // an earlier write that was killed are removed first.
  static bool AtomicWrite(const std::string& path, std::span<const uint8_t> bytes, unsigned mode = 0644);
  static bool AtomicWrite(const std::string& path, std::string_view text, unsigned mode = 0644);

  // Removes the temporary siblings of AtomicWrite that a kill left behind: those of one file, or every one
  // in a folder and its sub-folders (done by itself when the data folder is first opened). Temporary
  // files of writes still running in this process are kept. Returns how many were removed.
  static int RemoveStaleTemporaries(const std::string& path);
  static int RemoveStaleTemporariesIn(const std::string& folder);

  static std::optional<int64_t> FileSize(const std::string& path);
  static std::optional<std::chrono::system_clock::time_point> WriteTime(const std::string& path);
  static bool SetWriteTime(const std::string& path, std::chrono::system_clock::time_point time);
};

// An open file with a cursor, for the framework's stream wrappers. Not synchronised.
class FileStream {
 public:
  enum class Mode {
    READ,            // existing file only
    WRITE_TRUNCATE,  // create or truncate
    WRITE_KEEP,      // create, or open keeping the content
  };

  FileStream() = default;
  ~FileStream() { Close(); }
  FileStream(FileStream&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  FileStream& operator=(FileStream&& o) noexcept;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool Open(const std::string& path, Mode mode);
  bool IsOpen() const { return fd_ >= 0; }
  // -1 when closed.
  int64_t Length() const;
  bool SetLength(int64_t length);
  int64_t Position() const;
  bool Seek(int64_t offset);  // from the start
  // Up to size bytes (fewer only at the end of the file); -1 on error or when closed.
  int64_t Read(void* data, size_t size);
  // All of size bytes, or -1.
  int64_t Write(const void* data, size_t size);
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace Platform
