/*
 * Sends debug messages to stderr, on-screen text to DebugDisp and log lines to a text file under
 * the data path. One file-local set of booleans holds the feature switches: the Start calls turn a
 * switch on, End puts the defaults back, and the Is queries read the current value. Nothing here
 * takes a lock around the switches.
 */
#include "framework/debug/qv_debug.h"

#include <cstdio>

#include "framework/debug/debug_disp.h"
#include "framework/util/file.h"
#include "platform/io/files.h"

namespace Qv {

namespace {

// Development switches; their defaults are the release answers.
struct Switches {
  bool main_game = false;
  bool save_log = false;
  bool web = true;
  bool network = false;
  bool console = true;
  bool ads_log = false;
  bool console_overlay = true;
  bool obumura = false;
};

Switches g_switches;

// Taking a pointer to member lets the Start functions share this one build guard. Without
// QV_DEVELOP it changes nothing, so the Is queries keep answering with the defaults above.
[[maybe_unused]] void Set(bool Switches::*field) {
#if defined(QV_DEVELOP)
  g_switches.*field = true;
#else
  (void)field;
#endif
}

std::string Vec(std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    if (!first) out += ", ";
    first = false;
    // %g prints at most six significant digits and drops trailing zeros, so 32 bytes hold any
    // float. {1, 0.5} comes out as (1, 0.5).
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    out += buf;
  }
  return out + ")";
}

}  // namespace

void QvDebug::Write(Level level, std::string_view s) {
  const char* tag = level == Level::LOG ? "Log" : level == Level::WARNING ? "Warning" : "Error";
  // A string_view need not end in a zero byte, so its length goes in as the precision of %.*s.
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(s.size()), s.data());
}

void QvDebug::DispText(std::string_view s) {
  DebugDisp::Disp(s);
}

void QvDebug::AssertFailed(std::string_view s) {
  Write(Level::ERROR_LEVEL, std::string("Assert: ") + std::string(s));
}

std::string QvDebug::LogFilePath() {
  return File::DataPath() + "debug_log.txt";
}

void QvDebug::AppendLogFile(std::string_view s) {
  Platform::FileStream f;
  // The file is opened anew for each line, and a failed open drops the line without notice.
  // Seeking to the length puts the text after the earlier lines instead of over them.
  if (!f.Open(LogFilePath(), Platform::FileStream::Mode::WRITE_KEEP)) return;
  f.Seek(f.Length());
  f.Write(s.data(), s.size());
  f.Write("\n", 1);
}

void QvDebug::DeleteLogFile() {
  if constexpr (kEnabled) File::Delete(LogFilePath());
}

std::optional<std::string> QvDebug::ReadLogFile() {
  if constexpr (kEnabled) {
    auto bytes = Platform::Files::ReadAll(LogFilePath());
    // nullopt stands both for a release build and for a file that could not be read.
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }
  return std::nullopt;
}

void QvDebug::StartMainGame() {
  Set(&Switches::main_game);
}
void QvDebug::StartSaveLog() {
  Set(&Switches::save_log);
}
void QvDebug::StartWeb() {
  Set(&Switches::web);
}
void QvDebug::StartNetwork() {
  Set(&Switches::network);
}
void QvDebug::StartConsole() {
  Set(&Switches::console);
}
void QvDebug::StartAdsLog() {
  Set(&Switches::ads_log);
}
void QvDebug::StartConsoleOverlay() {
  Set(&Switches::console_overlay);
}
void QvDebug::StartObumura() {
  Set(&Switches::obumura);
}
void QvDebug::End() {
  // A fresh Switches brings back the member initializers, so web, console and console_overlay
  // return to true, not false.
  g_switches = Switches{};
}

bool QvDebug::IsMainGame() {
  return g_switches.main_game;
}
bool QvDebug::IsSaveLog() {
  return g_switches.save_log;
}
bool QvDebug::IsNetwork() {
  return g_switches.network;
}
bool QvDebug::IsAdsLog() {
  return g_switches.ads_log;
}
bool QvDebug::IsObumura() {
  return g_switches.obumura;
}
bool QvDebug::IsWeb() {
  return g_switches.web;
}
bool QvDebug::IsConsole() {
  return g_switches.console;
}
bool QvDebug::IsConsoleOverlay() {
  return g_switches.console_overlay;
}

std::string QvDebug::Named(std::string_view name, const Platform::Vector2& v) {
  return std::string(name) + " = " + Vec({v.x, v.y});
}
std::string QvDebug::Named(std::string_view name, const Platform::Vector3& v) {
  return std::string(name) + " = " + Vec({v.x, v.y, v.z});
}
std::string QvDebug::Named(std::string_view name, const Platform::Vector4& v) {
  return std::string(name) + " = " + Vec({v.x, v.y, v.z, v.w});
}
std::string QvDebug::Named(std::string_view name, const Platform::Quaternion& q) {
  return std::string(name) + " = " + Vec({q.x, q.y, q.z, q.w});
}
std::string QvDebug::Named(std::string_view name, const Platform::Matrix4x4& m) {
  std::string out = std::string(name) + " =";
  // Each row becomes its own bracketed group, as in m = (1, 0, 0, 0) (0, 1, 0, 0) and so on.
  for (const auto& row : m.m) out += " " + Vec({row[0], row[1], row[2], row[3]});
  return out;
}
std::string QvDebug::Named(std::string_view name, std::string_view s) {
  return std::string(name) + " = " + std::string(s);
}

}  // namespace Qv
