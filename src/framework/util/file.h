#pragma once
// The framework's whole-file reads and writes, folders and two stream wrappers, over the platform's
// file layer. Paths are full paths. Writes replace files atomically.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/thread_pool.h"

namespace Qv {

class File {
 public:
  // Folders, each ending in "/".
  static const std::string& DataPath();         // persistent data, computed once
  static const std::string& StreamAssetPath();  // read-only files shipped with the game
  static std::string TempDataPath();            // temporary cache, computed on every call
  // Tests that move QV_DATA_DIR call this to forget the cached folders.
  static void ResetPathsForTest();

  static bool Exist(const std::string& filename);
  static bool ExistDirectory(const std::string& path);
  static void Delete(const std::string& filename);
  // Refused (false) for anything not inside the game's own data or cache folder.
  static bool DeleteDirectory(const std::string& path);

  // nullopt when missing or unreadable (an existing empty file is an empty array).
  static std::optional<std::vector<uint8_t>> Read(const std::string& filename);
  // UTF-8, a leading byte order mark skipped.
  static std::optional<std::string> ReadText(const std::string& filename);
  // Creates the file's folder, then replaces the file atomically. False when it could not be written
  // (callers of the game ignore it).
  static bool Write(const std::string& filename, std::span<const uint8_t> data);
  // Leaves the file alone when it already holds exactly this text; else writes a byte order mark and
  // the text, atomically.
  static bool WriteText(const std::string& filename, std::string_view text);

  // Creates the folder `path` and all its parents. (A '.' in a name does not make it a file name:
  // folders such as "com.example" are real.)
  static bool CreateDirectory(const std::string& path);
  // Creates the folder that will hold `filename`.
  static bool CreateDirectoryForFile(const std::string& filename);

  // nullopt for a missing file.
  static std::optional<int64_t> GetSize(const std::string& filename);
  static std::optional<std::chrono::system_clock::time_point> GetTime(const std::string& filename);
  static bool SetTime(const std::string& filename, std::chrono::system_clock::time_point time);

  class Transfer;  // defined in file.cpp

  // Reads an existing file. Background reads write into the caller's buffer, which must stay alive
  // until Reading() is false; Close and the destructor wait for a transfer under way.
  class Reader {
   public:
    explicit Reader(const std::string& filename);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool IsOpen() const;
    uint64_t Length() const;  // 0 when closed
    // Bytes read, or -1 when closed or the range lies outside `data`.
    int64_t Read(std::span<uint8_t> data, size_t size);
    int64_t Read(std::span<uint8_t> data, size_t offset, size_t size);
    bool ReadAsync(std::span<uint8_t> data, size_t size);
    bool ReadAsync(std::span<uint8_t> data, size_t offset, size_t size);
    bool Reading() const;
    bool Seek(int64_t offset);
    void Close();

   private:
    std::shared_ptr<Transfer> t_;
  };

  class Writer {
   public:
    // newfile creates or truncates; otherwise the file is opened (or created) keeping its content.
    Writer(const std::string& filename, bool newfile);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool IsOpen() const;
    int64_t Length() const;
    bool SetLength(int64_t length);
    // Bytes written, or -1 when closed or the range lies outside `data`.
    int64_t Write(std::span<const uint8_t> data);
    int64_t Write(std::span<const uint8_t> data, size_t offset, size_t size);
    bool WriteAsync(std::span<const uint8_t> data);
    bool WriteAsync(std::span<const uint8_t> data, size_t offset, size_t size);
    bool Writing() const;
    // A file shorter than offset is first extended to offset + 1 bytes.
    bool Seek(int64_t offset);
    void Close();

   private:
    std::shared_ptr<Transfer> t_;
  };
};

}  // namespace Qv
