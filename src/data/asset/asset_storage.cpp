/*
 * Wraps the platform's file calls for the local store. Storage works on whole files by path and
 * logs failed reads and writes, while StorageReader and StorageWriter each hold one open stream
 * with a single cursor. Their constructors do not report a failed open, so callers check IsOpen or
 * the result of a later call.
 */
#include "data/asset/asset_storage.h"

#include <algorithm>

#include "framework/debug/qv_debug.h"

namespace Asset {

std::optional<std::vector<uint8_t>> Storage::Read(const std::string& filename, uint64_t max_size) {
  if (!Platform::Files::IsFile(filename)) return std::nullopt;
  auto data = Platform::Files::ReadAll(filename, max_size);
  if (!data) Qv::QvDebug::LogError("file open error.(" + filename + ")");
  return data;
}

bool Storage::Write(const std::string& filename, std::span<const uint8_t> data) {
  if (!Platform::Files::AtomicWrite(filename, data)) {
    Qv::QvDebug::LogError("file open error.(" + filename + ")");
    return false;
  }
  return true;
}

void Storage::Delete(const std::string& filename) {
  if (Platform::Files::IsFile(filename)) Platform::Files::RemoveFile(filename);
}

bool Storage::Exist(const std::string& filename) {
  return Platform::Files::IsFile(filename);
}

bool Storage::CreateDirectory(const std::string& path) {
  return Platform::Files::CreateDirectories(path);
}

int64_t Storage::GetSize(const std::string& filename) {
  const auto size = Platform::Files::FileSize(filename);
  return size ? *size : -1;
}

StorageReader::StorageReader(const std::string& filename) {
  file_.Open(filename, Platform::FileStream::Mode::READ);
}

int64_t StorageReader::Read(std::span<uint8_t> data, size_t size) {
  return Read(data, 0, size);
}

int64_t StorageReader::Read(std::span<uint8_t> data, size_t offset, size_t size) {
  // Checked first because the subtraction below is unsigned and would wrap. An offset equal to the
  // size passes and asks for 0 bytes.
  if (offset > data.size()) return -1;
  size = std::min(size, data.size() - offset);
  return file_.Read(data.data() + offset, size);
}

bool StorageReader::ReadAt(uint64_t pos, std::span<uint8_t> out) {
  if (!file_.IsOpen()) return false;
  const int64_t length = file_.Length();
  // Subtracting instead of adding pos and size avoids overflow. In a 100-byte file, pos 90 with 10
  // bytes passes and with 11 fails.
  if (length < 0 || pos > static_cast<uint64_t>(length) || out.size() > static_cast<uint64_t>(length) - pos) {
    return false;
  }
  if (!file_.Seek(static_cast<int64_t>(pos))) return false;
  size_t got = 0;
  // One read may return fewer bytes than asked, so it repeats until out is full; an error or early
  // end fails the whole call.
  while (got < out.size()) {
    const int64_t n = file_.Read(out.data() + got, out.size() - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

bool StorageReader::Seek(int64_t offset) {
  return file_.Seek(offset);
}

StorageWriter::StorageWriter(const std::string& filename, bool newfile) {
  file_.Open(filename,
             newfile ? Platform::FileStream::Mode::WRITE_TRUNCATE : Platform::FileStream::Mode::WRITE_KEEP);
}

bool StorageWriter::Seek(int64_t offset) {
  if (!file_.IsOpen() || offset < 0) return false;
  // Seeking to 100 in an empty file first makes it 101 bytes long; an offset equal to the length
  // needs no extension.
  if (offset > file_.Length() && !file_.SetLength(offset + 1)) return false;
  return file_.Seek(offset);
}

bool StorageWriter::Write(std::span<const uint8_t> data) {
  return file_.Write(data.data(), data.size()) == static_cast<int64_t>(data.size());
}

bool StorageWriter::Write(std::span<const uint8_t> data, size_t offset, size_t size) {
  // Unlike the reader's clamped range, a range that does not fit is refused and nothing is
  // written.
  if (offset > data.size() || size > data.size() - offset) return false;
  return file_.Write(data.data() + offset, size) == static_cast<int64_t>(size);
}

}  // namespace Asset
