/*
 * Keeps one shared error state: a later Set overwrites the earlier one, and Retry resets
 * everything except the running count.
 */
#include "data/asset/asset_error.h"

#include "framework/debug/qv_debug.h"

namespace Asset {

void Error::Set(std::string_view text, Kind kind) {
  active_ = true;
  kind_ = kind;
  text_.assign(text);
  ++set_count_;
  Qv::QvDebug::LogWarning(std::string(kind == Kind::STORAGE ? "storage error: " : "asset error: ") + text_);
}

void Error::Retry() {
  active_ = false;
  kind_ = Kind::DOWNLOAD;
  text_.clear();
}

}  // namespace Asset
