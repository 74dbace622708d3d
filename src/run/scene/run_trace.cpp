/*
 * Formats event lines into a stack buffer and hands them to a single shared sink; muting keeps the
 * sink attached.
 */
#include "run/scene/run_trace.h"

#include <cstdarg>
#include <cstdio>

namespace RunTrace {

namespace {
Sink& TheSink() {
  static Sink sink;
  return sink;
}
}  // namespace

void Attach(Sink sink) { TheSink() = std::move(sink); }
void Detach() { TheSink() = nullptr; }
bool muted_ = false;
bool On() { return !muted_ && static_cast<bool>(TheSink()); }
void SetMuted(bool muted) { muted_ = muted; }

void Event(const char* fmt, ...) {
  if (!On()) return;
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  // vsnprintf returns the untruncated length, so a 300-character line is passed on as its first
  // 255.
  TheSink()(std::string_view(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1));
}

}  // namespace RunTrace
