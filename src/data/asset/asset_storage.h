#pragma once
// Asset::Storage and its stream wrappers: the file helpers of the local asset store, on full paths.
// Whole-file writes replace the file atomically (a crash leaves the old or the new file). Readers and
// writers share the file with other handles (POSIX files always do), so readers can read ranges of
// data.bin while the installer writes other ranges.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/io/files.h"

namespace Asset {

class Storage {
 public:
  // Largest file the store reads whole (lists, bitmaps, stamps): bounds what a damaged file costs.
  static constexpr uint64_t MAX_READ = uint64_t{256} << 20;

  // The whole file; nullopt when missing (no log) or unreadable (logged "file open error.(<name>)").
  static std::optional<std::vector<uint8_t>> Read(const std::string& filename, uint64_t max_size = MAX_READ);
  // Creates or replaces the file atomically; false (logged) on failure.
  static bool Write(const std::string& filename, std::span<const uint8_t> data);
  static void Delete(const std::string& filename);
  static bool Exist(const std::string& filename);
  // Creates the folder and any missing parents.
  static bool CreateDirectory(const std::string& path);
  // -1 for a missing file.
  static int64_t GetSize(const std::string& filename);
};

class StorageReader {
 public:
  // Opens an existing file for reading.
  explicit StorageReader(const std::string& filename);
  bool IsOpen() const { return file_.IsOpen(); }
  int64_t Length() const { return file_.Length(); }
  // Reads up to size bytes into data (size is clamped to data.size()); bytes read or -1.
  int64_t Read(std::span<uint8_t> data, size_t size);
  // Into data starting at offset.
  int64_t Read(std::span<uint8_t> data, size_t offset, size_t size);
  // Reads exactly out.size() bytes at file offset pos; false when the file is shorter or closed.
  bool ReadAt(uint64_t pos, std::span<uint8_t> out);
  bool Seek(int64_t offset);
  void Close() { file_.Close(); }

 private:
  Platform::FileStream file_;
};

class StorageWriter {
 public:
  // newfile: create a new empty file; else open it, or create it when missing, keeping its content.
  StorageWriter(const std::string& filename, bool newfile);
  bool IsOpen() const { return file_.IsOpen(); }
  int64_t Length() const { return file_.Length(); }
  bool SetLength(int64_t length) { return file_.SetLength(length); }
  // From the start; a file shorter than offset is first extended to offset + 1 bytes.
  bool Seek(int64_t offset);
  // All of data, or false.
  bool Write(std::span<const uint8_t> data);
  bool Write(std::span<const uint8_t> data, size_t offset, size_t size);
  void Close() { file_.Close(); }

 private:
  Platform::FileStream file_;
};

}  // namespace Asset
