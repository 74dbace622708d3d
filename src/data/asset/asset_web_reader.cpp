/*
 * Reads one whole file into memory, from HTTP or from disk. The constructor picks the source from
 * the first character of the address, and the queries then look at local_ before transfer_. Close
 * drops both, so a closed reader reports Failed even if it had been Done.
 */
#include "data/asset/asset_web_reader.h"

#include <algorithm>

#include "platform/io/files.h"
#include "platform/io/http.h"
#include "platform/io/thread_pool.h"

namespace Asset {

namespace {
const std::vector<uint8_t> kEmpty;

bool Ok(int status) {
  return status >= 200 && status < 300;
}
}  // namespace

struct WebReader::LocalRead {
  std::optional<std::vector<uint8_t>> bytes;  // written by the worker before done
  Platform::CompletionFlag done;
};

WebReader::WebReader(std::string url, uint64_t max_bytes) : url_(std::move(url)) {
  // The smaller limit wins: with the default UINT64_MAX the cap is MaxBodyBytes().
  const uint64_t cap = std::min<uint64_t>(max_bytes, Platform::Http::MaxBodyBytes());
  if (url_.empty() || url_.front() != '/') {
    transfer_ = Platform::Http::Get(url_, static_cast<size_t>(cap));
    return;
  }
  local_ = std::make_shared<LocalRead>();
  auto job = [l = local_, path = url_, cap] {
    l->bytes = Platform::Files::ReadAll(path, cap);
    l->done.Set();
  };
  // When the pool refuses the job it runs right here, blocking the constructor until the read
  // ends. Otherwise done would never be set and the reader would stay neither Done nor Failed.
  if (!Platform::ThreadPool::Shared().Submit(job)) job();
}

WebReader::~WebReader() {
  Close();
}

bool WebReader::Done() const {
  if (local_) return local_->done.IsSet() && local_->bytes.has_value();
  return transfer_ && transfer_->Done() && Ok(transfer_->Status());
}

bool WebReader::Failed() const {
  if (local_) return local_->done.IsSet() && !local_->bytes.has_value();
  if (!transfer_) return true;
  return transfer_->Failed() || (transfer_->Done() && !Ok(transfer_->Status()));
}

std::string WebReader::Error() const {
  if (local_) return Failed() ? "file read error (" + url_ + ")" : std::string();
  if (!transfer_) return closed_ ? "closed (" + url_ + ")" : "no transfer (" + url_ + ")";
  if (transfer_->Failed()) {
    return (transfer_->Error().empty() ? std::string("transfer failed") : transfer_->Error()) + " (" + url_ +
           ")";
  }
  if (transfer_->Done() && !Ok(transfer_->Status())) {
    return "HTTP " + std::to_string(transfer_->Status()) + " (" + url_ + ")";
  }
  return {};
}

float WebReader::Progress() const {
  if (local_) return Done() ? 1.0f : 0.0f;
  if (!transfer_) return 0.0f;
  if (Done()) return 1.0f;
  return transfer_->Progress();
}

const std::vector<uint8_t>& WebReader::Bytes() const {
  if (!Done()) return kEmpty;
  if (local_) return *local_->bytes;
  return transfer_->Body();
}

std::vector<uint8_t> WebReader::TakeBytes() {
  if (!Done()) return {};
  // The optional still holds a vector after the move, so Done stays true and a second call does
  // not turn into a failure.
  if (local_) return std::move(*local_->bytes);
  return transfer_->TakeBody();
}

void WebReader::Close() {
  local_.reset();  // a running read keeps its own block and ends unseen
  if (transfer_) {
    transfer_->Cancel();
    transfer_.reset();
  }
  closed_ = true;
}

}  // namespace Asset
