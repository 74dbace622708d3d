#pragma once
// Asset::WebReader: one HTTP GET of a whole file (asset list, stamp, items, banners, master data),
// started at construction. Poll Done / Failed once per frame; the transfer advances in the host's
// per-frame HTTP update. A reply whose status is not 2xx counts as a failure ("HTTP 404 (<url>)"),
// so a missing file is never taken for an empty one. Main thread only.
//
// An address that is a plain absolute path ("/.../Server/Android/hash.bin", the LOCAL resource
// environment of development builds) is read from disk on the pool instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class HttpTransfer;
}

namespace Asset {

class WebReader {
 public:
  // `max_bytes`: the most the file may hold (an asset item's listed size); a longer body fails as soon
  // as it passes that, before the rest is buffered.
  explicit WebReader(std::string url, uint64_t max_bytes = UINT64_MAX);
  ~WebReader();
  WebReader(const WebReader&) = delete;
  WebReader& operator=(const WebReader&) = delete;

  const std::string& Url() const { return url_; }
  // Finished with a 2xx reply; Bytes holds the whole body.
  bool Done() const;
  // Finished without a usable reply (transport error, non-2xx status, or closed before the end).
  bool Failed() const;
  // Empty while fine; the failure's text once Failed.
  std::string Error() const;
  // 0..1 while receiving, 1 once Done.
  float Progress() const;
  // The body once Done (empty before).
  const std::vector<uint8_t>& Bytes() const;
  // Moves the body out (once Done); Bytes is empty afterwards.
  std::vector<uint8_t> TakeBytes();
  // Cancels and frees the transfer. Safe to call twice.
  void Close();

 private:
  struct LocalRead;  // a file read on the pool, for path addresses

  std::string url_;
  std::shared_ptr<Platform::HttpTransfer> transfer_;
  std::shared_ptr<LocalRead> local_;
  bool closed_ = false;
};

}  // namespace Asset
