#pragma once
// The master file's JSON text read straight into MasterData::MasterDatas, in one streaming pass (no
// document tree): keys map to row fields by name, unknown keys are skipped, missing keys keep the
// zero value. The text is outside input: nesting, row counts and text lengths are bounded, and any
// mistyped value rejects the whole file; a text that is not JSON is reported as a JSON error wherever
// its fault lies, before any fault of its contents. Never throws; safe on any thread (one parse per
// call).

#include <cstddef>
#include <string>
#include <string_view>

#include "data/master/master_data.h"

class MasterParser {
 public:
  struct Limits {
    size_t max_rows = 100000;             // per table
    size_t max_string = size_t{1} << 16;  // bytes of one text
    int max_depth = 64;                   // nesting of skipped values included
  };

  // Fills `out` (every array replaced; arrays missing from the text come out empty). False with
  // `error` set when the text is not a master file.
  static bool Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error);
  static bool Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error,
                    const Limits& limits);
  // The same, for a text followed by readable bytes up to `capacity` from its start: with
  // kPadding of them past the end, the text is read where it lies instead of being copied first.
  static bool ParsePadded(std::string_view json, size_t capacity, MasterData::MasterDatas& out,
                          std::string& error, const Limits& limits);
  static bool ParsePadded(std::string_view json, size_t capacity, MasterData::MasterDatas& out,
                          std::string& error);
  static constexpr size_t kPadding = 64;
};
