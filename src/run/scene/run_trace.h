#pragma once
// Event lines for the golden-run harness: sounds, hits, jumps, world shifts, new boxes, the result
// request. Nothing is formatted while no sink is attached, so a normal run pays one test per event.

#include <functional>
#include <string_view>

namespace RunTrace {

using Sink = std::function<void(std::string_view line)>;

void Attach(Sink sink);
void Detach();
bool On();
// While muted no line is written (a harness's frames that stand outside the trace).
void SetMuted(bool muted);
// printf-style line handed to the sink (only called behind On()).
void Event(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace RunTrace
