#pragma once
// The one facade for logging, on-screen values, assertions and development feature switches.
// In a release build (QV_DEVELOP undefined) every operation is empty and every query a constant,
// so shipping code carries no logging cost. In development builds logs go to stderr, Disp to the
// on-screen overlay and the log file to <data>/debug_log.txt.
//
// Formats use StringMaker's directives (%d %x %f %s). The "name and value" forms are LogValue and
// DispValue: Log(name, value) would read as a format with one argument.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/util/server_id.h"
#include "framework/util/string_maker.h"
#include "platform/host/types.h"

namespace Qv {

class QvDebug {
 public:
#if defined(QV_DEVELOP)
  static constexpr bool kEnabled = true;
#else
  static constexpr bool kEnabled = false;
#endif

  static void Log(std::string_view s) {
    if constexpr (kEnabled) Write(Level::LOG, s);
  }
  template <class... A>
  static void Log(std::string_view format, const A&... args) {
    if constexpr (kEnabled) Write(Level::LOG, Formatted(format, args...));
  }
  template <class T>
  static void LogValue(std::string_view name, const T& value) {
    if constexpr (kEnabled) Write(Level::LOG, Named(name, value));
  }
  static void LogWarning(std::string_view s) {
    if constexpr (kEnabled) Write(Level::WARNING, s);
  }
  template <class... A>
  static void LogWarning(std::string_view format, const A&... args) {
    if constexpr (kEnabled) Write(Level::WARNING, Formatted(format, args...));
  }
  static void LogError(std::string_view s) {
    if constexpr (kEnabled) Write(Level::ERROR_LEVEL, s);
  }
  template <class... A>
  static void LogError(std::string_view format, const A&... args) {
    if constexpr (kEnabled) Write(Level::ERROR_LEVEL, Formatted(format, args...));
  }

  static void Disp(std::string_view s) {
    if constexpr (kEnabled) DispText(s);
  }
  template <class... A>
  static void Disp(std::string_view format, const A&... args) {
    if constexpr (kEnabled) DispText(Formatted(format, args...));
  }
  template <class T>
  static void DispValue(std::string_view name, const T& value) {
    if constexpr (kEnabled) DispText(Named(name, value));
  }

  // Logs an error when flag is false.
  static void Assert(std::string_view message, bool flag) {
    if constexpr (kEnabled) {
      if (!flag) AssertFailed(message);
    }
  }
  template <class... A>
  static void Assert(std::string_view format, bool flag, const A&... args) {
    if constexpr (kEnabled) {
      if (!flag) AssertFailed(Formatted(format, args...));
    }
  }

  static void WriteLogFile(std::string_view s) {
    if constexpr (kEnabled) AppendLogFile(s);
  }
  template <class... A>
  static void WriteLogFile(std::string_view format, const A&... args) {
    if constexpr (kEnabled) AppendLogFile(Formatted(format, args...));
  }
  static void DeleteLogFile();
  // Nothing in a release build.
  static std::optional<std::string> ReadLogFile();
  static std::string LogFilePath();

  static void StartMainGame();
  static void StartSaveLog();
  static void StartWeb();
  static void StartNetwork();
  static void StartConsole();
  static void StartAdsLog();
  static void StartConsoleOverlay();
  static void StartObumura();
  // Back to the defaults.
  static void End();

  static bool IsMainGame();
  static bool IsSaveLog();
  static bool IsNetwork();
  static bool IsAdsLog();
  static bool IsObumura();
  static bool IsWeb();
  static bool IsConsole();
  static bool IsConsoleOverlay();
  static Id::Server GetServer() {
    return Id::Server::DEVELOP;
  }

 private:
  enum class Level { LOG, WARNING, ERROR_LEVEL };

  static void Write(Level level, std::string_view s);
  static void DispText(std::string_view s);
  static void AssertFailed(std::string_view s);
  static void AppendLogFile(std::string_view s);

  template <class... A>
  static std::string Formatted(std::string_view format, const A&... args) {
    StringMaker m;
    m.Format(format, args...);
    return m.ToString();
  }

  static std::string Named(std::string_view name, const Platform::Vector2& v);
  static std::string Named(std::string_view name, const Platform::Vector3& v);
  static std::string Named(std::string_view name, const Platform::Vector4& v);
  static std::string Named(std::string_view name, const Platform::Quaternion& q);
  static std::string Named(std::string_view name, const Platform::Matrix4x4& m);
  static std::string Named(std::string_view name, std::string_view s);
  template <class T>
  static std::string Named(std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return std::string(name) + " = " + (value ? "true" : "false");
    } else if constexpr (std::is_arithmetic_v<T>) {
      return std::string(name) + " = " + std::to_string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return Named(name, std::string_view(value));
    } else {
      return std::string(name) + " = (object)";
    }
  }
};

}  // namespace Qv
