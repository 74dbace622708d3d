// The master file reader: the JSON text straight into the tables, and the scrambled gzip path in
// front of it. Any input must end in a clean accept or reject, never a crash, leak or overread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/master_data.h"
#include "data/master/master_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t{1} << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Tight limits so the bounds are reached by small inputs too.
  MasterParser::Limits limits;
  limits.max_rows = 64;
  limits.max_string = 256;
  limits.max_depth = 16;
  MasterData::MasterDatas datas;
  std::string error;
  MasterParser::Parse(text, datas, error, limits);

  // The whole build, lookups included.
  if (MasterData::InitForTest(text, Platform::SystemLanguage::JAPANESE)) {
    for (const auto& row : MasterData::Chara()->Values()) (void)MasterData::Chara()->Item(row.id).name.size();
    for (const auto& row : MasterData::Constants()->Values()) {
      (void)MasterData::Constants()->Item(static_cast<Id::CONSTANTS>(row.id)).value;
    }
  }
  MasterData::OnDestroy();

  // As a downloaded file: descrambled and gunzipped first.
  std::vector<uint8_t> bytes(data, data + size);
  MasterData::MasterDatas from_file;
  MasterData::Decode(bytes, false, from_file, error);
  return 0;
}
