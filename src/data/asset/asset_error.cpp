#include "data/asset/asset_error.h"

#include "framework/debug/qv_debug.h"

namespace Asset {

void Error::Set(std::string_view text) {
  active_ = true;
  text_.assign(text);
  ++set_count_;
  Qv::QvDebug::LogWarning(std::string("asset error: ") + text_);
}

void Error::Retry() {
  active_ = false;
  text_.clear();
}

}  // namespace Asset
