#pragma once
// Where a call was made (file and line), for naming routines and pool jobs in the log.
// std::source_location where the standard library can give it; otherwise (clang before 15 with
// libstdc++, as our fuzzing build uses) the same two facts from the compiler's own builtins.

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>

namespace Platform {
using SourcePlace = std::source_location;
}  // namespace Platform

#else

#include <cstdint>

namespace Platform {

class SourcePlace {
 public:
  static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                       std::uint_least32_t line = __builtin_LINE()) noexcept {
    SourcePlace p;
    p.file_ = file;
    p.line_ = line;
    return p;
  }
  constexpr SourcePlace() noexcept = default;
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }
  constexpr std::uint_least32_t column() const noexcept { return 0; }
  constexpr const char* function_name() const noexcept { return ""; }

 private:
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
};

}  // namespace Platform

#endif
