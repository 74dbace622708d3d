#pragma once
// Development master data: a master file with every table filled with a few plausible rows, as the
// local server serves it ("MasterData.bin": scrambled gzip of the JSON text, or the bare text for the
// LOCAL resource environment). `scale` multiplies the row counts (the parse benchmark uses a large one).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MasterContent {
 public:
  // System texts that only the development tutorial scripts show, by number: the run fell short of the
  // goal (at home), and the jumps once more (at the start of the next run).
  static constexpr int kTextRunFellShort = 1201;
  static constexpr int kTextJumpsAgain = 1306;
  static constexpr int kScriptOnlyTexts[] = {kTextRunFellShort, kTextJumpsAgain};

  struct Options {
    int scale = 1;  // 1: a handful of rows per table
    bool run_rows = false;  // with the run's characters, stages, enemies and course constants
  };

  // The JSON text of the file.
  static std::string BuildJson(const Options& options);
  static std::string BuildJson() { return BuildJson(Options{}); }
  // The file as downloaded: the text itself when `local`, else gzip-compressed and scrambled.
  static std::vector<uint8_t> EncodeFile(std::string_view json, bool local);
  static std::vector<uint8_t> BuildFile(bool local = false) { return EncodeFile(BuildJson(), local); }
};
